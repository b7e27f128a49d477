# Windows-only parts of the build: the executable's resources and a link
# that needs no DLLs beyond Windows' own, loading at start only those that
# Windows never looks for beside the executable.

enable_language(RC)

include("${CMAKE_SOURCE_DIR}/platform/windows/DelayLoadedLibraries.cmake")

# The PE header's time stamp would make every link differ from the last.
add_link_options(-Wl,--no-insert-timestamp)

# A section per function and datum lets the link drop what nothing reaches.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

find_program(QUIBOR_ICOTOOL icotool REQUIRED)

set(QUIBOR_ICON_DIR "${CMAKE_SOURCE_DIR}/resources/icon")
set(QUIBOR_RESOURCE_DIR "${CMAKE_BINARY_DIR}/windows-resources")
set(QUIBOR_APP_ICON "${QUIBOR_RESOURCE_DIR}/app_icon.ico")

# The three small sizes become 32-bit images; 256 x 256 stays PNG, as
# Windows expects for that size.
add_custom_command(
    OUTPUT "${QUIBOR_APP_ICON}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QUIBOR_RESOURCE_DIR}"
    COMMAND "${QUIBOR_ICOTOOL}" --create --output "${QUIBOR_APP_ICON}"
            "${QUIBOR_ICON_DIR}/app_icon_16.png"
            "${QUIBOR_ICON_DIR}/app_icon_32.png"
            "${QUIBOR_ICON_DIR}/app_icon_48.png"
            "--raw=${QUIBOR_ICON_DIR}/app_icon_256.png"
    DEPENDS
        "${QUIBOR_ICON_DIR}/app_icon_16.png"
        "${QUIBOR_ICON_DIR}/app_icon_32.png"
        "${QUIBOR_ICON_DIR}/app_icon_48.png"
        "${QUIBOR_ICON_DIR}/app_icon_256.png"
    COMMENT "Making the application icon"
    VERBATIM)

# A library of its own keeps the JUCE definitions (quoted, with spaces) away
# from windres, whose preprocessor call does not survive them.
# The resource script and the manifest both carry the project's version.
set(QUIBOR_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set(QUIBOR_RC "${QUIBOR_GENERATED_DIR}/Installer.rc")
set(QUIBOR_MANIFEST "${QUIBOR_GENERATED_DIR}/Installer.manifest")
configure_file("${CMAKE_SOURCE_DIR}/app/windows/Installer.rc.in" "${QUIBOR_RC}" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/app/windows/Installer.manifest.in" "${QUIBOR_MANIFEST}" @ONLY)
add_library(quibor_windows_resources OBJECT "${QUIBOR_RC}")
target_include_directories(quibor_windows_resources PRIVATE "${QUIBOR_RESOURCE_DIR}" "${QUIBOR_GENERATED_DIR}")
set_source_files_properties("${QUIBOR_RC}" PROPERTIES OBJECT_DEPENDS "${QUIBOR_APP_ICON};${QUIBOR_MANIFEST}")

# The installer carries its manifest, version block and icons.
function(quibor_add_windows_resources target)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:quibor_windows_resources>)
    add_dependencies(${target} quibor_windows_resources)
endfunction()

# Static C, C++ and thread runtimes: the executable imports Windows' DLLs only.
# Symbols serve no debugger on a user's machine; the link leaves them out.
function(quibor_link_static target)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--strip-all)
endfunction()
