#pragma once
// A modal dialog laid out from its template in the program's dialog table: its size and
// controls in dialog units, its caption; controls are found by their numeric ids. OK and
// Cancel (with Esc and the close box) go through OnOK and OnCancel, which end the dialog;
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

protected:
    // TRUE lets the dialog put the focus on its first control.
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    QWidget* CreateWidget(QWidget* parent) override;
    bool IsModalDialog() const override { return m_bModal; }

private:
    using CWnd::Create;

    UINT m_nTemplateId;
    CWnd* m_pParentWnd;
    DialogControls m_controls;
    int m_nModalResult = -1;
    bool m_bEnded = false;
    bool m_bModal = false;
};
