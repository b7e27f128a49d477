#include "environment/Environment.h"
#include "environment/Log.h"
#include "install/InstalledVersion.h"
#include "support/Sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Reading any of these as a plain file would hang the installer or fill its memory.
    class RecordNotAPlainFile : public Sandbox
    {
    protected:
        void SetUp() override
        {
            Sandbox::SetUp();
            Environment::logDir = scratch.getChildFile ("log");
            ASSERT_TRUE (Environment::logDir.createDirectory().wasOk());
            resetLogForTesting();
            recordPath = InstalledVersion::recordFile (scratch).getFullPathName().toStdString();
        }

        void expectIgnored()
        {
            EXPECT_TRUE (InstalledVersion::read (scratch).isEmpty());
            EXPECT_TRUE (Environment::logDir.getChildFile ("quibor.log").loadFileAsString().contains ("not a regular file"));
        }

        std::string recordPath;
    };
}

TEST_F (RecordNotAPlainFile, APipeIsNotReadFrom)
{
    ASSERT_EQ (::mkfifo (recordPath.c_str(), 0600), 0);
    expectIgnored();
}

TEST_F (RecordNotAPlainFile, ALinkToAnEndlessDeviceIsNotReadFrom)
{
    ASSERT_EQ (::symlink ("/dev/zero", recordPath.c_str()), 0);
    expectIgnored();
}
