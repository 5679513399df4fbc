#include "platform/mfc/Button.h"

#include <QGroupBox>

int CButton::OnCreate(CREATESTRUCT* cs) {
    static_cast<QGroupBox*>(GetWidget())->setTitle(cs->lpszName);
    return 0;
}

QWidget* CButton::CreateWidget(QWidget* parent) { return new QGroupBox(parent); }
