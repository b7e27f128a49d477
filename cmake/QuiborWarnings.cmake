# Our own targets build with JUCE's recommended warnings and without any
# warning, and stay so; JUCE's sources are compiled with their warnings
# silenced (QuiborJuce.cmake). JUCE's set leaves -Wmaybe-uninitialized off:
# GCC's guess misfires inside the standard library (std::regex), the more so
# in the sanitizer build, whose checks it takes for paths of their own.
function(quibor_set_warnings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
