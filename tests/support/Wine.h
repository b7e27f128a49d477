#pragma once

/** True when the Windows build runs under Wine rather than on Windows.

    Wine gives every process an elevated token, and it lets root open a
    read-only file for writing; tests that depend on either are skipped there.
*/
bool runsUnderWine();
