#include "platform/mfc/Dialog.h"

#include "platform/mfc/AppHelp.h"
#include "platform/mfc/WndBridge.h"

#include <QDialog>
#include <QKeyEvent>

namespace {

// Esc and the close box come to Cancel as the framework's dialog has them; F1 asks the
// application for help.
class DialogWidget : public WndBridge<QDialog> {
public:
    DialogWidget(CDialog* dialog, QWidget* parent) : WndBridge<QDialog>(dialog, parent, false), m_pDialog(dialog) {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    }

    void reject() override {
        if (m_pDialog->GetWidget() == this) m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
            RunAppHelp();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    CDialog* m_pDialog;
};

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nTemplateId(templateId), m_pParentWnd(parent) {
    MapMessage(WM_INITDIALOG, [this](WPARAM, LPARAM) { return static_cast<LRESULT>(OnInitDialog()); });
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
    MapCommand(IDHELP, [] { RunAppHelp(); });
}

INT_PTR CDialog::DoModal() {
    if (GetWidget()) return -1;
    const std::optional<DialogTemplate> dialog = ResourceLoader::LoadDialog(m_nTemplateId);
    if (!dialog || !m_controls.Make(*dialog)) return -1;

    m_nModalResult = -1;
    m_bEnded = false;
    m_bModal = true;
    const RECT size = DialogControls::ToPixels({0, 0, dialog->size.cx, dialog->size.cy});
    if (!CWnd::Create({}, dialog->caption, dialog->style & ~(WS_CHILD | WS_VISIBLE), size, m_pParentWnd, 0)) {
        return -1;
    }
    auto* widget = static_cast<QDialog*>(GetWidget());
    if (!m_controls.Create(this, *dialog)) {
        DestroyWindow();
        return -1;
    }
    widget->setFixedSize(widget->size());
    // Not placed by us: Qt centres the dialog over its parent or on the screen.
    widget->setAttribute(Qt::WA_Moved, false);
    SendMessage(WM_INITDIALOG);
    if (!m_bEnded) widget->exec();
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
    if (auto* widget = static_cast<QDialog*>(GetWidget())) widget->done(result);
}

QWidget* CDialog::CreateWidget(QWidget* parent) { return new DialogWidget(this, parent); }
