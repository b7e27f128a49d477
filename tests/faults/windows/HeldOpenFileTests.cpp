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

    // How a program that reads the plug-in may hold it; neither shares writing.
    const HeldOpenCase heldOpenCases[] = {
        { "SharingReading", FILE_SHARE_READ },
        { "SharingReadingAndDeletion", FILE_SHARE_READ | FILE_SHARE_DELETE },
    };

    class PlugInHeldOpen : public FaultRun, public testing::WithParamInterface<HeldOpenCase>
    {};
}

// Once, the new plug-in was written into the held file's end and the file
// then deleted; later the device was replaced before the plug-in failed. Now
// the hold is found before any file is replaced, and named.
TEST_P (PlugInHeldOpen, StopsTheRunBeforeAnyFileIsReplaced)
{
    ASSERT_TRUE (install());
    const ProductFiles files (settings);
    files.writeEarlierVersions();
    const auto before = filesButTheLog();

    const auto held = ::CreateFileW (files.plugIn.getFullPathName().toWideCharPointer(), GENERIC_READ, GetParam().sharing, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE (held, INVALID_HANDLE_VALUE);
    const auto installed = install();
    ::CloseHandle (held);

    EXPECT_FALSE (installed) << "a file held against deletion or writing cannot be replaced";
    EXPECT_TRUE (
        settings.errorMessage.startsWith ("Couldn't delete existing file:\n" + files.plugIn.getFullPathName() + "\n\nIt is in use by "))
        << settings.errorMessage;
    EXPECT_TRUE (filesButTheLog() == before) << "a file was replaced, or one was left beside them";
}

INSTANTIATE_TEST_SUITE_P (Faults, PlugInHeldOpen, testing::ValuesIn (heldOpenCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
