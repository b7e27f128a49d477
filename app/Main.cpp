#include "QUIBOR_InstallerApplication.h"

START_JUCE_APPLICATION (QUIBOR_InstallerApplication)
