#include "platform/mfc/PrintService.h"

#include "platform/mfc/ExecModal.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

PrintService* g_pReplacement = nullptr;

}  // namespace

PrintService& PrintService::Current() {
    static QtPrintService desktop;
    return g_pReplacement ? *g_pReplacement : desktop;
}

void PrintService::Replace(PrintService* service) { g_pReplacement = service; }

bool QtPrintService::ChoosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return ExecModal(dialog) == QDialog::Accepted;
}

void QtPrintService::Preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&render](QPrinter* target) { render(target); });
    ExecModal(dialog);
}

bool QtPrintService::SetupPage(QPrinter& printer, QWidget* parent) {
    QPageSetupDialog dialog(&printer, parent);
    return ExecModal(dialog) == QDialog::Accepted;
}

QPrinter& AfxGetPrinter() {
    // Never destroyed: it may outlive the application object's last use of it.
    static auto* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}
