#pragma once
// A modal dialog laid out from its template in the program's dialog table: its size and
// controls in dialog units, its caption; controls are found by their numeric ids. OK and
// Cancel (with Enter when no button is the default, Esc, the close box and WM_CLOSE) go through
// OnOK and OnCancel, which end the dialog; a template may name a menu bar, whose commands the
// dialog and then the application handle;
// the Help button (IDHELP) and F1 reach the application's help.

#include "platform/mfc/DialogControls.h"
#include "platform/mfc/Wnd.h"

#include <cstdint>

using INT_PTR = std::intptr_t;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Makes the dialog and its controls, runs OnInitDialog, shows the dialog and returns
    // when EndDialog was called, with its result; -1 when the template is missing or has a
    // control of a kind there is none of. The window is gone afterwards; the object stays.
    virtual INT_PTR DoModal();
    // Ends the modal dialog with the result once the running handler has returned.
    void EndDialog(int result);
    // Commands the dialog does not handle go to the application.
    BOOL OnCmdMsg(UINT id, CCmdUI* ui) override;

protected:
    // TRUE lets the dialog put the focus on its first control.
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // WM_CLOSE is Cancel, as the close box is.
    void OnClose() override { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); }
    QWidget* CreateWidget(QWidget* parent) override;

private:
    using CWnd::Create;

    UINT m_nTemplateId;
    CWnd* m_pParentWnd;
    DialogControls m_controls;
    int m_nModalResult = -1;
    bool m_bEnded = false;
};
