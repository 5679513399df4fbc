#pragma once
// A button control of one of the kinds the programs use: push button (default or not),
// automatic check box, or group box (a frame with a caption). Push buttons and check
// boxes tell their parent of each click with WM_COMMAND (id, BN_CLICKED).

#include "platform/mfc/Wnd.h"

class CButton : public CWnd {
public:
    // Whether a button of this style is one of the kinds there are.
    static bool IsKnownKind(DWORD style);

    // BST_CHECKED or BST_UNCHECKED; always unchecked for buttons that are no check box.
    int GetCheck() const;
    void SetCheck(int check);
    void SetWindowText(const QString& text) override;
    QString GetWindowText() const override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    QWidget* CreateWidget(QWidget* parent) override;

private:
    DWORD Kind() const { return GetStyle() & BS_TYPEMASK; }
};
