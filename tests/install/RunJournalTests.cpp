#include "environment/Environment.h"
#include "install/FileInstallation.h"
#include "install/InstallLocations.h"
#include "install/RunJournal.h"
#include "install/string_exception.h"
#include "platform/EarlierCopies.h"
#include "support/HeldFile.h"
#include "support/Sandbox.h"

#include <vector>

namespace
{
    using Step = EarlierCopies::Step;
    using State = Step::State;
    using Purpose = EarlierCopies::Purpose;

    const juce::String journalHeader (RunJournal::header);

    class Journal : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            max = scratch.getChildFile ("Max");
            vst3 = scratch.getChildFile ("VST3");
            data = scratch.getChildFile ("Data");
            ASSERT_TRUE (max.createDirectory().wasOk());
            ASSERT_TRUE (vst3.createDirectory().wasOk());

            // The product's names, and with them the data tree and the log,
            // as at the program's start and where the user's next run finds them.
            InstallSettings defaults;
            initDefaults (defaults);
            Environment::createDataRoot (Environment::userDataLocation());
            Environment::setupDirectories ("quibor.db");
            ASSERT_TRUE (Environment::checkFilesAndDirectories());
        }

        juce::File device() const { return max.getChildFile ("=(Quibor)=.amxd"); }
        juce::File oldDevice() const { return max.getChildFile ("-=(QUIBOR)=-.amxd"); }
        juce::File plugIn() const { return vst3.getChildFile ("Quibor.vst3"); }
        juce::File manual() const { return data.getChildFile ("help").getChildFile ("Quibor_User_Manual_en.pdf"); }

        static juce::File copyOf (const juce::File& file, const char* number)
        {
            return file.getSiblingFile (file.getFileName() + ".quibor-old-" + number);
        }

        RunJournal journal() const { return RunJournal (RunJournal::defaultFile(), { device(), oldDevice(), plugIn(), manual() }); }

        static void writeJournal (const juce::String& text) { writeFile (RunJournal::defaultFile(), text); }

        static juce::String log() { return Environment::logDir.getChildFile ("quibor.log").loadFileAsString(); }

        /** Installs as the Install button does; the failure text, empty on success. */
        juce::String install() const
        {
            InstallSettings settings;
            settings.maxPath = max.getFullPathName();
            settings.vst3Path = vst3.getFullPathName();
            settings.dataPath = data.getFullPathName();

            try
            {
                installFiles (settings, {});
            }
            catch (const string_exception& e)
            {
                return juce::String::fromUTF8 (e.what());
            }

            return {};
        }

        // A read-only device stops the next run at its checks, before it
        // deletes anything: what the run took over shows as it left it.
        juce::String installStoppedAtTheChecks() const
        {
            writeFile (device(), "the device, read-only");
            EXPECT_TRUE (device().setReadOnly (true));
            const auto failure = install();
            EXPECT_TRUE (failure.startsWith ("Couldn't delete existing file:\n" + device().getFullPathName())) << failure;
            EXPECT_TRUE (device().setReadOnly (false));
            return failure;
        }

        juce::File max, vst3, data;
    };
}

TEST_F (Journal, KeepsEveryStepItIsGivenAndGoesWithTheLast)
{
    const std::vector<Step> steps { { device(), copyOf (device(), "0"), Purpose::replace, State::moving },
                                    { oldDevice(), copyOf (oldDevice(), "ffffffffffffffff"), Purpose::remove, State::aside },
                                    { plugIn(), copyOf (plugIn(), "9a3c"), Purpose::replace, State::leftOver } };

    ASSERT_TRUE (journal().write (steps).wasOk());
    EXPECT_EQ (journal().read(), std::optional (steps));

    ASSERT_TRUE (journal().write ({}).wasOk());
    EXPECT_FALSE (RunJournal::defaultFile().exists());
    EXPECT_EQ (journal().read(), std::nullopt);
}

// The journal is the desktop user's to rewrite: it can name nothing but the
// product's own files and their copies beside them, in the run's own folders.
TEST_F (Journal, RefusesAnythingItNeverWritesAndSaysSo)
{
    const juce::String good = "aside\treplace\tQuibor.vst3\tQuibor.vst3.quibor-old-1f\n";
    const struct
    {
        const char* name;
        juce::String text;
    } refused[] = {
        { "no header", good },
        { "another header", "Quibor installer journal 2\n" + good },
        { "a path for a name", journalHeader + "\naside\treplace\t..\\..\\Windows\\evil.dll\tevil.dll.quibor-old-1\n" },
        { "a full path",
          journalHeader + "\naside\treplace\t" + scratch.getChildFile ("Quibor.vst3").getFullPathName() + "\tQuibor.vst3.quibor-old-1\n" },
        { "another file", journalHeader + "\naside\treplace\tnotes.txt\tnotes.txt.quibor-old-1\n" },
        { "a copy of another file", journalHeader + "\naside\treplace\tQuibor.vst3\t=(Quibor)=.amxd.quibor-old-1\n" },
        { "a path in the copy", journalHeader + "\naside\treplace\tQuibor.vst3\tQuibor.vst3.quibor-old-1/../../victim\n" },
        { "a copy number too long", journalHeader + "\naside\treplace\tQuibor.vst3\tQuibor.vst3.quibor-old-10000000000000000\n" },
        { "no copy number", journalHeader + "\naside\treplace\tQuibor.vst3\tQuibor.vst3.quibor-old-\n" },
        { "an unknown step", journalHeader + "\ndeleted\treplace\tQuibor.vst3\tQuibor.vst3.quibor-old-1\n" },
        { "an unknown purpose", journalHeader + "\naside\tkeep\tQuibor.vst3\tQuibor.vst3.quibor-old-1\n" },
        { "a fifth field", journalHeader + "\n" + good.trimEnd() + "\textra\n" },
        { "a good line after a bad one", journalHeader + "\nnonsense\n" + good },
        { "too large", journalHeader + "\n" + juce::String::repeatedString (good, 400) },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        writeJournal (c.text);
        EXPECT_EQ (journal().read(), std::nullopt);
        EXPECT_TRUE (log().contains ("The journal of an earlier run was refused")) << log();
        ASSERT_TRUE (Environment::logDir.getChildFile ("quibor.log").deleteFile());
    }

    ASSERT_TRUE (RunJournal::defaultFile().deleteFile());
    ASSERT_TRUE (RunJournal::defaultFile().createDirectory().wasOk());
    EXPECT_EQ (journal().read(), std::nullopt) << "a folder where the journal should be";
}

// Two stopped runs left two copies of the plug-in; the one the journal names
// is the later, whatever the file times say.
TEST_F (Journal, TheNextRunPutsBackTheCopyTheJournalNames)
{
    writeFile (plugIn(), "the new version the stopped run put in place");
    writeFile (copyOf (plugIn(), "b"), "the earlier version");
    writeFile (copyOf (plugIn(), "a"), "a copy from long ago");
    ASSERT_TRUE (copyOf (plugIn(), "b").setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (2)));
    writeJournal (journalHeader + "\naside\treplace\tQuibor.vst3\tQuibor.vst3.quibor-old-b\n");

    installStoppedAtTheChecks();

    EXPECT_EQ (readBytes (plugIn()), "the earlier version");
    EXPECT_EQ (readBytes (copyOf (plugIn(), "a")), "a copy from long ago") << "deleted only once the checks have passed";

    EXPECT_EQ (install(), juce::String());
    EXPECT_FALSE (copyOf (plugIn(), "a").exists());
    EXPECT_FALSE (RunJournal::defaultFile().exists());
}

// The old device's name is removed on purpose: its copy never comes back,
// and a finished run's copies are only ever deleted.
TEST_F (Journal, WhatARunRemovedOrFinishedIsNeverPutBack)
{
    writeFile (copyOf (oldDevice(), "c"), "the device under its old name");
    writeFile (plugIn(), "the new version");
    writeFile (copyOf (plugIn(), "d"), "the earlier version, which the run was done with");
    writeJournal (journalHeader + "\naside\tremove\t-=(QUIBOR)=-.amxd\t-=(QUIBOR)=-.amxd.quibor-old-c\n"
                  + "leftover\treplace\tQuibor.vst3\tQuibor.vst3.quibor-old-d\n");

    installStoppedAtTheChecks();

    EXPECT_FALSE (oldDevice().exists());
    EXPECT_EQ (readBytes (plugIn()), "the new version");
    EXPECT_TRUE (copyOf (oldDevice(), "c").exists()) << "deleted only once the checks have passed";

    EXPECT_EQ (install(), juce::String());
    EXPECT_FALSE (oldDevice().exists());
    EXPECT_FALSE (copyOf (oldDevice(), "c").exists());
    EXPECT_FALSE (copyOf (plugIn(), "d").exists());
    EXPECT_FALSE (RunJournal::defaultFile().exists());
}

TEST_F (Journal, AnEditedJournalTouchesNothingButTheProductsFiles)
{
    const auto victim = scratch.getChildFile ("victim.txt");
    writeFile (victim, "someone else's file");
    writeFile (copyOf (victim, "1"), "someone else's other file");
    writeFile (copyOf (plugIn(), "e"), "the earlier version");
    writeJournal (journalHeader + "\naside\treplace\t" + victim.getFullPathName() + "\t" + copyOf (victim, "1").getFullPathName() + "\n");

    // Refused, the journal leaves the copies to the rules of their names:
    // the missing plug-in gets its earlier copy back.
    installStoppedAtTheChecks();
    EXPECT_EQ (readBytes (plugIn()), "the earlier version");
    EXPECT_TRUE (log().contains ("The journal of an earlier run was refused")) << log();

    EXPECT_EQ (install(), juce::String());
    EXPECT_EQ (readBytes (victim), "someone else's file");
    EXPECT_EQ (readBytes (copyOf (victim, "1")), "someone else's other file");
}

// Without its journal a stopped run could not be finished: no copy is made.
TEST_F (Journal, AJournalThatCannotBeKeptStopsTheRunBeforeAnyFileIsMoved)
{
    writeFile (device(), "the earlier version");
    ASSERT_TRUE (RunJournal::defaultFile().createDirectory().wasOk());

    const auto failure = install();

    EXPECT_TRUE (failure.startsWith ("Couldn't delete existing file:\n" + device().getFullPathName()
                                     + "\n\nReason:\nThe installer could not keep its journal:\n"
                                     + RunJournal::defaultFile().getFullPathName() + "\n"))
        << failure;
    EXPECT_EQ (readBytes (device()), "the earlier version");
    EXPECT_FALSE (EarlierCopies::hasEarlierCopies (device()));
}

// Each step is in the journal before it is taken; what is done leaves it,
// and a copy that would not go back stays in it for the next run.
TEST_F (Journal, NamesEachCopyBeforeItIsMadeAndKeepsWhatIsNotDone)
{
    std::vector<std::vector<Step>> kept;
    const auto keep = [&kept] (const std::vector<Step>& steps)
    {
        for (const auto& step : steps)
            EXPECT_EQ (step.state == State::moving, ! step.earlierCopy.exists()) << "named before it is there, and only then";

        kept.push_back (steps);
        return juce::Result::ok();
    };

    const auto stepsOf = [] (const std::vector<Step>& steps)
    {
        std::vector<State> states;

        for (const auto& step : steps)
            states.push_back (step.state);

        return states;
    };

    for (const auto finished : { true, false })
    {
        SCOPED_TRACE (finished ? "finished" : "put back while the new plug-in is held");
        kept.clear();
        writeFile (plugIn(), "the earlier version");

        EarlierCopies copies (keep);
        ASSERT_TRUE (copies.moveAside (plugIn()).wasOk());
        ASSERT_EQ (kept.size(), 2u);
        EXPECT_EQ (stepsOf (kept[0]), std::vector { State::moving });
        EXPECT_EQ (stepsOf (kept[1]), std::vector { State::aside });
        writeFile (plugIn(), "the new version");

        if (finished)
        {
            copies.discard();
            EXPECT_EQ (stepsOf (kept.at (2)), std::vector { State::leftOver }) << "marked done before the copy goes";
            EXPECT_EQ (stepsOf (kept.back()), std::vector<State>());
            EXPECT_EQ (readBytes (plugIn()), "the new version");
        }
        else
        {
            {
                const HeldFile scanner (plugIn());
                ASSERT_TRUE (scanner.isHolding());
                const auto restored = copies.restore();
                ASSERT_EQ (restored.size(), 1u);
                EXPECT_TRUE (restored[0].stepFailed);
                ASSERT_EQ (stepsOf (kept.back()), std::vector { State::aside });
                EXPECT_EQ (kept.back()[0].earlierCopy, kept[0][0].earlierCopy);
            }

            // With the scanner gone, what is left is put back after all.
            static_cast<void> (copies.restore());
            EXPECT_EQ (stepsOf (kept.back()), std::vector<State>());
            EXPECT_EQ (readBytes (plugIn()), "the earlier version");
        }
    }
}
