/*
 * Copies the fuzz bytes into one in-memory file that the process reuses, loads them as an 8-bit
 * picture, and reads the last byte of each row.
 */
#include "tests/fuzz/FuzzInput.h"

#include "lib/image/Dib8Bit.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

std::filesystem::path FuzzInputFile(const std::uint8_t* data, std::size_t size) {
    // Created once; each call truncates and rewrites it, so a path handed out for an earlier input
    // now shows the new bytes.
    static const int fd = memfd_create("fuzz-input", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        // An error or a write of zero bytes ends the process, so the loop cannot spin.
        if (written <= 0) std::abort();
        done += static_cast<std::size_t>(written);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

void LoadAsPicture(const std::uint8_t* data, std::size_t size, const char* signature) {
    const std::size_t length = std::strlen(signature);
    if (size < length || std::memcmp(data, signature, length) != 0) return;
    CDib8Bit image;
    if (image.LoadImageFile(FuzzInputFile(data, size)) == 0) ReadEveryRow(image);
}

void ReadEveryRow(const CDib& image) {
    const CSize picture = image.GetSize();
    // The last byte of a row: 10 pixels at 8 bits give 10*8/8-1 = 9.
    const int lastByte = picture.cx * image.GetBitsPerPixel() / 8 - 1;
    unsigned sum = 0;
    for (int y = 0; y < picture.cy; ++y) sum += image.GetPixelAddress(0, y)[lastByte];
    if (sum == 0xFFFFFFFF) std::abort();
}
