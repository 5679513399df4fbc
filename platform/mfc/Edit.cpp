#include "platform/mfc/Edit.h"

#include <QLineEdit>

QWidget* CEdit::CreateWidget(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly((GetStyle() & ES_READONLY) != 0);
    edit->setFrame(HasBorder());
    return edit;
}

int CEdit::OnCreate(CREATESTRUCT* cs) {
    SetWindowText(cs->lpszName);
    return 0;
}

void CEdit::SetWindowText(const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetWidget())) edit->setText(text);
}

QString CEdit::GetWindowText() const {
    const auto* edit = qobject_cast<const QLineEdit*>(GetWidget());
    return edit ? edit->text() : QString();
}
