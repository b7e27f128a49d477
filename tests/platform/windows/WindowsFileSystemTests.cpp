#include "platform/FileSystem.h"
#include "support/FolderSandbox.h"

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
                          [] (const auto& info) { return std::string (info.param.name); });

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
