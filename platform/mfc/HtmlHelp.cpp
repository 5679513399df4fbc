/*
 * Routes HtmlHelpW calls to one HelpViewer. A test's replacement is used when one is set;
 * otherwise the viewer made by the help module, and otherwise a viewer that shows nothing. The
 * module is looked up at the first call that needs the real viewer, and that outcome is kept for
 * the run.
 */
#include "platform/mfc/HtmlHelp.h"

#include "platform/mfc/OnDemandModule.h"

namespace {

// Set by Replace; not owned.
HelpViewer* g_pReplacement = nullptr;

// Stands in when the help module cannot be loaded: the program goes on without help.
class NoHelpViewer : public HelpViewer {
public:
    bool ShowContext(const QString& /*helpFile*/, DWORD /*context*/) override { return false; }
    bool ShowTopic(const QString& /*helpFile*/, const QString& /*page*/) override { return false; }
};

HelpViewer* LoadHelpViewer() {
    // The entry is a factory taking nothing and returning a new viewer.
    const auto make = reinterpret_cast<HelpViewer* (*)()>(OnDemandModuleEntry("quillon_help", "QuillonHelpViewer"));
    return make ? make() : nullptr;
}

}  // namespace

HelpViewer& HelpViewer::Current() {
    if (g_pReplacement) return *g_pReplacement;
    // Static, so a failed load is never retried.
    static HelpViewer* const qtHelp = LoadHelpViewer();
    static NoHelpViewer none;
    return qtHelp ? *qtHelp : none;
}

void HelpViewer::Replace(HelpViewer* viewer) { g_pReplacement = viewer; }

HWND HtmlHelpW(HWND /*caller*/, const wchar_t* helpFile, UINT command, std::uintptr_t data) {
    // A null or empty file name shows nothing.
    if (!helpFile || !*helpFile) return nullptr;
    const QString file = QString::fromWCharArray(helpFile);
    if (command == HH_HELP_CONTEXT) {
        HelpViewer::Current().ShowContext(file, static_cast<DWORD>(data));
    } else if (command == HH_DISPLAY_TOPIC && data) {
        HelpViewer::Current().ShowTopic(file, QString::fromWCharArray(reinterpret_cast<const wchar_t*>(data)));
    }
    return nullptr;
}
