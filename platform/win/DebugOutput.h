#pragma once
// The debugger output channel. There is no debugger to attach to, so the text goes to
// standard error, one line per call.

#include <string_view>

void OutputDebugString(std::string_view text);

// While any hold is alive in the process, lines wait in memory; the last hold to go writes
// them. Held around a lock that other programs wait for, so that a standard error that
// blocks (a full pipe nobody reads) stalls this program alone, never the others.
class DebugOutputHold {
public:
    DebugOutputHold();
    ~DebugOutputHold();
    DebugOutputHold(const DebugOutputHold&) = delete;
    DebugOutputHold& operator=(const DebugOutputHold&) = delete;
};
