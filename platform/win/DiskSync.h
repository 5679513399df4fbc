#pragma once
// Bringing what was written to a file, or a folder's new names, to the disk (fsync). One
// replaceable function, so that tests can make a sync fail or see when it happens.

#include <functional>

class DiskSync {
public:
    // Syncs the open file or folder: 0, or -1 with errno set.
    static int Sync(int descriptor);
    // Puts another sync in place; an empty function brings back fsync.
    static void Replace(std::function<int(int)> sync);
};
