#pragma once
// The debugger output channel. There is no debugger to attach to, so the text goes to
// standard error, one line per call.

#include <string_view>

void OutputDebugString(std::string_view text);
