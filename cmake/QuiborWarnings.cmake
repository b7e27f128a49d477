# Our own targets build without a warning, and stay so; JUCE's sources are
# compiled with their warnings silenced (QuiborJuce.cmake).
function(quibor_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    if(QUIBOR_SANITIZERS)
        # GCC's guess at values that may be used uninitialised takes the
        # sanitizers' checks for paths of their own and fails inside the
        # standard library (std::regex); the sanitizers find such reads.
        target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
endfunction()
