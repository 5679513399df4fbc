#pragma once
// The program's session with the image-file library. Programs that use image files all
// along open it at start-up and close it at exit; every image-file operation that finds
// it closed opens it for its own duration.

#include "platform/codec/ImageCodec.h"

struct GdiplusSession {
    bool running = false;
    CodecToken token = 0;

    // The one record of the program.
    static GdiplusSession& Program();
    // For start-up and exit; Startup is false when the library cannot be opened.
    bool Startup();
    void Shutdown();
};

// Opens the program's session for one operation when it is not running, and closes it
// again at the end of the scope if it is still the one opened here.
class GdiplusOnDemand {
public:
    GdiplusOnDemand();
    ~GdiplusOnDemand();
    GdiplusOnDemand(const GdiplusOnDemand&) = delete;
    GdiplusOnDemand& operator=(const GdiplusOnDemand&) = delete;

    bool Ready() const { return m_ready; }

private:
    bool m_ready = false;
    bool m_started = false;
};
