#include "install/InstallLocations.h"
#include "install/InstallSettings.h"
#include "install/VersionInfo.h"
#include "resources/BinaryData.h"
#include "support/AdministratorsDocuments.h"
#include "support/ComponentSearch.h"
#include "support/ModalAnswer.h"
#include "support/Sandbox.h"
#include "support/ShutOutFolder.h"
#include "ui/Theme.h"
#include "ui/UITabEULA.h"
#include "ui/UITabFinish.h"
#include "ui/UITabOptions.h"

#include <optional>

namespace
{
    /** A page of the wizard on its own, with the record and theme it shares. */
    class Pages : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            theme.setDefaults();
            initDefaults (settings);
        }

        template <typename ComponentType>
        static ComponentType& child (juce::Component& page, const juce::String& name)
        {
            auto* found = dynamic_cast<ComponentType*> (findByName (page, name));
            EXPECT_NE (found, nullptr) << name;
            return *found;
        }

        static juce::String argbOf (const juce::Label& label)
        {
            return label.findColour (juce::Label::textColourId).toDisplayString (true);
        }

        Theme theme;
        InstallSettings settings;
    };

    struct TabChanges : UITab::Listener
    {
        void tabChanged (UITab*) override { ++count; }
        int count = 0;
    };
}

TEST_F (Pages, TheLicencePageShowsTheWholeAgreementFromItsStartAndTakesNoFocus)
{
    UITabEULA page ("UITabEULA", theme, settings, "End User License Agrement", "This is the EULA tab.");
    auto& text = child<juce::TextEditor> (page, "uiLicenseText");

    EXPECT_TRUE (page.isValid());
    // Decoded as UTF-8; the text box keeps line feeds only.
    EXPECT_EQ (text.getText(), juce::String::fromUTF8 (BinaryData::license_txt, BinaryData::license_txtSize).replace ("\r\n", "\n"));
    EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (12, 50, 576, 298));
    EXPECT_FALSE (text.getWantsKeyboardFocus());

    // JUCE's "scroll down" step moves the view towards the start, where it already is.
    auto* view = dynamic_cast<juce::Viewport*> (text.getChildComponent (0));
    ASSERT_NE (view, nullptr);
    EXPECT_GT (text.getTextHeight(), view->getViewHeight()) << "the agreement is longer than the box";
    EXPECT_TRUE (view->getVerticalScrollBar().isVisible());
    EXPECT_EQ (view->getViewPositionY(), 0);
}

namespace
{
    enum class MaxFolder
    {
        existing,
        notTheUsers,
        missing,
        plainFile,
        relative,
        empty
    };

    struct OptionsCase
    {
        const char* name;
        bool vst3InPath;
        bool vst3Empty;
        MaxFolder maxFolder;
        bool valid;
    };

    void PrintTo (const OptionsCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const OptionsCase optionsCases[] = {
        { "BothValid", true, false, MaxFolder::existing, true },
        { "Vst3WithoutVst3", false, false, MaxFolder::existing, false },
        { "Vst3Empty", false, true, MaxFolder::existing, false },
        { "MaxFolderTheUserMayNotWrite", true, false, MaxFolder::notTheUsers, false },
        { "MaxFolderMissing", true, false, MaxFolder::missing, false },
        { "MaxFolderIsAPlainFile", true, false, MaxFolder::plainFile, false },
        { "MaxFolderRelative", true, false, MaxFolder::relative, false },
        { "MaxFolderEmpty", true, false, MaxFolder::empty, false },
    };

    class OptionsPageChecks : public Pages, public testing::WithParamInterface<OptionsCase>
    {
    protected:
        juce::String maxPathFor (MaxFolder maxFolder)
        {
            const auto folder = scratch.getChildFile ("Max MIDI Effect");

            switch (maxFolder)
            {
                case MaxFolder::existing: EXPECT_TRUE (folder.createDirectory().wasOk()); return folder.getFullPathName();
                case MaxFolder::notTheUsers:
                    EXPECT_TRUE (folder.createDirectory().wasOk());
                    shutOut.emplace (folder);
                    return folder.getFullPathName();
                case MaxFolder::missing: return folder.getFullPathName();
                case MaxFolder::plainFile: writeFile (folder, "a file, not a folder"); return folder.getFullPathName();
                case MaxFolder::relative: return ".";
                case MaxFolder::empty: return {};
            }

            return {};
        }

        std::optional<ShutOutFolder> shutOut;
    };
}

TEST_P (OptionsPageChecks, ShowWhatFailsInTheFailureColourAndGateThePage)
{
    const auto& c = GetParam();
    settings.vst3Path =
        c.vst3Empty ? juce::String() : scratch.getChildFile (c.vst3InPath ? "Common Files/VST3" : "Plugins").getFullPathName();
    settings.maxPath = maxPathFor (c.maxFolder);

    if (shutOut.has_value() && ! shutOut->isInPlace())
        GTEST_SKIP() << "this system does not let the test keep the desktop user out of a folder";

    UITabOptions page ("UITabOptions", theme, settings, "Installationoptions", "This is the install options tab.");
    auto& vst3Info = child<juce::Label> (page, "uiPluginInfo");
    auto& maxInfo = child<juce::Label> (page, "uiMaxInfo");

    EXPECT_EQ (page.isValid(), c.valid);
    EXPECT_EQ (settings.vst3PathValid, c.vst3InPath);
    EXPECT_EQ (settings.maxPathValid, c.maxFolder == MaxFolder::existing);
    EXPECT_EQ (vst3Info.isVisible(), ! c.vst3InPath);
    EXPECT_EQ (maxInfo.isVisible(), c.maxFolder != MaxFolder::existing);

    if (vst3Info.isVisible())
    {
        EXPECT_EQ (vst3Info.getText(), "No valid VST3 path!");
    }

    if (maxInfo.isVisible())
    {
        EXPECT_EQ (maxInfo.getText(), c.maxFolder == MaxFolder::notTheUsers
                                          ? "You may not add files here: choose a folder of your own, such as one in Documents."
                                          : "Invalid Max for Live Midi Effect path!");
    }

    for (auto* info : { &vst3Info, &maxInfo })
        EXPECT_EQ (argbOf (*info), "FFFF5252");
}

INSTANTIATE_TEST_SUITE_P (Pages, OptionsPageChecks, testing::ValuesIn (optionsCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

namespace
{
    // The longest kind of reason, so that the page shows that it fits.
    const juce::String administratorsDocuments =
        "Your own Documents folder could not be found; this is the administrator's: the registry value User Shell Folders\\Personal "
        "cannot be expanded: it names %HOMESHARE%, whose value the installer has for its own account only";
}

// The person at the desk is told, not only the log, that the proposed Max
// folder is in another account's documents, where their Live never looks.
TEST_F (Pages, TheOptionsPageSaysWhenTheDocumentsAreTheAdministrators)
{
    const AdministratorsDocuments fallback (administratorsDocuments);

    if (! fallback.isInPlace())
        GTEST_SKIP() << "the documents folder cannot be made the administrator's here";

    UITabOptions page ("UITabOptions", theme, settings, "Installationoptions", "This is the install options tab.");
    auto& owner = child<juce::Label> (page, "uiMaxFolderOwner");

    // A label reads out as its text.
    EXPECT_TRUE (owner.isVisible());
    EXPECT_TRUE (owner.isAccessible());
    EXPECT_EQ (owner.getText(), administratorsDocuments);
    EXPECT_FALSE (owner.getBounds().isEmpty());
    EXPECT_LE (owner.getBottom(), child<juce::Label> (page, "uiCaptionData").getY()) << "the note runs into the data row";
    EXPECT_EQ (child<juce::ComboBox> (page, "uiDataLocation").getHeight(), 22) << "the data row is squeezed";
}

TEST_F (Pages, TheOptionsPageSaysNothingOfWhoseDocumentsWhenTheyAreTheUsers)
{
    UITabOptions page ("UITabOptions", theme, settings, "Installationoptions", "This is the install options tab.");
    auto& owner = child<juce::Label> (page, "uiMaxFolderOwner");

    EXPECT_FALSE (owner.isVisible());
    EXPECT_EQ (owner.getText(), juce::String());
}

// Where the Ableton library is missing, the chooser would otherwise open in
// whatever the working folder is, and a hasty Open would install there.
TEST_F (Pages, ACancelledChooserStartedInTheDocumentsFolderChecksTheMaxFolderAgain)
{
    if ((juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0)
        GTEST_SKIP() << "Windows' own folder dialog runs on a thread of its own, out of this test's reach";

    const auto startFolder = juce::File::getCurrentWorkingDirectory();
    const auto maxFolder = scratch.getChildFile ("Max MIDI Effect");
    ASSERT_TRUE (maxFolder.createDirectory().wasOk());
    settings.maxPath = maxFolder.getFullPathName();

    UITabOptions page ("UITabOptions", theme, settings, "Installationoptions", "This is the install options tab.");
    TabChanges changes;
    page.addListener (&changes);
    ASSERT_FALSE (abletonUserLibrary().exists());
    ASSERT_TRUE (maxFolder.deleteRecursively());

    child<juce::Button> (page, "uiMaxPathChooser").triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    const auto chooserFolder = juce::File::getCurrentWorkingDirectory();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    startFolder.setAsCurrentWorkingDirectory();

    EXPECT_EQ (chooserFolder, documentsFolder());
    EXPECT_EQ (changes.count, 1);
    EXPECT_EQ (settings.maxPath, maxFolder.getFullPathName());
    EXPECT_FALSE (settings.maxPathValid);
    EXPECT_TRUE (child<juce::Label> (page, "uiMaxInfo").isVisible());
    page.removeListener (&changes);
}

namespace
{
    /** Stands in for the program, counting the quit requests that reach it. */
    class QuitCountingApplication : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override { return "QuitCountingApplication"; }
        const juce::String getApplicationVersion() override { return "1.0"; }
        void initialise (const juce::String&) override {}
        void shutdown() override {}
        void systemRequestedQuit() override { ++quits; }

        int quits = 0;
    };

    struct OverwriteCase
    {
        const char* answer;
        bool overwriteConfirmed;
        int quitRequests;
    };

    void PrintTo (const OverwriteCase& c, std::ostream* out)
    {
        *out << c.answer;
    }

    const OverwriteCase overwriteCases[] = {
        { "Yes", true, 0 },
        { "No", false, 1 },
    };

    class OverwriteQuestion : public Pages, public testing::WithParamInterface<OverwriteCase>
    {};
}

// The page asks before a newer installed version is overwritten. Ending the
// program after No is for the page's owner, as for every other way out.
TEST_P (OverwriteQuestion, NoAsksTheOwnerToQuitAndNeverQuitsByItself)
{
    const auto& c = GetParam();
    settings.installedVersionUser = settings.installedVersionCommon = parseVersion ("99.0.0");
    settings.overwriteConfirmed = false;

    // The wizard shows its questions as the system's own dialogs, and the
    // answer is given to them; a page alone would show JUCE's instead.
    juce::LookAndFeel::getDefaultLookAndFeel().setUsingNativeAlertWindows (true);

    QuitCountingApplication application;
    ModalAnswer answer (c.answer);
    int quitRequests = 0;
    UITabOptions page ("UITabOptions", theme, settings, "Installationoptions", "This is the install options tab.");
    page.onQuitRequested = [&quitRequests] { ++quitRequests; };

    ASSERT_TRUE (answer.waitUntilAnswered());
    EXPECT_EQ (answer.timesShown, 1);
    EXPECT_EQ (answer.seenTitle, "Overwrite Newer Version?");
    EXPECT_EQ (settings.overwriteConfirmed, c.overwriteConfirmed);
    EXPECT_EQ (quitRequests, c.quitRequests);
    EXPECT_EQ (application.quits, 0);
}

INSTANTIATE_TEST_SUITE_P (Pages, OverwriteQuestion, testing::ValuesIn (overwriteCases),
                          [] (const auto& testCase) { return std::string (testCase.param.answer); });

namespace
{
    struct OutcomeCase
    {
        const char* name;
        std::vector<std::pair<bool, juce::String>> runs;
        const char* message;
        const char* colour;
        bool reasonShown;
        const char* reason;
    };

    void PrintTo (const OutcomeCase& c, std::ostream* out)
    {
        *out << c.name;
    }

    const char* const success = "QUIBOR was successfully installed on this  computer!";
    const char* const failure = "QUIBOR couldn't be installed due to the following error:";

    const OutcomeCase outcomeCases[] = {
        { "Success", { { true, "" } }, success, "FF52FF67", false, "" },
        { "Failure", { { false, "Couldn't delete existing file:\nX" } }, failure, "FFFF5252", true, "Couldn't delete existing file:\nX" },
        { "FailureWithoutAText", { { false, "" } }, failure, "FFFF5252", true, "" },
        { "SuccessAfterAFailure",
          { { false, "No valid VST3 plugin path:\n\nX" }, { true, "No valid VST3 plugin path:\n\nX" } },
          success,
          "FF52FF67",
          false,
          "" },
    };

    class FinishPageOutcome : public Pages, public testing::WithParamInterface<OutcomeCase>
    {};
}

TEST_P (FinishPageOutcome, IsShownFromTheRecordEachTime)
{
    const auto& c = GetParam();
    UITabFinish page ("UITabFinish", theme, settings, "Finish", "This is the install tab.");
    auto& message = child<juce::Label> (page, "uiMessage");
    auto& reason = child<juce::TextEditor> (page, "uiInstallMessage");

    for (const auto& [succeeded, text] : c.runs)
    {
        settings.installSucceeded = succeeded;
        settings.errorMessage = text;
        page.refresh();
    }

    EXPECT_EQ (message.getText(), c.message);
    EXPECT_EQ (argbOf (message), c.colour);
    EXPECT_EQ (reason.isVisible(), c.reasonShown);
    EXPECT_EQ (reason.getText(), c.reason);
    EXPECT_TRUE (reason.isReadOnly());
}

INSTANTIATE_TEST_SUITE_P (Pages, FinishPageOutcome, testing::ValuesIn (outcomeCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
