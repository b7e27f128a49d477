# Two builds of one commit give the same bytes wherever they run: file names
# that reach the output (__FILE__, debug information) are written relative
# to the source and build folders. GCC applies the last matching map, so the
# build folder, which may lie inside the source folder, comes second.
# Time stamps are handled where they arise: SOURCE_DATE_EPOCH for __DATE__
# (scripts/build-windows), the linker for the PE header (QuiborWindows).

add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")
