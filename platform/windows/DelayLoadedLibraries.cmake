# The system libraries that the installer links and that are none of
# Windows' KnownDLLs. Imported when the program starts, each would be looked
# for in the program's own folder first (a downloads folder, where a web page
# can drop a file unasked), before any code of the installer has run. Each is
# loaded instead on the first call of one of its functions, by which time the
# search is limited to the system folder (LibrarySearch).
set(QUIBOR_DELAY_LOADED_LIBRARIES version wininet winmm wsock32)

find_program(QUIBOR_DLLTOOL ${QUIBOR_MINGW_TRIPLE}-dlltool REQUIRED)

# Every function that MinGW-w64's import library of the system library names,
# as a module definition file.
function(quibor_write_module_definition library definition)
    execute_process(
        COMMAND "${CMAKE_C_COMPILER}" -print-file-name=lib${library}.a
        OUTPUT_VARIABLE importLibrary OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND "${CMAKE_NM}" -g --defined-only "${importLibrary}"
        OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    # Each function's stub is a text symbol; the data that a few export
    # cannot be loaded late and is left out, so a use of it fails the link.
    string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" stubs "${symbols}")
    list(TRANSFORM stubs REPLACE "^[0-9a-f]+ T " "    ")
    list(JOIN stubs "\n" exports)
    file(GENERATE OUTPUT "${definition}" CONTENT "LIBRARY ${library}.dll\nEXPORTS\n${exports}\n")
endfunction()

# The delay-loading import libraries, made once for every target that
# links them: quibor_delay_loaded.
function(quibor_make_delay_loading_libraries folder)
    set(importLibraries)

    # One left from a library since taken off the list would still stand in
    # for the toolchain's own.
    file(GLOB made RELATIVE "${folder}" "${folder}/lib*.a")
    foreach(importLibrary IN LISTS made)
        string(REGEX REPLACE "^lib(.*)[.]a$" "\\1" library "${importLibrary}")
        if(NOT library IN_LIST QUIBOR_DELAY_LOADED_LIBRARIES)
            file(REMOVE "${folder}/${importLibrary}")
        endif()
    endforeach()

    foreach(library IN LISTS QUIBOR_DELAY_LOADED_LIBRARIES)
        set(definition "${folder}/${library}.def")
        set(importLibrary "${folder}/lib${library}.a")
        quibor_write_module_definition(${library} "${definition}")
        add_custom_command(OUTPUT "${importLibrary}"
            COMMAND "${QUIBOR_DLLTOOL}" --input-def "${definition}" --dllname ${library}.dll
                    --output-delaylib "${importLibrary}"
            DEPENDS "${definition}"
            COMMENT "Making the delay-loading import library of ${library}.dll"
            VERBATIM)
        list(APPEND importLibraries "${importLibrary}")
    endforeach()

    add_custom_target(quibor_delay_loaded DEPENDS ${importLibraries})
endfunction()

# quibor_delay_load(<target>): the target finds, for each of those libraries,
# an import library of the same name that loads it on first use, before the
# toolchain's own.
function(quibor_delay_load target)
    set(folder "${CMAKE_BINARY_DIR}/delay-loaded")

    if(NOT TARGET quibor_delay_loaded)
        quibor_make_delay_loading_libraries("${folder}")
    endif()

    add_dependencies(${target} quibor_delay_loaded)
    target_link_directories(${target} BEFORE PRIVATE "${folder}")
    list(TRANSFORM QUIBOR_DELAY_LOADED_LIBRARIES REPLACE "(.+)" "${folder}/lib\\1.a" OUTPUT_VARIABLE importLibraries)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${importLibraries})

    # The link leaves the delay-import directory empty; the program reads it
    # as it starts (SystemLibraries), and the link map says where the table is.
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
    target_link_options(${target} PRIVATE "-Wl,-Map=${map}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND bash "${CMAKE_SOURCE_DIR}/platform/windows/delayImportDirectory.sh" "$<TARGET_FILE:${target}>" "${map}"
        VERBATIM)
endfunction()
