# Registers a cross-built GoogleTest executable with CTest, to run under Wine.
#
# As in the native build, every test gets a process of its own (the installer
# keeps process-wide state, and some tests stop the message loop for good).
# The test names are read from the sources rather than asked of the
# executable, so that building never starts Wine.

set(QUIBOR_WINE_DIR "${CMAKE_BINARY_DIR}/wine" CACHE PATH
    "Folder with the tests' Wine prefix and their scratch home")

# Mono and Gecko are left out: nothing here needs .NET or a browser, and
# Wine would otherwise offer to install them.
set(QUIBOR_WINE_ENVIRONMENT
    "WINEPREFIX=${QUIBOR_WINE_DIR}/prefix"
    "HOME=${QUIBOR_WINE_DIR}/home"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=")

function(quibor_add_wine_tests target)
    set(environment ${QUIBOR_WINE_ENVIRONMENT} ${ARGN})

    # Wine makes the prefix on first use; tests running in parallel must not
    # all try at once.
    add_test(NAME wine.start COMMAND bash "${CMAKE_SOURCE_DIR}/cmake/QuiborWineSession.sh" start)
    add_test(NAME wine.stop COMMAND bash "${CMAKE_SOURCE_DIR}/cmake/QuiborWineSession.sh" stop)
    set_tests_properties(wine.start PROPERTIES
        FIXTURES_SETUP wine ENVIRONMENT "${environment}" TIMEOUT 300)
    set_tests_properties(wine.stop PROPERTIES
        FIXTURES_CLEANUP wine ENVIRONMENT "${environment}")

    get_target_property(sources ${target} SOURCES)
    set(names)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
            continue()
        endif()
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
        file(READ "${source}" text)
        string(REGEX MATCHALL "(^|\n)[ \t]*TEST(_F|_P)?[ \t\n]*\\([ \t\n]*[A-Za-z0-9_]+[ \t\n]*,[ \t\n]*[A-Za-z0-9_]+[ \t\n]*\\)"
               declarations "${text}")
        foreach(declaration IN LISTS declarations)
            string(REGEX REPLACE "[ \t\n]" "" declaration "${declaration}")
            string(REGEX MATCH "^(TEST|TEST_F|TEST_P)\\(([A-Za-z0-9_]+),([A-Za-z0-9_]+)\\)$" _ "${declaration}")
            set(name "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
            if(CMAKE_MATCH_1 STREQUAL "TEST_P")
                # All instantiations and parameters of the pattern, in one process.
                set(filter "*/${name}/*")
            else()
                set(filter "${name}")
            endif()
            add_test(NAME ${name} COMMAND ${target} "--gtest_filter=${filter}")
            list(APPEND names ${name})
        endforeach()
    endforeach()

    # The tests share the prefix's known folders, which the sandbox clears,
    # and one X display, where some look for the installer's window: one at a
    # time, then.
    if(names)
        set_tests_properties(${names} PROPERTIES
            FIXTURES_REQUIRED wine RESOURCE_LOCK wine ENVIRONMENT "${environment}" TIMEOUT 120)
    endif()
endfunction()
