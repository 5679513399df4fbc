#pragma once
// In remote mode the palette holder closes by itself once it is the last program attached
// to the exchange, unless one of its modal windows is open: then it stays for good.

#include "platform/win/WinTypes.h"

#include <optional>

enum class RemoteAction {
    Stay,
    Close,
    // Remote mode ends for the rest of the run.
    LeaveRemoteMode,
};

// clientCount: the programs attached, or none when they could not be counted (no exchange,
// or its lock failed): a count that failed never closes the holder.
RemoteAction DecideRemoteAction(bool remote, std::optional<DWORD> clientCount, bool dialogEnabled);
