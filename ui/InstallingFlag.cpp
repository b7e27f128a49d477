#include "InstallingFlag.h"

bool isInstalling = false;
