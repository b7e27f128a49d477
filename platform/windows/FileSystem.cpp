#include "../FileSystem.h"
#include "../FolderPins.h"
#include "../HeldEntry.h"
#include "../TransientHold.h"
#include "../KnownFolders.h"
#include "FileFailure.h"
#include "RestartManager.h"
#include "SystemMessage.h"
#include "WindowsHandle.h"

#include <windows.h>

#include <functional>

namespace
{
    DWORD attributesOf (const juce::File& path)
    {
        if (path.getFullPathName().isEmpty())
            return INVALID_FILE_ATTRIBUTES;

        return ::GetFileAttributesW (path.getFullPathName().toWideCharPointer());
    }

    FileFailure openWith (const juce::File& file, DWORD access)
    {
        const auto handle =
            ::CreateFileW (file.getFullPathName().toWideCharPointer(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);

        if (handle == INVALID_HANDLE_VALUE)
            return FileFailure::ofLastCall();

        ::CloseHandle (handle);
        return {};
    }

    // Opening for deletion fails while another process holds the file
    // without sharing deletion. A program that loaded the file as its image
    // (a host and its plug-in) closed its handle: opening for deletion then
    // succeeds, and only opening for writing meets the hold; the file can
    // then be neither replaced nor deleted.
    FileFailure openForRemoval (const juce::File& file)
    {
        const auto deletion = openWith (file, DELETE);

        if (deletion.failed())
            return deletion;

        const auto writing = openWith (file, FILE_WRITE_DATA);
        return writing.isHold() ? writing : FileFailure();
    }

    FileFailure moved (const juce::File& from, const juce::File& to, DWORD flags)
    {
        const auto done = ::MoveFileExW (from.getFullPathName().toWideCharPointer(), to.getFullPathName().toWideCharPointer(),
                                         flags | MOVEFILE_WRITE_THROUGH);
        return done ? FileFailure() : FileFailure::ofLastCall();
    }

    // Windows denies a rename over a file that another program has open
    // with the same words and status as a lasting denial; the target itself
    // then tells which it is.
    FileFailure replaced (const juce::File& replacement, const juce::File& target)
    {
        const auto failure = moved (replacement, target, MOVEFILE_REPLACE_EXISTING);

        if (failure.error != ERROR_ACCESS_DENIED || failure.mayPass())
            return failure;

        const auto targetHeld = openForRemoval (target);
        return targetHeld.mayPass() ? targetHeld : failure;
    }

    juce::Result resultOf (const juce::File& file, const FileFailure& failure)
    {
        const auto inDocuments = file.isAChildOf (KnownFolders::get (KnownFolders::Folder::documents));
        return failure.failed() ? juce::Result::fail (failure.reason (inDocuments)) : juce::Result::ok();
    }

    // The operation's last failure, once it succeeded, failed for a reason
    // that does not pass, or met one that does for TransientHold's whole time.
    FileFailure waitingOutHolds (const std::function<FileFailure()>& operation)
    {
        FileFailure failure;
        TransientHold::waitOut (
            [&]
            {
                failure = operation();
                return failure.mayPass() ? TransientHold::Attempt::held : TransientHold::Attempt::done;
            });

        return failure;
    }
}

bool FileSystem::exists (const juce::File& path)
{
    return attributesOf (path) != INVALID_FILE_ATTRIBUTES;
}

bool FileSystem::isFile (const juce::File& path)
{
    const auto attributes = attributesOf (path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FileSystem::isReadOnlyFile (const juce::File& path)
{
    return isFile (path) && (attributesOf (path) & FILE_ATTRIBUTE_READONLY) != 0;
}

bool FileSystem::deleteRecursively (const juce::File& path)
{
    if (FolderPins::checkBeforeUse (path).failed())
        return false;

    return path.deleteRecursively();
}

bool FileSystem::deleteFile (const juce::File& path)
{
    if (FolderPins::checkBeforeUse (path).failed())
        return false;

    return path.deleteFile();
}

juce::Result FileSystem::removeFile (const juce::File& file)
{
    const auto folderHeld = FolderPins::checkBeforeUse (file);

    if (folderHeld.failed())
        return folderHeld;

    if (isReadOnlyFile (file))
        return juce::Result::fail (SystemMessage::of (ERROR_ACCESS_DENIED));

    return resultOf (file, waitingOutHolds (
                               [&file] {
                                   return ::DeleteFileW (file.getFullPathName().toWideCharPointer()) ? FileFailure()
                                                                                                     : FileFailure::ofLastCall();
                               }));
}

bool FileSystem::isFolder (const juce::File& path)
{
    const auto attributes = attributesOf (path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileSystem::isLink (const juce::File& path)
{
    // By the reparse tag, not the attribute, which OneDrive's placeholders carry too.
    auto failure = juce::Result::ok();
    const auto entry = HeldEntry::open (path, HeldEntry::Way::look, failure);
    return entry != nullptr && entry->kind() == HeldEntry::Kind::link;
}

int FileSystem::hardLinkCount (const juce::File& file)
{
    const auto opened = ::CreateFileW (file.getFullPathName().toWideCharPointer(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (opened == INVALID_HANDLE_VALUE)
        return 0;

    const WindowsHandle handle (opened);
    BY_HANDLE_FILE_INFORMATION information {};
    return ::GetFileInformationByHandle (handle.get(), &information) ? (int) information.nNumberOfLinks : 0;
}

bool FileSystem::isRegularFile (const juce::File& path)
{
    constexpr DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    const auto attributes = attributesOf (path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & notPlain) == 0;
}

juce::Result FileSystem::canRemove (const juce::File& file)
{
    if (isReadOnlyFile (file))
        return juce::Result::fail (SystemMessage::of (ERROR_ACCESS_DENIED));

    const auto failure = waitingOutHolds ([&file] { return openForRemoval (file); });
    return failure.error == ERROR_FILE_NOT_FOUND ? juce::Result::ok() : resultOf (file, failure);
}

bool FileSystem::isHeld (const juce::File& file)
{
    return openForRemoval (file).isHold();
}

juce::StringArray FileSystem::programsHolding (const juce::File& file)
{
    return RestartManager::programsHolding (file, RestartManager::systemCalls());
}

juce::Result FileSystem::moveInPlaceOf (const juce::File& replacement, const juce::File& target)
{
    const auto folderHeld = FolderPins::checkBeforeUse (target);

    if (folderHeld.failed())
        return folderHeld;

    // Windows refuses it on its own; Wine, where every process is elevated, does not.
    if (isReadOnlyFile (target))
        return juce::Result::fail (SystemMessage::of (ERROR_ACCESS_DENIED));

    return resultOf (target, waitingOutHolds ([&] { return replaced (replacement, target); }));
}

juce::Result FileSystem::rename (const juce::File& file, const juce::File& newName)
{
    const auto folderHeld = FolderPins::checkBeforeUse (newName);

    if (folderHeld.failed())
        return folderHeld;

    return resultOf (file, waitingOutHolds ([&] { return moved (file, newName, 0); }));
}

int FileSystem::pathLength (const juce::File& path)
{
    return (int) (juce::CharPointer_UTF16::getBytesRequiredFor (path.getFullPathName().getCharPointer())
                  / sizeof (juce::CharPointer_UTF16::CharType));
}

int FileSystem::longestPath()
{
    // Windows 10 1607 and later tell through ntdll whether the machine
    // allows long paths to programs that declare themselves aware of them.
    using AreLongPathsEnabled = BOOLEAN (WINAPI*)();
    const auto ntdll = ::GetModuleHandleW (L"ntdll.dll");
    const auto areLongPathsEnabled =
        ntdll != nullptr
            ? reinterpret_cast<AreLongPathsEnabled> (reinterpret_cast<void (*)()> (::GetProcAddress (ntdll, "RtlAreLongPathsEnabled")))
            : nullptr;

    return areLongPathsEnabled != nullptr && areLongPathsEnabled() ? 32767 : MAX_PATH - 1;
}

bool FileSystem::isFullPath (const juce::String& path)
{
    const auto isSeparator = [] (juce::juce_wchar c) { return c == '\\' || c == '/'; };

    // A share's path goes on to name its server.
    if (isSeparator (path[0]) && isSeparator (path[1]))
        return path.length() > 2;

    const auto drive = path[0];
    return ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) && path[1] == ':' && isSeparator (path[2]);
}
