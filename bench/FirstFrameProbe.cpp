// Preloaded into a program by the start-up benchmark. At the first picture the program sends
// to the X server (its first backing-store flush), it waits until the server has handled it,
// writes the monotonic time and the CPU seconds used so far to $QUILLON_FIRST_FRAME_FILE, and
// ends the program: what happens after the first frame is not measured.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

[[noreturn]] void ReportFirstFrame(xcb_connection_t* connection) {
    // A round trip: the answer comes after the server has drawn the picture.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (const char* path = std::getenv("QUILLON_FIRST_FRAME_FILE")) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "%.6f %.6f\n", static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9,
                         Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
            std::fclose(file);
        }
    }
    _exit(0);
}

// The real function, in the library that Qt's platform plugin loaded for itself (not into the
// global scope, where RTLD_NEXT would look).
template <typename Function>
Function Real(const char* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(dlopen(library, RTLD_LAZY | RTLD_NOLOAD), name));
}

}  // namespace

// The three ways Qt's X backing store puts pixels on a window.
extern "C" xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                               std::uint16_t totalWidth, std::uint16_t totalHeight,
                                               std::uint16_t srcX, std::uint16_t srcY, std::uint16_t srcWidth,
                                               std::uint16_t srcHeight, std::int16_t dstX, std::int16_t dstY,
                                               std::uint8_t depth, std::uint8_t format, std::uint8_t sendEvent,
                                               std::uint32_t segment, std::uint32_t offset) {
    using Put = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, std::uint16_t,
                                      std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                      std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, std::uint8_t,
                                      std::uint32_t, std::uint32_t);
    Real<Put>("libxcb-shm.so.0", "xcb_shm_put_image")(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX,
                                   dstY, depth, format, sendEvent, segment, offset);
    ReportFirstFrame(c);
}

extern "C" xcb_void_cookie_t xcb_image_put(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                           void* image, std::int16_t x, std::int16_t y, std::uint8_t leftPad) {
    using Put = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, void*, std::int16_t,
                                      std::int16_t, std::uint8_t);
    Real<Put>("libxcb-image.so.0", "xcb_image_put")(c, drawable, gc, image, x, y, leftPad);
    ReportFirstFrame(c);
}

extern "C" xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t source, xcb_drawable_t target,
                                           xcb_gcontext_t gc, std::int16_t srcX, std::int16_t srcY,
                                           std::int16_t dstX, std::int16_t dstY, std::uint16_t width,
                                           std::uint16_t height) {
    using Copy = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t, xcb_gcontext_t,
                                       std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::uint16_t,
                                       std::uint16_t);
    Real<Copy>("libxcb.so.1", "xcb_copy_area")(c, source, target, gc, srcX, srcY, dstX, dstY, width, height);
    ReportFirstFrame(c);
}
