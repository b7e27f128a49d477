/*
 * Picks the documents and roaming application data folders that the installer works with, and
 * words the note that goes with each choice. The first call of chosen builds both choices; for
 * each, chooseFor ties three ways of asking to one PerUserFolder, and choose tries them in order:
 * the shell's token, the registry, the process's own account. An empty juce::File marks a way that
 * found nothing, and the reason returned beside it goes into the note.
 */
#include "DesktopUserFolders.h"

#include "UserShellFolders.h"

namespace
{
    struct PerUserFolder
    {
        const char* name;
        const KNOWNFOLDERID* shellFolder;
        // The name handed to UserShellFolders::read, which differs from the displayed one:
        // documents are looked up as "Personal".
        const char* registryValue;
        juce::File::SpecialLocationType processUsers;
    };

    const PerUserFolder documents { "Documents", &FOLDERID_Documents, "Personal", juce::File::userDocumentsDirectory };
    const PerUserFolder roamingAppData { "Roaming application data", &FOLDERID_RoamingAppData, "AppData",
                                         juce::File::userApplicationDataDirectory };

    FoundFolder askTheShell (const KNOWNFOLDERID& shellFolder)
    {
        DWORD error = ERROR_SUCCESS;
        // Must stay alive until knownFolder has returned, as that call only borrows the handle
        // through get().
        const auto token = DesktopUser::impersonationToken (::GetShellWindow(), error);

        if (token.get() == nullptr)
            return { {}, "the shell's token does not let the installer act as its user (Windows error " + juce::String (error) + ")" };

        const auto folder = DesktopUser::knownFolder (shellFolder, token.get());

        if (folder == juce::File())
            return { {}, "the shell names no such folder for its user" };

        return { folder, {} };
    }

    DesktopUserFolders::Choice chooseFor (const PerUserFolder& perUser)
    {
        // One lookup serves both folders, so their choices cannot rest on different accounts.
        static const auto accounts = DesktopUser::find (::GetShellWindow());

        return DesktopUserFolders::choose (perUser.name,
                                           { accounts, [&] { return askTheShell (*perUser.shellFolder); },
                                             [&] { return UserShellFolders::read (accounts.shellUser, perUser.registryValue); },
                                             [&] { return juce::File::getSpecialLocation (perUser.processUsers); } });
    }
}

DesktopUserFolders::Choice DesktopUserFolders::choose (const juce::String& folderName, const Sources& sources)
{
    // With one account for both, neither the shell nor the registry is asked, and the empty note
    // says there is nothing to tell.
    if (! DesktopUser::isAnotherAccount (sources.accounts))
        return { sources.processUsers(), {}, {} };

    const auto desktopUsers = folderName + ": the desktop's account " + sources.accounts.shellUser + "'s, ";
    const auto byShellToken = sources.byShellToken();

    if (byShellToken.folder != juce::File())
        return { byShellToken.folder, desktopUsers + "asked of the shell with its token", {} };

    const auto byRegistry = sources.byRegistry();

    if (byRegistry.folder != juce::File())
        return { byRegistry.folder, desktopUsers + "read from its registry, since " + byShellToken.whyNot, {} };

    // Only this return fills fallbackReason. The note gives both refusals in the order they were
    // met, the shell's and then the registry's.
    return { sources.processUsers(),
             folderName + ": the installer's own account " + sources.accounts.processUser + "'s, not the desktop's account "
                 + sources.accounts.shellUser + "'s, since " + byShellToken.whyNot + ", and " + byRegistry.whyNot,
             byRegistry.whyNot };
}

const DesktopUserFolders::Choice& DesktopUserFolders::chosen (KnownFolders::Folder folder)
{
    // Both choices are made on the first call, whichever folder it asks for, and the references
    // handed out stay valid until the program ends.
    static const auto documentsChoice = chooseFor (documents);
    static const auto roamingAppDataChoice = chooseFor (roamingAppData);

    jassert (folder == KnownFolders::Folder::documents || folder == KnownFolders::Folder::roamingAppData);
    return folder == KnownFolders::Folder::documents ? documentsChoice : roamingAppDataChoice;
}
