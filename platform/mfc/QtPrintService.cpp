/*
 * Runs Qt's print, preview and page setup dialogs on the given printer, each through ExecModal,
 * and reports whether the user accepted.
 */
#include "platform/mfc/QtPrintService.h"

#include "platform/mfc/ExecModal.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

bool QtPrintService::ChoosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return ExecModal(dialog) == QDialog::Accepted;
}

void QtPrintService::Preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render) {
    QPrintPreviewDialog dialog(&printer, parent);
    // Each page request of the preview goes to render with the preview's printer; render is held
    // by reference, which lasts because the dialog ends within this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&render](QPrinter* target) { render(target); });
    ExecModal(dialog);
}

bool QtPrintService::SetupPage(QPrinter& printer, QWidget* parent) {
    QPageSetupDialog dialog(&printer, parent);
    return ExecModal(dialog) == QDialog::Accepted;
}
