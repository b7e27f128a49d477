# Registers cross-built GoogleTest programs with CTest, to run under Wine.
#
# As in the native build, every test gets a process of its own (the installer
# keeps process-wide state, and some tests stop the message loop for good).
# GoogleTest's gtest_add_tests reads the test names from the sources rather
# than asking the executable, so that building never starts Wine; CMake runs
# the tests through the toolchain's emulator, Wine, by way of
# QuiborWineTest.sh, which reports a skipped case as a skip rather than a pass.

set(QUIBOR_WINE_DIR "${CMAKE_BINARY_DIR}/wine" CACHE PATH
    "Folder with the tests' Wine prefix and their scratch home")

# Mono and Gecko are left out: nothing here needs .NET or a browser, and
# Wine would otherwise offer to install them.
set(QUIBOR_WINE_ENVIRONMENT
    "WINEPREFIX=${QUIBOR_WINE_DIR}/prefix"
    "HOME=${QUIBOR_WINE_DIR}/home"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=")

# One Wine session for all the tests. Wine makes the prefix on first use;
# tests running in parallel must not all try at once.
add_test(NAME wine.start COMMAND bash "${CMAKE_SOURCE_DIR}/cmake/QuiborWineSession.sh" start)
add_test(NAME wine.stop COMMAND bash "${CMAKE_SOURCE_DIR}/cmake/QuiborWineSession.sh" stop)
set_tests_properties(wine.start PROPERTIES
    FIXTURES_SETUP wine ENVIRONMENT "${QUIBOR_WINE_ENVIRONMENT}" TIMEOUT 300)
set_tests_properties(wine.stop PROPERTIES
    FIXTURES_CLEANUP wine ENVIRONMENT "${QUIBOR_WINE_ENVIRONMENT}")

# quibor_add_wine_tests(<target> [<VARIABLE=value> ...]): one test for each
# TEST and TEST_F, one for all instances of each TEST_P, with the Wine
# environment and the given variables.
function(quibor_add_wine_tests target)
    set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR "bash;${CMAKE_SOURCE_DIR}/cmake/QuiborWineTest.sh;${CMAKE_CROSSCOMPILING_EMULATOR}")
    gtest_add_tests(TARGET ${target} TEST_LIST names)

    # The tests share the prefix's known folders, which the sandbox clears,
    # and one X display, where some look for the installer's window: one at a
    # time, then.
    if(names)
        set_tests_properties(${names} PROPERTIES
            FIXTURES_REQUIRED wine RESOURCE_LOCK wine ENVIRONMENT "${QUIBOR_WINE_ENVIRONMENT};${ARGN}" TIMEOUT 120
            SKIP_RETURN_CODE 77)
    endif()
endfunction()
