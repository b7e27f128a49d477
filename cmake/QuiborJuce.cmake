# JUCE's modules are compiled once, into one static library that the installer,
# the tests and the benchmarks all link. Linking JUCE's interface targets into
# every executable would compile juce_gui_basics again for each of them.

if(CMAKE_CROSSCOMPILING)
    # JUCE's package is the build machine's; only its module sources are used.
    find_package(JUCE CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH
        PATHS "/usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake")
else()
    find_package(JUCE CONFIG REQUIRED)
endif()

# These sources reach into JUCE's internals (its X11 connection and symbol
# table, its event loop's descriptors, its message loop's single step, the
# way its Windows peer finds the vertical blank), which change without notice
# between releases. They are written against 7.0.5; another 7.0 release is
# accepted, anything else must be checked against them first.
set(QUIBOR_JUCE_INTERNALS_USERS
    platform/linux/WaitingInput.cpp
    platform/linux/QueuedEventPump.cpp
    platform/linux/NativeWindow.cpp
    platform/windows/WaitingInput.cpp
    platform/windows/NativeWindow.cpp
    tests/support/linux/XlibQueue.cpp)
if(NOT JUCE_VERSION MATCHES "^7\\.0\\.")
    list(JOIN QUIBOR_JUCE_INTERNALS_USERS "\n    " users)
    message(FATAL_ERROR
        "JUCE ${JUCE_VERSION} was found (${JUCE_DIR}); this code is written against JUCE 7.0.x. "
        "These files depend on JUCE's internals and must be checked against the new version first:\n    ${users}")
endif()

add_library(quibor_juce STATIC)

target_link_libraries(quibor_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics)

target_compile_definitions(quibor_juce
    PUBLIC
        JUCE_STANDALONE_APPLICATION=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_APPLICATION_NAME_STRING="QUIBOR Installer"
        JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}")

# JUCE's own sources and headers trigger false positives under recent gcc;
# they are silenced for JUCE only, our code keeps its warnings.
target_compile_options(quibor_juce PRIVATE -w)

# Consumers get the module include path and the module definitions, but not
# the module sources.
target_include_directories(quibor_juce SYSTEM INTERFACE
    "$<TARGET_PROPERTY:quibor_juce,INCLUDE_DIRECTORIES>")
target_compile_definitions(quibor_juce INTERFACE
    "$<TARGET_PROPERTY:quibor_juce,COMPILE_DEFINITIONS>")
target_compile_features(quibor_juce PUBLIC cxx_std_17)

# Debian strips JUCE's bundled image and compression libraries.
if(WIN32)
    # Static MinGW builds from the dependency prefix; Windows draws text itself.
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    find_package(ZLIB REQUIRED)
    target_link_libraries(quibor_juce PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB dxgi)
    # The framework is most of the executable and none of its hot paths:
    # optimised for size, each function and datum in a section of its own
    # so that the link drops what nothing calls.
    target_compile_options(quibor_juce PRIVATE -Os -ffunction-sections -fdata-sections)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(QUIBOR_JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg freetype2)
    target_link_libraries(quibor_juce PUBLIC PkgConfig::QUIBOR_JUCE_SYSTEM_LIBS)
    # Where zenity or kdialog is installed, JUCE would hand the folder chooser
    # to that other process, out of reach of the tests that must see it open
    # or stay shut: JUCE's own dialog is the same on every machine.
    target_compile_definitions(quibor_juce PUBLIC JUCE_DISABLE_NATIVE_FILECHOOSERS=1)
endif()
