#pragma once
// A one-line edit control; ES_READONLY keeps the user from changing its text.

#include "platform/mfc/Wnd.h"

class CEdit : public CWnd {
public:
    void SetWindowText(const QString& text) override;
    QString GetWindowText() const override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    QWidget* CreateWidget(QWidget* parent) override;
};
