/*
 * Builds the Qt widget for each button kind and turns its clicks into WM_COMMAND for the parent.
 * CreateWidget picks the widget from the style's kind, and NotifyClicks connects its click signal.
 * An automatic radio button first runs CheckInGroup to set its check, and only then is the parent
 * told. Check and text calls go straight to the widget; a group box uses its title as its text.
 */
#include "platform/mfc/Button.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

bool CButton::IsKnownKind(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_AUTOCHECKBOX:
    case BS_AUTORADIOBUTTON:
    case BS_GROUPBOX:
        return true;
    default:
        return false;
    }
}

int CButton::OnCreate(CREATESTRUCT* cs) {
    // The window name from the create structure becomes the button's text or the group box's
    // title.
    SetWindowText(cs->lpszName);
    return 0;
}

QWidget* CButton::CreateWidget(QWidget* parent) {
    // A group box has no click to report, so it returns before NotifyClicks.
    if (Kind() == BS_GROUPBOX) return new QGroupBox(parent);
    QAbstractButton* button = nullptr;
    if (Kind() == BS_AUTOCHECKBOX) {
        button = new QCheckBox(parent);
    } else if (Kind() == BS_AUTORADIOBUTTON) {
        // The group is kept here, so that a program may set or clear any one button.
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false);
        button = radio;
    } else {
        auto* push = new QPushButton(parent);
        // Only BS_DEFPUSHBUTTON makes Qt's default button.
        push->setDefault(Kind() == BS_DEFPUSHBUTTON);
        button = push;
    }
    NotifyClicks(button);
    return button;
}

void CButton::NotifyClicks(QAbstractButton* button) {
    // The button is the connection's context object, so the connection goes away with the widget.
    QObject::connect(button, &QAbstractButton::clicked, button, [this] {
        if (Kind() == BS_AUTORADIOBUTTON) CheckInGroup();
        if (CWnd* parentWnd = GetParent()) {
            // The low word carries the control id and the high word BN_CLICKED; lParam is the
            // button's handle.
            parentWnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                                   reinterpret_cast<LPARAM>(GetSafeHwnd()));
        }
    });
}

void CButton::CheckInGroup() {
    // A click leaves an automatic radio button checked, even a checked one, and clears the others.
    SetCheck(BST_CHECKED);
    QWidget* parent = GetWidget()->parentWidget();
    if (!parent) return;
    // Only direct children of the same parent widget count. Any QRadioButton there is cleared,
    // whichever CButton made it.
    for (QRadioButton* other : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (other != GetWidget()) other->setChecked(false);
    }
}

int CButton::GetCheck() const {
    const auto* button = qobject_cast<const QAbstractButton*>(GetWidget());
    // Push buttons are not checkable, and a group box is no QAbstractButton at all, so both report
    // unchecked.
    return button && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    // Any value other than BST_CHECKED clears the check.
    if (button && button->isCheckable()) button->setChecked(check == BST_CHECKED);
}

void CButton::SetWindowText(const QString& text) {
    if (auto* group = qobject_cast<QGroupBox*>(GetWidget())) group->setTitle(text);
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget())) button->setText(text);
}

QString CButton::GetWindowText() const {
    if (const auto* group = qobject_cast<const QGroupBox*>(GetWidget())) return group->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(GetWidget())) return button->text();
    return {};
}
