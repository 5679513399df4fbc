/*
 * Writes debug lines to standard error, or, while any DebugOutputHold lives, collects them under
 * one process-wide mutex until the last hold ends.
 */
#include "platform/win/DebugOutput.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace {

struct HeldLines {
    std::mutex mutex;
    int holds = 0;
    std::string lines;
};

// A function-local static, so the state exists before any static constructor that logs.
HeldLines& Held() {
    static HeldLines held;
    return held;
}

void Write(std::string_view lines) { std::fwrite(lines.data(), 1, lines.size(), stderr); }

}  // namespace

void OutputDebugString(std::string_view text) {
    std::string line(text);
    line += '\n';
    {
        HeldLines& held = Held();
        const std::lock_guard guard(held.mutex);
        if (held.holds > 0) {
            held.lines += line;
            return;
        }
    }
    // The write happens outside the lock, so a blocking standard error never stalls other threads
    // that log.
    Write(line);
}

DebugOutputHold::DebugOutputHold() {
    HeldLines& held = Held();
    const std::lock_guard guard(held.mutex);
    ++held.holds;
}

DebugOutputHold::~DebugOutputHold() {
    std::string lines;
    {
        HeldLines& held = Held();
        const std::lock_guard guard(held.mutex);
        // Only the last hold takes the buffer; earlier holds write an empty string.
        if (--held.holds == 0) lines.swap(held.lines);
    }
    Write(lines);
}
