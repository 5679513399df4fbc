#pragma once
// The help viewer (HtmlHelpW with HH_HELP_CONTEXT): shows the topic of a context number in
// a help file. One replaceable service; the desktop's one opens the file with the
// desktop's viewer for its type, which has no notion of context numbers.

#include "platform/win/WindowMessage.h"

#include <QString>

#include <cstdint>

inline constexpr UINT HH_HELP_CONTEXT = 0x000F;

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // False when the file cannot be shown.
    virtual bool ShowContext(const QString& helpFile, DWORD context) = 0;

    static HelpViewer& Current();
    // Puts another viewer in place (not owned); null brings back the desktop's.
    static void Replace(HelpViewer* viewer);
};

// The window that help is shown for; help windows here belong to no window.
inline HWND GetDesktopWindow() { return nullptr; }

// Only HH_HELP_CONTEXT with a file is answered: the viewer's window (this one has none,
// so a null window) when shown, else null.
HWND HtmlHelpW(HWND caller, const wchar_t* helpFile, UINT command, std::uintptr_t data);
