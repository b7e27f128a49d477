#include "platform/windows/DelayImports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
    using Missing = std::vector<std::pair<std::string, std::string>>;

    Missing asPairs (const std::vector<DelayImports::Missing>& missing)
    {
        Missing pairs;

        for (const auto& entry : missing)
            pairs.emplace_back (entry.library, entry.function);

        return pairs;
    }

    // A system folder of the libraries and functions named "library!function"
    // (by ordinal "library!ordinal 7") present, each library by its name alone.
    DelayImports::Lookup systemWith (std::set<std::string> present)
    {
        const auto shared = std::make_shared<std::set<std::string>> (std::move (present));

        return { [shared] (const std::string& library) -> std::shared_ptr<void>
                 {
                     if (shared->count (library) == 0)
                         return nullptr;

                     return std::make_shared<std::string> (library);
                 },
                 [shared] (void* library, const DelayImports::Function& function) {
                     return library != nullptr
                            && shared->count (*static_cast<std::string*> (library) + "!" + DelayImports::nameOf (function)) > 0;
                 } };
    }

    const std::vector<DelayImports::Library> program { { "alpha.dll", { { "One", 0 }, { "Two", 0 }, { "", 7 } } },
                                                       { "beta.dll", { { "Three", 0 } } } };

    const std::set<std::string> everything { "alpha.dll",           "alpha.dll!One", "alpha.dll!Two",
                                             "alpha.dll!ordinal 7", "beta.dll",      "beta.dll!Three" };

    std::set<std::string> without (std::initializer_list<std::string> names)
    {
        auto rest = everything;

        for (const auto& name : names)
            rest.erase (name);

        return rest;
    }
}

TEST (DelayImportCheck, AnswersEachMissingLibraryAndEachFunctionMissingFromALibraryThatLoads)
{
    struct Case
    {
        const char* what;
        std::set<std::string> present;
        Missing expected;
    };

    const std::vector<Case> cases {
        { "everything there", everything, {} },
        // Its functions are not looked for in a library that is not there.
        { "a library", without ({ "alpha.dll" }), { { "alpha.dll", "" } } },
        { "a function by name", without ({ "alpha.dll!Two" }), { { "alpha.dll", "Two" } } },
        { "a function by ordinal", without ({ "alpha.dll!ordinal 7" }), { { "alpha.dll", "ordinal 7" } } },
        { "the last function of the last library", without ({ "beta.dll!Three" }), { { "beta.dll", "Three" } } },
        { "both libraries", without ({ "alpha.dll", "beta.dll" }), { { "alpha.dll", "" }, { "beta.dll", "" } } },
        { "a library and another's function", without ({ "alpha.dll!One", "beta.dll" }), { { "alpha.dll", "One" }, { "beta.dll", "" } } },
    };

    for (const auto& test : cases)
        EXPECT_EQ (asPairs (DelayImports::missing (program, systemWith (test.present))), test.expected) << test.what;
}

TEST (DelayImportCheck, TheMessageNamesWhatIsMissingAndHowToMendWindows)
{
    struct Case
    {
        const char* what;
        std::vector<DelayImports::Missing> missing;
        DelayImports::Moment moment;
        std::vector<std::wstring> shown;
        std::vector<std::wstring> notShown;
    };

    std::vector<DelayImports::Missing> many;

    for (int index = 1; index <= 9; ++index)
        many.push_back ({ "lib" + std::to_string (index) + ".dll", {} });

    const std::vector<std::wstring> howToMend { L"damaged or too old", L"Windows Update", L"sfc /scannow" };

    const std::vector<Case> cases {
        { "a library at start",
          { { "winmm.dll", "" } },
          DelayImports::Moment::starting,
          { L"cannot start", L"winmm.dll cannot be loaded from the Windows system folder.", L"Nothing has been installed or changed." },
          { L"lacks" } },
        { "a function while running",
          { { "version.dll", "GetFileVersionInfoW" } },
          DelayImports::Moment::running,
          { L"cannot go on", L"version.dll lacks the function GetFileVersionInfoW." },
          // Files may have been written by then.
          { L"Nothing has been installed" } },
        { "more than fit", many, DelayImports::Moment::starting, { L"lib1.dll", L"lib6.dll", L"And 3 more." }, { L"lib7.dll" } },
    };

    for (const auto& test : cases)
    {
        const auto text = DelayImports::message (test.missing, test.moment);

        for (const auto& part : howToMend)
            EXPECT_NE (text.find (part), std::wstring::npos) << test.what;

        for (const auto& part : test.shown)
            EXPECT_NE (text.find (part), std::wstring::npos) << test.what << ": lacks a part";

        for (const auto& part : test.notShown)
            EXPECT_EQ (text.find (part), std::wstring::npos) << test.what << ": has a part it should not";
    }
}

// The test program loads the same system libraries on first use as the
// installer, and its link fills in the directory the same way.
TEST (DelayImportDirectory, NamesEachLibraryLoadedOnFirstUseWithTheFunctionsTakenFromIt)
{
    const auto libraries = DelayImports::of (::GetModuleHandleW (nullptr));

    const auto winmm = std::find_if (libraries.begin(), libraries.end(), [] (const auto& library) { return library.name == "winmm.dll"; });
    ASSERT_NE (winmm, libraries.end()) << libraries.size() << " libraries read";

    const auto& functions = winmm->functions;
    EXPECT_TRUE (std::any_of (functions.begin(), functions.end(), [] (const auto& function) { return function.name == "timeGetTime"; }));

    for (const auto& library : libraries)
        EXPECT_FALSE (library.functions.empty()) << library.name;
}
