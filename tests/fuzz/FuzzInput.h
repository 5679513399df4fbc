#pragma once
// What the fuzz targets share: the entry that libFuzzer (or the replay program) calls, and
// the input handed to readers that open files by name.

#include "lib/image/Dib.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Puts the bytes in a file of memory and returns a name that opens it, the same file for
// every input of the process.
std::filesystem::path FuzzInputFile(const std::uint8_t* data, std::size_t size);

// Reads a pixel of every row of what loaded, so that a picture that is not whole is found.
void ReadEveryRow(const CDib& image);

// Loads the bytes as an 8-bit picture file, as the programs open one, when they begin with
// the signature (so that the input stays with the reader the target is for).
void LoadAsPicture(const std::uint8_t* data, std::size_t size, const char* signature);
