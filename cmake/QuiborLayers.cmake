# The installer's code is one static library per layer. A layer's include
# path shows its own folder and, through the layers it links, the folders
# below it; a header of a layer above is not there to be found, so an
# include that points upward fails to build.

set(QUIBOR_LAYER_VIEWS "${CMAKE_BINARY_DIR}/layers")

# quibor_add_layer(<folder> [<layer target it builds on> ...]) makes the
# library quibor_<folder>.
function(quibor_add_layer folder)
    set(target quibor_${folder})
    set(view "${QUIBOR_LAYER_VIEWS}/${folder}")
    file(MAKE_DIRECTORY "${view}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${view}/${folder}" SYMBOLIC)

    add_library(${target} STATIC)
    target_include_directories(${target} PUBLIC "${view}")
    target_link_libraries(${target} PUBLIC ${ARGN})
    quibor_set_warnings(${target})
endfunction()
