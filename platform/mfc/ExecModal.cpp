#include "platform/mfc/ExecModal.h"

#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

#include <QDialog>
#include <QPointer>

#include <vector>

namespace {

// The modal dialogs running above the main window, the innermost last.
std::vector<QPointer<QDialog>> runningDialogs;

}  // namespace

int ExecModal(QDialog& dialog) {
    const CWnd* main = AfxGetMainWnd();
    QWidget* mainWidget = main ? main->GetWidget() : nullptr;
    // A main window that is a dialog is the outermost level: an end closes it as any main window.
    if (mainWidget == &dialog) {
        dialog.setWindowModality(Qt::WindowModal);
        return dialog.exec();
    }
    CWinApp* app = AfxGetApp();
    // While the program ends nothing new is asked: the dialog answers as cancelled unseen.
    if (app && app->IsEndRequested()) {
        dialog.reject();
        return dialog.result();
    }
    if (!dialog.parentWidget() && mainWidget) {
        dialog.setParent(static_cast<QWidget*>(GetLastActivePopup(mainWidget)), dialog.windowFlags());
    }
    // Before the program has a main window nothing may act beside it.
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    runningDialogs.emplace_back(&dialog);
    const int result = dialog.exec();
    runningDialogs.pop_back();
    // An end asked meanwhile waited for the outermost dialog: the code that showed it goes on
    // with its windows still there, and the main window closes once control is back in the loop.
    if (runningDialogs.empty() && app && app->IsEndRequested()) app->RequestEnd();
    return result;
}

bool IsModalDialogRunning() { return !runningDialogs.empty(); }

void CancelModalDialogs() {
    // Copied: a dialog's cancel may run code that shows or ends others.
    const std::vector<QPointer<QDialog>> dialogs = runningDialogs;
    for (auto dialog = dialogs.rbegin(); dialog != dialogs.rend(); ++dialog) {
        if (*dialog) (*dialog)->reject();
    }
}
