#pragma once
// The frame that the window system puts around a top-level window (title bar and borders),
// which the window's own rectangle leaves out. A window manager adds it only once the window
// shows, so placements that must keep it on the screen wait for it.

#include "platform/win/WinTypes.h"

#include <functional>

class CWnd;

// The frame's width on each side (left, top, right, bottom); zero until the window is framed.
RECT WindowFrameMargins(const CWnd& window);
// Calls back once, when the window is first exposed on the screen (framed by then), or at
// once when it already is. Nothing happens when the window goes first.
void WhenFramed(CWnd& window, std::function<void()> callback);
