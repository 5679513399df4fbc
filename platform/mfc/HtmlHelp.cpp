#include "platform/mfc/HtmlHelp.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

class DesktopHelpViewer : public HelpViewer {
public:
    bool ShowContext(const QString& helpFile, DWORD /*context*/) override {
        // Only an existing file: the path comes from the settings and must not name anything else.
        const QFileInfo file(helpFile);
        return file.isAbsolute() && file.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
    }
};

HelpViewer* g_pReplacement = nullptr;

}  // namespace

HelpViewer& HelpViewer::Current() {
    static DesktopHelpViewer desktop;
    return g_pReplacement ? *g_pReplacement : desktop;
}

void HelpViewer::Replace(HelpViewer* viewer) { g_pReplacement = viewer; }

HWND HtmlHelpW(HWND /*caller*/, const wchar_t* helpFile, UINT command, std::uintptr_t data) {
    if (command != HH_HELP_CONTEXT || !helpFile || !*helpFile) return nullptr;
    HelpViewer::Current().ShowContext(QString::fromWCharArray(helpFile), static_cast<DWORD>(data));
    return nullptr;
}
