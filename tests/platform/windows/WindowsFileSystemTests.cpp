#include "platform/FileSystem.h"
#include "platform/FolderPins.h"
#include "platform/HeldEntry.h"
#include "platform/windows/EntryKind.h"
#include "platform/windows/FileFailure.h"
#include "platform/windows/SystemMessage.h"
#include "support/FolderSandbox.h"
#include "support/Link.h"
#include "support/Wine.h"
#include "support/windows/Junction.h"

#include <windows.h>

namespace
{
    // Marks set by Windows itself rather than through JUCE, so that the
    // attribute bits are read back exactly as the file system keeps them.
    struct NativeAttributeCase
    {
        const char* name;
        bool folder;
        DWORD attributes;
        bool isFile;
        bool isReadOnlyFile;
        bool deleteSucceeds;
    };

    std::ostream& operator<< (std::ostream& stream, const NativeAttributeCase& attributeCase)
    {
        return stream << attributeCase.name;
    }

    const NativeAttributeCase nativeAttributeCases[] = {
        { "normalFile", false, FILE_ATTRIBUTE_NORMAL, true, false, true },
        { "readOnlyFile", false, FILE_ATTRIBUTE_READONLY, true, true, false },
        { "hiddenReadOnlyFile", false, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, true, true, false },
        { "archivedFile", false, FILE_ATTRIBUTE_ARCHIVE, true, false, true },
        { "folder", true, FILE_ATTRIBUTE_DIRECTORY, false, false, true },
    };

    class WindowsFileAttributes : public FolderSandbox, public testing::WithParamInterface<NativeAttributeCase>
    {
    protected:
        static DWORD attributesOf (const juce::File& path) { return ::GetFileAttributesW (path.getFullPathName().toWideCharPointer()); }
    };
}

TEST_P (WindowsFileAttributes, FollowTheMarksWindowsSet)
{
    const auto& param = GetParam();
    const auto path = scratch.getChildFile ("entry");

    if (param.folder)
    {
        ASSERT_TRUE (path.createDirectory().wasOk());
    }
    else
    {
        writeFile (path, "content");
        ASSERT_TRUE (::SetFileAttributesW (path.getFullPathName().toWideCharPointer(), param.attributes));
    }

    EXPECT_TRUE (FileSystem::exists (path));
    EXPECT_EQ (FileSystem::isFile (path), param.isFile);
    EXPECT_EQ (FileSystem::isReadOnlyFile (path), param.isReadOnlyFile);

    EXPECT_EQ (FileSystem::deleteFile (path), param.deleteSucceeds);
    EXPECT_EQ (FileSystem::exists (path), ! param.deleteSucceeds);

    if (! param.deleteSucceeds)
    {
        // A refused deletion leaves the file and its mark as they were.
        EXPECT_NE (attributesOf (path) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_EQ (readBytes (path), "content");
    }
}

INSTANTIATE_TEST_SUITE_P (Marks, WindowsFileAttributes, testing::ValuesIn (nativeAttributeCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

using WindowsFileSystem = FolderSandbox;

TEST_F (WindowsFileSystem, JucesReadOnlyMarkIsTheWindowsAttribute)
{
    const auto file = scratch.getChildFile ("Quibor_User_Manual_en.pdf");
    writeFile (file, "manual");

    ASSERT_TRUE (file.setReadOnly (true, false));
    EXPECT_NE (::GetFileAttributesW (file.getFullPathName().toWideCharPointer()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE (FileSystem::isReadOnlyFile (file));

    ASSERT_TRUE (file.setReadOnly (false, false));
    EXPECT_FALSE (FileSystem::isReadOnlyFile (file));
    EXPECT_TRUE (FileSystem::deleteFile (file));
}

TEST_F (WindowsFileSystem, LetterCaseOfAPathDoesNotMatter)
{
    writeFile (scratch.getChildFile ("Quibor.vst3"), "plug-in");

    const auto otherCase = scratch.getChildFile ("QUIBOR.VST3");
    EXPECT_TRUE (FileSystem::exists (otherCase));
    EXPECT_TRUE (FileSystem::isFile (otherCase));
}

//==============================================================================
namespace
{
    // The links a user may plant, each made as Windows programs make them,
    // and whether Wine 8 makes it: its CreateSymbolicLinkW answers success
    // and makes nothing, and it does not support setting a reparse point.
    // Should Wine learn one, its case below fails under Wine until the
    // expected skips of the link cases are brought up to date.
    struct WindowsLinkCase
    {
        const char* name;
        bool toAFolder;
        bool (*make) (const juce::File& target, const juce::File& link);
        bool wineMakesIt;
    };

    std::ostream& operator<< (std::ostream& stream, const WindowsLinkCase& linkCase)
    {
        return stream << linkCase.name;
    }

    const WindowsLinkCase windowsLinkCases[] = {
        { "symbolicLinkToAFile", false, makeLink, false },
        { "symbolicLinkToAFolder", true, makeLink, false },
        { "junction", true, makeJunction, false },
    };

    class WindowsLinks : public FolderSandbox, public testing::WithParamInterface<WindowsLinkCase>
    {};
}

TEST_P (WindowsLinks, AreToldApartFromWhatTheyPointTo)
{
    const auto& param = GetParam();
    const auto target = scratch.getChildFile ("target");
    const auto link = scratch.getChildFile ("link");

    if (param.toAFolder)
    {
        ASSERT_TRUE (target.createDirectory().wasOk());
    }
    else
    {
        writeFile (target, "somebody else's file");
    }

    const auto made = param.make (target, link);

    if (runsUnderWine())
    {
        EXPECT_EQ (made, param.wineMakesIt) << "what Wine makes has changed";
    }

    if (! made)
        GTEST_SKIP() << "this system does not make it";

    EXPECT_TRUE (FileSystem::isLink (link));
    EXPECT_FALSE (FileSystem::isRegularFile (link));
    EXPECT_EQ (FileSystem::isFolder (link), param.toAFolder);
    EXPECT_FALSE (FileSystem::isLink (target));
    EXPECT_EQ (FileSystem::isRegularFile (target), ! param.toAFolder);
}

INSTANTIATE_TEST_SUITE_P (Kinds, WindowsLinks, testing::ValuesIn (windowsLinkCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    // What Windows decides by: the machine's setting, and whether the
    // program's manifest declares it aware of long paths.
    bool machineAllowsLongPaths()
    {
        DWORD value = 0;
        DWORD size = sizeof (value);
        return ::RegGetValueW (HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\FileSystem", L"LongPathsEnabled", RRF_RT_REG_DWORD,
                               nullptr, &value, &size)
                   == ERROR_SUCCESS
               && value == 1;
    }

    bool processIsLongPathAware()
    {
        wchar_t setting[16] {};
        SIZE_T written = 0;
        return ::QueryActCtxSettingsW (0, nullptr, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"longPathAware", setting,
                                       sizeof (setting) / sizeof (setting[0]), &written)
               && juce::String (setting).trim().equalsIgnoreCase ("true");
    }
}

TEST (WindowsLongestPath, IsTheLongLimitOnlyWhereTheMachineAndTheProgramBothAllowIt)
{
    const auto machine = machineAllowsLongPaths();
    const auto program = processIsLongPathAware();

    EXPECT_EQ (FileSystem::longestPath(), machine && program ? 32767 : MAX_PATH - 1)
        << "LongPathsEnabled: " << machine << ", longPathAware: " << program;
}

TEST (SystemOwner, TheSystemAdministratorsAndTrustedInstallerAreTrusted)
{
    for (const auto* owner : { "S-1-5-18", "S-1-5-32-544", "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464" })
        EXPECT_TRUE (HeldEntry::isSystemOwner (owner)) << owner;
}

using WindowsFolderPins = FolderSandbox;

// Elevated, what the installer makes belongs to the Administrators group;
// under Wine, to the one account there is. Either is its own.
TEST_F (WindowsFolderPins, WhatTheInstallerMakesItselfIsTrusted)
{
    const auto folder = scratch.getChildFile ("made here");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    auto failure = juce::Result::ok();
    const auto entry = HeldEntry::open (folder, HeldEntry::Way::look, failure);
    ASSERT_TRUE (entry != nullptr) << failure.getErrorMessage();
    EXPECT_TRUE (HeldEntry::isSystemOwner (entry->owner())) << entry->owner();
}

// Another program, however it is elevated, can neither rename nor remove a
// folder on a path the run holds, nor any folder above it; once the run is
// over, it can again.
TEST_F (WindowsFolderPins, APinnedFolderCannotBeRenamedOrRemovedByAnotherProgram)
{
    const auto target = scratch.getChildFile ("User Library").getChildFile ("Presets").getChildFile ("Max MIDI Effect");
    ASSERT_TRUE (target.createDirectory().wasOk());

    const auto moved = [] (const juce::File& folder)
    {
        const auto away = folder.getSiblingFile (folder.getFileName() + ".moved");
        const auto done = ::MoveFileExW (folder.getFullPathName().toWideCharPointer(), away.getFullPathName().toWideCharPointer(), 0);

        if (done)
            ::MoveFileExW (away.getFullPathName().toWideCharPointer(), folder.getFullPathName().toWideCharPointer(), 0);

        return done != FALSE;
    };

    {
        const FolderPins::Scope pins;
        ASSERT_TRUE (FolderPins::pin (target).wasOk());

        for (auto folder = target; folder != scratch.getParentDirectory(); folder = folder.getParentDirectory())
            EXPECT_FALSE (moved (folder)) << folder.getFullPathName();

        EXPECT_FALSE (::RemoveDirectoryW (target.getFullPathName().toWideCharPointer()));

        EXPECT_TRUE (FolderPins::checkBeforeUse (target.getChildFile ("=(Quibor)=.amxd")).wasOk());
    }

    EXPECT_TRUE (moved (target));
}

// RedirectionGuard's refusal alone would leave the user with Windows' terse
// words; the text that the finish page shows also says what to do.
TEST (SystemMessage, ALinkThatWindowsWouldNotFollowIsExplained)
{
    const auto text = SystemMessage::of (448);
    EXPECT_TRUE (text.contains ("Remove the link, or choose a folder that is not reached through one")) << text;
    EXPECT_FALSE (SystemMessage::of (ERROR_ACCESS_DENIED).contains ("link")) << SystemMessage::of (ERROR_ACCESS_DENIED);
}

TEST (EntryKind, OnlyAReparsePointThatStandsForAnotherNameIsALink)
{
    struct Case
    {
        const char* name;
        DWORD attributes;
        DWORD tag;
        HeldEntry::Kind kind;
    };

    constexpr DWORD reparseFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

    for (const auto& c : { Case { "junction", reparseFolder, 0xA0000003, HeldEntry::Kind::link },
                           Case { "folder symbolic link", reparseFolder, 0xA000000C, HeldEntry::Kind::link },
                           Case { "file symbolic link", FILE_ATTRIBUTE_REPARSE_POINT, 0xA000000C, HeldEntry::Kind::link },
                           Case { "OneDrive placeholder folder", reparseFolder, 0x9000601A, HeldEntry::Kind::folder },
                           Case { "OneDrive placeholder file", FILE_ATTRIBUTE_REPARSE_POINT, 0x9000001A, HeldEntry::Kind::other },
                           Case { "deduplicated file", FILE_ATTRIBUTE_REPARSE_POINT, 0x80000013, HeldEntry::Kind::other },
                           Case { "plain folder", FILE_ATTRIBUTE_DIRECTORY, 0, HeldEntry::Kind::folder },
                           Case { "plain file", FILE_ATTRIBUTE_NORMAL, 0, HeldEntry::Kind::other } })
        EXPECT_EQ (entryKind (c.attributes, c.tag), c.kind) << c.name;
}

// What may pass is waited for; a lasting denial is told at once, and in the
// documents folder with what Windows Security may be doing. Wine neither
// leaves a deletion pending nor denies an administrator, so the decision is
// tried on the statuses themselves.
TEST (FileFailure, OnlyWhatMayPassIsWaitedForAndALastingDenialSaysWhy)
{
    const auto controlledFolderAccess = "Windows Security may be keeping programs out of your Documents (controlled folder access).";

    struct Case
    {
        const char* name;
        DWORD error;
        DWORD status;
        bool inDocuments;
        bool mayPass;
        bool toldOfControlledFolderAccess;
    };

    for (const auto& c : { Case { "pending deletion", ERROR_ACCESS_DENIED, 0xC0000056, true, true, false },
                           Case { "loaded image", ERROR_ACCESS_DENIED, 0xC0000121, true, true, false },
                           Case { "sharing", ERROR_SHARING_VIOLATION, 0xC0000043, true, true, false },
                           Case { "mapped", ERROR_USER_MAPPED_FILE, 0xC0000243, false, true, false },
                           Case { "lasting denial", ERROR_ACCESS_DENIED, 0xC0000022, false, false, false },
                           Case { "controlled folder access", ERROR_ACCESS_DENIED, 0xC0000022, true, false, true } })
    {
        SCOPED_TRACE (c.name);
        const FileFailure failure (c.error, (LONG) c.status);

        EXPECT_EQ (failure.mayPass(), c.mayPass);
        const auto reason = failure.reason (c.inDocuments);
        EXPECT_TRUE (reason.startsWith (SystemMessage::of (c.error))) << reason;
        EXPECT_EQ (reason.contains (controlledFolderAccess), c.toldOfControlledFolderAccess) << reason;
    }
}

// The status is the failing call's own, read right after it.
TEST_F (WindowsFolderPins, AFailureCarriesTheStatusOfItsOwnCall)
{
    const auto file = scratch.getChildFile ("held.bin");
    writeFile (file, "held");
    const auto held =
        ::CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE (held, INVALID_HANDLE_VALUE);

    ASSERT_FALSE (::DeleteFileW (file.getFullPathName().toWideCharPointer()));
    const auto failure = FileFailure::ofLastCall();
    ::CloseHandle (held);

    EXPECT_EQ (failure.error, (DWORD) ERROR_SHARING_VIOLATION);
    EXPECT_EQ ((DWORD) failure.status, 0xC0000043);
    EXPECT_TRUE (failure.mayPass());
}
