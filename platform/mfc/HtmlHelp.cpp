#include "platform/mfc/HtmlHelp.h"

#include "platform/mfc/QtHelpViewer.h"

namespace {

HelpViewer* g_pReplacement = nullptr;

}  // namespace

HelpViewer& HelpViewer::Current() {
    static QtHelpViewer qtHelp;
    return g_pReplacement ? *g_pReplacement : qtHelp;
}

void HelpViewer::Replace(HelpViewer* viewer) { g_pReplacement = viewer; }

HWND HtmlHelpW(HWND /*caller*/, const wchar_t* helpFile, UINT command, std::uintptr_t data) {
    if (!helpFile || !*helpFile) return nullptr;
    const QString file = QString::fromWCharArray(helpFile);
    if (command == HH_HELP_CONTEXT) {
        HelpViewer::Current().ShowContext(file, static_cast<DWORD>(data));
    } else if (command == HH_DISPLAY_TOPIC && data) {
        HelpViewer::Current().ShowTopic(file, QString::fromWCharArray(reinterpret_cast<const wchar_t*>(data)));
    }
    return nullptr;
}
