#pragma once
// A button control of one of the kinds the programs use: push button (default or not),
// automatic check box or radio button, or group box (a frame with a caption). Push buttons,
// check boxes and radio buttons tell their parent of each click with WM_COMMAND (id,
// BN_CLICKED), after an automatic one has changed its check. All automatic radio buttons
// of one parent form one group.

#include "platform/mfc/Wnd.h"

class QAbstractButton;

class CButton : public CWnd {
public:
    // Whether a button of this style is one of the kinds there are.
    static bool IsKnownKind(DWORD style);

    // BST_CHECKED or BST_UNCHECKED; always unchecked for buttons that are no check box or
    // radio button.
    int GetCheck() const;
    // Sets this button only: the others of its group keep their checks.
    void SetCheck(int check);
    void SetWindowText(const QString& text) override;
    QString GetWindowText() const override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    QWidget* CreateWidget(QWidget* parent) override;
    // Each click of the widget tells the parent with WM_COMMAND (id, BN_CLICKED).
    void NotifyClicks(QAbstractButton* button);

private:
    DWORD Kind() const { return GetStyle() & BS_TYPEMASK; }
    void CheckInGroup();
};
