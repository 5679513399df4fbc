#pragma once
// The help viewer (HtmlHelpW with HH_HELP_CONTEXT and HH_DISPLAY_TOPIC): shows the topic of a
// context number, or a named page, of a program's help collection. One replaceable service;
// the real one is Qt's help system (QtHelpViewer), in the module "quillon_help" loaded at the
// first request.

#include "platform/win/WindowMessage.h"

#include <QString>

#include <cstdint>

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // False when the file cannot be shown. A context without a topic shows the contents.
    virtual bool ShowContext(const QString& helpFile, DWORD context) = 0;
    // A page of the collection by its file name ("about.html").
    virtual bool ShowTopic(const QString& helpFile, const QString& page) = 0;

    static HelpViewer& Current();
    // Puts another viewer in place (not owned); null brings back the real one.
    static void Replace(HelpViewer* viewer);
};

// The window that help is shown for; help windows here belong to no window.
inline HWND GetDesktopWindow() { return nullptr; }

// HH_HELP_CONTEXT (data: the context number) and HH_DISPLAY_TOPIC (data: a wchar_t* page
// name) with a file are answered; null is returned either way, the help window being the
// viewer's own.
HWND HtmlHelpW(HWND caller, const wchar_t* helpFile, UINT command, std::uintptr_t data);
