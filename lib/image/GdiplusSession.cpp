/*
 * Keeps one program-wide session record, started and stopped through the codec calls, and a scoped
 * guard that opens it only when it is closed and closes it only if that guard opened it.
 */
#include "lib/image/GdiplusSession.h"

GdiplusSession& GdiplusSession::Program() {
    static GdiplusSession session;
    return session;
}

bool GdiplusSession::Startup() {
    if (running) return true;
    running = CodecStartup(&token);
    return running;
}

void GdiplusSession::Shutdown() {
    if (!running) return;
    CodecShutdown(token);
    running = false;
    token = 0;
}

GdiplusOnDemand::GdiplusOnDemand() {
    GdiplusSession& session = GdiplusSession::Program();
    if (session.running) {
        m_ready = true;
        return;
    }
    m_started = m_ready = session.Startup();
}

GdiplusOnDemand::~GdiplusOnDemand() {
    if (m_started) GdiplusSession::Program().Shutdown();
}
