#include "../SystemLibraries.h"

void SystemLibraries::requireAll()
{
    // The dynamic linker loads every library as the program starts, and
    // starts no program that lacks one.
}
