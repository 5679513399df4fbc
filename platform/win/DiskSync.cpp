/*
 * Sends every sync through the replacement when one is set, and through fsync otherwise.
 */
#include "platform/win/DiskSync.h"

#include <utility>

#include <unistd.h>

namespace {
std::function<int(int)> replacement;
}

int DiskSync::Sync(int descriptor) { return replacement ? replacement(descriptor) : ::fsync(descriptor); }

void DiskSync::Replace(std::function<int(int)> sync) { replacement = std::move(sync); }
