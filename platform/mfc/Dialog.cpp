/*
 * Builds dialogs from their templates and runs them modally or modelessly on a Qt dialog widget.
 * CreateFromTemplate loads the template and makes the control objects before any window exists. It
 * then creates the top-level window, adds an optional menu bar, creates the controls, fixes the
 * size and finally sends WM_INITDIALOG. DoModal and Create both go through it; DoModal then runs
 * the modal loop and destroys the window afterwards. Esc, Enter, F1 and the close box become
 * messages or commands, so the dialog's mapped handlers decide how and when it ends.
 */
#include "platform/mfc/Dialog.h"

#include "platform/mfc/AppHelp.h"
#include "platform/mfc/ExecModal.h"
#include "platform/mfc/MenuBar.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WndBridge.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Esc and the close box come to Cancel as the framework's dialog has them; F1 asks the
// application for help.
class DialogWidget : public WndBridge<QDialog> {
public:
    DialogWidget(CDialog* dialog, QWidget* parent) : WndBridge<QDialog>(dialog, parent, false), m_pDialog(dialog) {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    }

    // Qt calls reject for Esc. Here it becomes an IDCANCEL command instead of closing the widget,
    // and only while this widget is still the dialog's window.
    void reject() override {
        if (m_pDialog->GetWidget() == this) m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    }

    // The menu bar sits above the client area, across the whole width.
    void SetMenuBar(QMenuBar* bar) {
        m_pMenuBar = bar;
        const int height = bar->sizeHint().height();
        bar->setGeometry(0, 0, width(), height);
        // The top margin keeps the content below the bar, and the widget grows by the bar's height
        // so that the area under the bar keeps the template's size.
        setContentsMargins(0, height, 0, 0);
        resize(width(), height + this->height());
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        // Qt's close is always refused. WM_CLOSE reaches OnClose, which sends IDCANCEL, so the
        // window ends only when a handler ends the dialog.
        event->ignore();
        if (m_pDialog->GetWidget() == this) m_pDialog->SendMessage(WM_CLOSE);
    }

    bool event(QEvent* event) override {
        const bool handled = WndBridge<QDialog>::event(event);
        // The bar is in no layout, so after each resize it is stretched to the new width by hand.
        if (event->type() == QEvent::Resize && m_pMenuBar) m_pMenuBar->setGeometry(0, 0, width(), m_pMenuBar->height());
        return handled;
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
            RunAppHelp();
            return;
        }
        // Enter without a default button is OK, as in every dialog of the platform.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // With a default button present, Qt's own handling below presses that button instead.
        if (enter && event->modifiers() == Qt::NoModifier && !HasDefaultButton()) {
            m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    // A button counts when it is the default, or when it is an auto-default button that has the
    // focus.
    bool HasDefaultButton() const {
        for (const QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault() || (button->autoDefault() && button->hasFocus())) return true;
        }
        return false;
    }

    CDialog* m_pDialog;
    QMenuBar* m_pMenuBar = nullptr;
};

}  // namespace

// The command map reaches the virtual OnOK and OnCancel, so their overrides take effect for
// buttons, keys and the close box alike. WM_INITDIALOG returns OnInitDialog's BOOL.
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nTemplateId(templateId), m_pParentWnd(parent) {
    MapMessage(WM_INITDIALOG, [this](WPARAM, LPARAM) { return static_cast<LRESULT>(OnInitDialog()); });
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
    MapCommand(IDHELP, [] { RunAppHelp(); });
}

bool CDialog::CreateFromTemplate(bool* visible) {
    const std::optional<DialogTemplate> dialog = ResourceLoader::LoadDialog(m_nTemplateId);
    // Every control object is made before any window exists, so an unknown control kind fails
    // without creating the dialog.
    if (!dialog || !m_controls.Make(*dialog)) return false;
    const RECT size = DialogControls::ToPixels({0, 0, dialog->size.cx, dialog->size.cy});
    // WS_CHILD and WS_VISIBLE are removed: the dialog is a top-level window, and showing it is
    // left to the callers.
    if (!CWnd::Create({}, dialog->caption, dialog->style & ~(WS_CHILD | WS_VISIBLE), size, m_pParentWnd, 0)) {
        return false;
    }
    // The cast holds because CreateWidget always makes a DialogWidget.
    auto* widget = static_cast<DialogWidget*>(GetWidget());
    if (dialog->menu != 0) {
        // A menu that fails to load is skipped, and the dialog is still made.
        if (const std::optional<MenuTemplate> menu = ResourceLoader::LoadMenu(dialog->menu)) {
            auto* bar = new QMenuBar(widget);
            FillMenuBar(bar, *menu, this);
            widget->SetMenuBar(bar);
        }
    }
    if (!m_controls.Create(this, *dialog)) {
        DestroyWindow();
        return false;
    }
    // The size is fixed only after the menu bar has added its height.
    widget->setFixedSize(widget->size());
    // Unless OnInitDialog places it, Qt centres the dialog over its owner or on the screen.
    widget->setAttribute(Qt::WA_Moved, false);
    *visible = (dialog->style & WS_VISIBLE) != 0;
    // WM_INITDIALOG is sent last, so OnInitDialog can already reach every control.
    SendMessage(WM_INITDIALOG);
    return true;
}

INT_PTR CDialog::DoModal() {
    // A window that already exists is refused, so one object never runs two dialogs at once.
    if (GetWidget()) return -1;
    m_nModalResult = -1;
    m_bEnded = false;
    m_bModal = true;
    bool visible = false;
    if (!CreateFromTemplate(&visible)) return -1;
    // If EndDialog was called during OnInitDialog, m_bEnded is already set; the loop is skipped
    // and that result stands.
    if (!m_bEnded) ExecModal(*static_cast<QDialog*>(GetWidget()));
    DestroyWindow();
    // This is EndDialog's result, or -1 if the loop returned without it.
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* owner) {
    if (GetWidget()) return FALSE;
    m_nTemplateId = templateId;
    m_pParentWnd = owner;
    m_bModal = false;
    bool visible = false;
    if (!CreateFromTemplate(&visible)) return FALSE;
    if (visible) ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
    // Before a widget exists, the flags alone carry the result back to DoModal.
    if (auto* widget = static_cast<QDialog*>(GetWidget())) widget->done(result);
}

BOOL CDialog::OnCmdMsg(UINT id, CCmdUI* ui) {
    // The dialog's own map is tried first, then the application's. The result is FALSE when
    // neither handles the command or there is no application.
    if (CWnd::OnCmdMsg(id, ui)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, ui);
}

QWidget* CDialog::CreateWidget(QWidget* parent) { return new DialogWidget(this, parent); }
