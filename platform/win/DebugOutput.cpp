#include "platform/win/DebugOutput.h"

#include <cstdio>

void OutputDebugString(std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}
