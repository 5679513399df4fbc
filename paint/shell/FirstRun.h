#pragma once
// The program's very first run for this user, kept in the settings as `AlreadyRanOnceFlag`.

// True when the flag is missing, which this call then writes: only the first caller of
// the first start ever sees true.
bool TakeFirstRun();
