# Our own targets build without a warning, and stay so; JUCE's sources are
# compiled with their warnings silenced (QuiborJuce.cmake).
function(quibor_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
