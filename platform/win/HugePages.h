#pragma once
// Picture-sized memory is faulted in by the kernel one page at a time when it is first
// written; asking for huge pages makes that one fault per 2 MiB where the system allows it.

#include <cstddef>

// A hint for the block about to be written: large blocks get huge pages for their aligned
// inside; small ones, and systems without them, are left as they are.
void AdviseHugePages(void* start, std::size_t bytes);
