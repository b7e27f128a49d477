#include "faults/FaultFixture.h"
#include "faults/ProductFiles.h"

#include <windows.h>

namespace
{
    struct HeldOpenCase
    {
        const char* name;
        DWORD sharing;
    };

    void PrintTo (const HeldOpenCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    // How a host that loaded the plug-in may hold it.
    const HeldOpenCase heldOpenCases[] = {
        { "SharingReading", FILE_SHARE_READ },
        { "SharingReadingAndDeletion", FILE_SHARE_READ | FILE_SHARE_DELETE },
    };

    class PlugInHeldOpen : public FaultRun, public testing::WithParamInterface<HeldOpenCase>
    {};
}

// Once, the new plug-in was written into the held file's end and the file
// then deleted; now it is whole, the earlier one or the new one.
TEST_P (PlugInHeldOpen, IsReplacedWholeOrLeftWholeWithTheReason)
{
    ASSERT_TRUE (install());
    const ProductFiles files (settings);
    files.writeEarlierVersions();

    const auto held = ::CreateFileW (files.plugIn.getFullPathName().toWideCharPointer(), GENERIC_READ, GetParam().sharing, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE (held, INVALID_HANDLE_VALUE);
    const auto installed = install();
    ::CloseHandle (held);

    files.expectEachWhole();
    files.expectNoTemporaryFiles();
    EXPECT_EQ (readBytes (files.plugIn) == "earlier version of Quibor.vst3", ! installed);

    if (! installed)
    {
        const auto path = files.plugIn.getFullPathName();
        const auto inUse = "\n\nIt is in use by another program, such as a DAW that has loaded it. Close it, then install again.";
        EXPECT_TRUE (settings.errorMessage == "Couldn't delete existing file:\n" + path + inUse
                     || settings.errorMessage.startsWith ("Couldn't copy new file:\n" + path + "\n\nReason:\n"))
            << settings.errorMessage;
    }

    if (GetParam().sharing == FILE_SHARE_READ)
    {
        EXPECT_FALSE (installed) << "a file held against deletion cannot be replaced";
    }
}

INSTANTIATE_TEST_SUITE_P (Faults, PlugInHeldOpen, testing::ValuesIn (heldOpenCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
