/*
 * Maps MB_* type flags onto a QMessageBox and its answer back to ID* values, behind a replaceable
 * service. AfxMessageBox, MessageBoxW and MessageBeep all go through Current(). A service set by
 * Replace therefore receives every box and beep.
 */
#include "platform/mfc/MessageBox.h"

#include "platform/mfc/ExecModal.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Set by Replace; not owned.
MessageBoxService* replacement = nullptr;
}

MessageBoxService& MessageBoxService::Current() {
    static QtMessageBoxService real;
    return replacement ? *replacement : real;
}

void MessageBoxService::Replace(MessageBoxService* service) { replacement = service; }

int QtMessageBoxService::Show(QWidget* owner, const QString& text, const QString& caption, UINT type) {
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    // The icon is in the second nibble and the buttons in the low one. For example, MB_YESNO |
    // MB_ICONQUESTION gives the question icon with Yes and No.
    switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (type & 0x0F) {
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    // Any other button set shows OK alone.
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (ExecModal(box)) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: break;
    }
    // Closed without a button: the answer that changes nothing.
    switch (type & 0x0F) {
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

void MessageBoxService::Beep(UINT /*type*/) { QApplication::beep(); }

BOOL MessageBeep(UINT type) {
    MessageBoxService::Current().Beep(type);
    return TRUE;
}

int AfxMessageBox(const QString& text, UINT type) {
    const CWinApp* app = AfxGetApp();
    const CWnd* owner = AfxGetMainWnd();
    // Without an app the caption is empty; without a main window the box has no owner.
    return MessageBoxService::Current().Show(owner ? owner->GetWidget() : nullptr, text,
                                             app ? app->m_pszAppName : QString(), type);
}
