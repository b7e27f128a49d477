/*
 * Opens a file or folder and keeps the handle, so that its kind and owner are read from the entry
 * itself and not from whatever its path names later. HeldEntry::open and openFollowing differ only
 * in whether a link is opened itself or followed to its target. Both return a WindowsEntry, a
 * MissingEntry when nothing is at the path, or null with the reason in failure. isStillAt opens
 * the path afresh and compares the two handles, while isSystemOwner judges the SID text that owner
 * returns.
 */
#include "../HeldEntry.h"
#include "EntryKind.h"
#include "SystemMessage.h"
#include "WindowsHandle.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace
{
    // Names a file independently of its path. A file index is unique only within its volume, so
    // the volume's serial number is compared as well.
    struct Identity
    {
        DWORD volume = 0;
        DWORD indexHigh = 0;
        DWORD indexLow = 0;

        bool operator== (const Identity& other) const
        {
            return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
        }
    };

    bool identityOf (HANDLE handle, Identity& identity)
    {
        BY_HANDLE_FILE_INFORMATION information {};

        if (! ::GetFileInformationByHandle (handle, &information))
            return false;

        identity = { information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow };
        return true;
    }

    HeldEntry::Kind kindOf (HANDLE handle)
    {
        FILE_ATTRIBUTE_TAG_INFO information {};

        // A handle whose attributes cannot be read is reported as missing, although it is open.
        if (! ::GetFileInformationByHandleEx (handle, FileAttributeTagInfo, &information, sizeof (information)))
            return HeldEntry::Kind::missing;

        return entryKind (information.FileAttributes, information.ReparseTag);
    }

    // Without delete sharing no other program can rename or remove the
    // entry while it is open; write sharing stays, as Windows opens the
    // folder for adding a file when the run renames a file into it.
    HANDLE openHandle (const juce::File& path, HeldEntry::Way way, bool following)
    {
        // Looking shares deletion and so does not stand in the way of other programs; a pin leaves
        // it out, which is what holds the entry in place.
        const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | (way == HeldEntry::Way::look ? FILE_SHARE_DELETE : 0);
        // Backup semantics are needed to open a folder at all. Without
        // FILE_FLAG_OPEN_REPARSE_POINT Windows goes through a link and opens its target.
        const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (following ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);

        // An open for attributes alone takes no part in sharing: its share
        // mode would hold nothing. Listing the folder is access enough.
        const DWORD access = FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE | (way == HeldEntry::Way::pin ? FILE_LIST_DIRECTORY : 0);

        return ::CreateFileW (path.getFullPathName().toWideCharPointer(), access, sharing, nullptr, OPEN_EXISTING, flags, nullptr);
    }

    class WindowsEntry : public HeldEntry
    {
    public:
        // Takes over the opened handle. A pin lasts as long as this object, since its sharing mode
        // ends when the handle closes.
        WindowsEntry (HANDLE opened, bool openedFollowing) : handle (opened), following (openedFollowing) {}

        Kind kind() const override { return kindOf (handle.get()); }

        juce::String owner() const override
        {
            PSID sid = nullptr;
            PSECURITY_DESCRIPTOR descriptor = nullptr;

            // The SID points into the descriptor, so the descriptor is freed only after the SID
            // has been turned into text.
            if (::GetSecurityInfo (handle.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &sid, nullptr, nullptr, nullptr, &descriptor)
                != ERROR_SUCCESS)
                return {};

            juce::String text;
            wchar_t* sidText = nullptr;

            if (::ConvertSidToStringSidW (sid, &sidText))
            {
                text = juce::String (sidText);
                ::LocalFree (sidText);
            }

            ::LocalFree (descriptor);
            return text;
        }

        bool isStillAt (const juce::File& path) const override
        {
            // Links must be treated as in the first open: if one open followed a link and the
            // other did not, the link would be compared with its target and never match. Way::look
            // asks for no access that a pin refuses, so a pinned entry can be opened again here.
            const auto opened = openHandle (path, Way::look, following);

            if (opened == INVALID_HANDLE_VALUE)
                return false;

            const WindowsHandle now (opened);
            Identity held, found;

            // Both kinds are read now, not remembered from the first open. If either identity
            // cannot be read, the answer is no.
            return identityOf (handle.get(), held) && identityOf (now.get(), found) && held == found
                   && kindOf (now.get()) == kindOf (handle.get());
        }

    private:
        WindowsHandle handle;
        const bool following;
    };

    class MissingEntry : public HeldEntry
    {
    public:
        Kind kind() const override { return Kind::missing; }
        juce::String owner() const override { return {}; }
        // There is no identity to compare, so the answer is no even while the path is still empty.
        bool isStillAt (const juce::File&) const override { return false; }
    };

    std::unique_ptr<HeldEntry> opened (const juce::File& path, HeldEntry::Way way, bool following, juce::Result& failure)
    {
        failure = juce::Result::ok();
        const auto handle = openHandle (path, way, following);

        if (handle != INVALID_HANDLE_VALUE)
            return std::make_unique<WindowsEntry> (handle, following);

        const auto error = ::GetLastError();

        // Finding nothing is an answer, not a failure: failure stays ok and the pointer is not
        // null. Callers can therefore take null to mean that failure holds a reason.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::make_unique<MissingEntry>();

        failure = juce::Result::fail (SystemMessage::of (error));
        return nullptr;
    }
}

std::unique_ptr<HeldEntry> HeldEntry::open (const juce::File& path, Way way, juce::Result& failure)
{
    return opened (path, way, false, failure);
}

std::unique_ptr<HeldEntry> HeldEntry::openFollowing (const juce::File& path, Way way, juce::Result& failure)
{
    return opened (path, way, true, failure);
}

namespace
{
    juce::String userOfThisProcess()
    {
        HANDLE opened = nullptr;

        if (! ::OpenProcessToken (::GetCurrentProcess(), TOKEN_QUERY, &opened))
            return {};

        const WindowsHandle token (opened);
        // The first query only asks for the size. The SID lies in the same buffer as the
        // TOKEN_USER that points to it, so the buffer must last until the text is made.
        DWORD size = 0;
        ::GetTokenInformation (token.get(), TokenUser, nullptr, 0, &size);
        juce::HeapBlock<char> buffer (size);

        if (size == 0 || ! ::GetTokenInformation (token.get(), TokenUser, buffer.getData(), size, &size))
            return {};

        wchar_t* text = nullptr;

        if (! ::ConvertSidToStringSidW (reinterpret_cast<TOKEN_USER*> (buffer.getData())->User.Sid, &text))
            return {};

        const juce::String sid (text);
        ::LocalFree (text);
        return sid;
    }
}

bool HeldEntry::isSystemOwner (const juce::String& owner)
{
    // The administrator the installer runs as owns what it made itself; no
    // standard account can give an entry that owner.
    static const auto installersOwnAccount = userOfThisProcess();

    // An owner that could not be read is empty, and so is the installer's account when its lookup
    // fails. Without the isNotEmpty test the two would match, and an unknown owner would pass as
    // the system's.
    return owner == "S-1-5-18" || owner == "S-1-5-32-544" || owner == "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
           || (owner.isNotEmpty() && owner == installersOwnAccount);
}
