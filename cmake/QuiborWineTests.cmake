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
# Wine would otherwise offer to install them. GoogleTest writes no colour
# codes, which would hide a skip from QuiborWineTest.sh.
set(QUIBOR_WINE_ENVIRONMENT
    "WINEPREFIX=${QUIBOR_WINE_DIR}/prefix"
    "HOME=${QUIBOR_WINE_DIR}/home"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml="
    "GTEST_COLOR=no")

# The seconds one test may take under Wine. A TEST_P runs all its instances
# in one test: where each instance is as slow as a test (whole installations,
# a lock waited out), the limit is this times the instances counted here,
# <suite>=<instances>. QuiborWineTest.sh fails such an entry when it runs more
# cases than counted, so that a case added to the table brings its time along.
set(QUIBOR_WINE_TEST_SECONDS 120)
set(QUIBOR_WINE_INSTANCES
    "TwoInstallersAtOnce=2"
    "LockedDatabase=6"
    "PlugInHeldOpen=2"
    "FolderSwappedMidRun=10"
    "FailedInstallation=12"
    "UnfinishedRestore=2")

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
    foreach(name IN LISTS names)
        set(seconds ${QUIBOR_WINE_TEST_SECONDS})
        set(environment "${QUIBOR_WINE_ENVIRONMENT};${ARGN}")

        foreach(entry IN LISTS QUIBOR_WINE_INSTANCES)
            string(REPLACE "=" ";" entry "${entry}")
            list(GET entry 0 suite)
            list(GET entry 1 instances)

            if(name MATCHES "^\\*/${suite}\\.")
                math(EXPR seconds "${QUIBOR_WINE_TEST_SECONDS} * ${instances}")
                list(APPEND environment "QUIBOR_WINE_CASES=${instances}")
            endif()
        endforeach()

        set_tests_properties("${name}" PROPERTIES
            FIXTURES_REQUIRED wine RESOURCE_LOCK wine ENVIRONMENT "${environment}" TIMEOUT ${seconds}
            SKIP_RETURN_CODE 77)
    endforeach()
endfunction()
