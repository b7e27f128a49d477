#include "platform/HeldEntry.h"

#include <gtest/gtest.h>
#include <unistd.h>

// The installer's own account stands for the administrator it runs as on Windows.
TEST (SystemOwner, RootAndTheInstallersOwnAccountAreTrusted)
{
    EXPECT_TRUE (HeldEntry::isSystemOwner ("0"));
    EXPECT_TRUE (HeldEntry::isSystemOwner (juce::String ((juce::int64)::geteuid())));
    EXPECT_FALSE (HeldEntry::isSystemOwner ("S-1-5-18"));
}
