#include "platform/mfc/ExecModal.h"

#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

#include <QDialog>

int ExecModal(QDialog& dialog) {
    const CWnd* main = AfxGetMainWnd();
    QWidget* mainWidget = main ? main->GetWidget() : nullptr;
    if (!dialog.parentWidget() && mainWidget && mainWidget != &dialog) {
        dialog.setParent(static_cast<QWidget*>(GetLastActivePopup(mainWidget)), dialog.windowFlags());
    }
    // Before the program has a main window nothing may act beside it.
    const bool ownerless = !dialog.parentWidget() && mainWidget != &dialog;
    dialog.setWindowModality(ownerless ? Qt::ApplicationModal : Qt::WindowModal);
    return dialog.exec();
}
