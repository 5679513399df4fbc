/*
 * Picks the print service in use: a test's replacement, else the desktop service made by the
 * printing module, else one that cancels every dialog.
 */
#include "platform/mfc/PrintService.h"

#include "platform/mfc/OnDemandModule.h"

namespace {

PrintService* g_pReplacement = nullptr;

// Stands in when printing cannot be loaded: every dialog counts as cancelled.
class NoPrintService : public PrintService {
public:
    bool ChoosePrinter(QPrinter& /*printer*/, QWidget* /*parent*/) override { return false; }
    void Preview(QPrinter& /*printer*/, QWidget* /*parent*/, const std::function<void(QPrinter*)>& /*render*/) override {}
    bool SetupPage(QPrinter& /*printer*/, QWidget* /*parent*/) override { return false; }
};

template <typename Object>
Object* PrintingObject(const char* entry) {
    // The entry is taken as a function with no arguments that returns a new object; a missing
    // entry gives null.
    const auto make = reinterpret_cast<Object* (*)()>(OnDemandModuleEntry("quillon_printing", entry));
    return make ? make() : nullptr;
}

}  // namespace

PrintService& PrintService::Current() {
    if (g_pReplacement) return *g_pReplacement;
    // Made once, on the first call that finds no replacement; if it comes back null then, the
    // cancelling service stands in for the rest of the run.
    static PrintService* desktop = PrintingObject<PrintService>("QuillonPrintService");
    static NoPrintService none;
    return desktop ? *desktop : none;
}

void PrintService::Replace(PrintService* service) { g_pReplacement = service; }

QPrinter* AfxGetPrinter() {
    // Made once at the first call, so a null result also holds for the whole run.
    static QPrinter* printer = PrintingObject<QPrinter>("QuillonPrinter");
    return printer;
}
