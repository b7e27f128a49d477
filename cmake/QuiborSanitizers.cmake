# QUIBOR_SANITIZERS builds everything of this project, JUCE's library
# included, with AddressSanitizer and UndefinedBehaviorSanitizer
# (CMakePresets.json: native-sanitizers; scripts/test-sanitizers runs the
# suite). Undefined behaviour stops the program at once rather than printing
# and carrying on, so a test cannot pass over it. Frame pointers give the
# leak reports whole stacks.

option(QUIBOR_SANITIZERS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(QUIBOR_SANITIZERS)
    if(WIN32)
        message(FATAL_ERROR "The sanitizer build is for the native build only.")
    endif()
    set(QUIBOR_SANITIZER_FLAGS
        -fsanitize=address,undefined
        -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${QUIBOR_SANITIZER_FLAGS}>")
    add_link_options(-fsanitize=address,undefined)
endif()
