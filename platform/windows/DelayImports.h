#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

/** The libraries a program loads on the first call of one of their
    functions, read from its own delay-import directory, and the check that
    each of them and each function the program takes from it is there.

    Everything here runs before the static initialisers and uses no part of
    the framework.
*/
class DelayImports
{
public:
    /** A function the program takes from a library: by name, or, where the
        name is empty, by ordinal. */
    struct Function
    {
        std::string name;
        WORD ordinal = 0;
    };

    struct Library
    {
        std::string name;
        std::vector<Function> functions;
    };

    /** A library that cannot be loaded (no function named), or a function
        that a loaded library lacks. */
    struct Missing
    {
        std::string library;
        std::string function;
    };

    /** How a library is loaded and a function looked up in it. A library
        not found loads as null; a loaded one is released with its pointer. */
    struct Lookup
    {
        std::function<std::shared_ptr<void> (const std::string& library)> load;
        std::function<bool (void* library, const Function& function)> find;
    };

    /** The delay-import directory of a module mapped into this process. */
    static std::vector<Library> of (HMODULE module);

    /** Each library that does not load, and each function missing from one
        that does, in the order listed. */
    static std::vector<Missing> missing (const std::vector<Library>& libraries, const Lookup& lookup);

    /** When the missing part is found: by the check as the program starts,
        or by a call of a function while it runs. */
    enum class Moment
    {
        starting,
        running
    };

    /** What the person is told when something is missing: what, why, and
        what to do. */
    static std::wstring message (const std::vector<Missing>& missing, Moment moment);

    /** The name of a function as the message gives it. */
    static std::string nameOf (const Function& function);
};
