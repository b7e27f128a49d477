#include "../Wine.h"

bool runsUnderWine()
{
    return false;
}
