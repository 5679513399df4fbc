/*
 * Wraps a QComboBox as a drop-down list whose items each carry a qintptr in their item data.
 * Indexes are checked against the count, and an outside index gives CB_ERR. Only Qt's activated
 * signal, which the user's choice sends, becomes CBN_SELCHANGE for the parent; program changes
 * stay silent.
 */
#include "platform/mfc/ComboBox.h"

#include <QComboBox>

namespace {

// A plain static_cast, since the widget is always the QComboBox made by CreateWidget.
QComboBox* Box(QWidget* widget) { return static_cast<QComboBox*>(widget); }

}  // namespace

QWidget* CComboBox::CreateWidget(QWidget* parent) { return new QComboBox(parent); }

int CComboBox::OnCreate(CREATESTRUCT* /*cs*/) {
    QComboBox* box = Box(GetWidget());
    // Keeps the width but cuts the height down to the closed box's.
    box->resize(box->width(), box->sizeHint().height());
    QObject::connect(box, &QComboBox::activated, box, [this] {
        if (CWnd* parent = GetParent()) {
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(GetSafeHwnd()));
        }
    });
    return 0;
}

int CComboBox::AddString(const QString& text) {
    if (!GetWidget()) return CB_ERR;
    // Each new item starts with data 0.
    Box(GetWidget())->addItem(text, QVariant::fromValue<qintptr>(0));
    return GetCount() - 1;
}

void CComboBox::ResetContent() {
    if (GetWidget()) Box(GetWidget())->clear();
}

int CComboBox::GetCount() const { return GetWidget() ? Box(GetWidget())->count() : 0; }

int CComboBox::GetCurSel() const {
    // Qt gives -1 when nothing is selected, and also when there is no widget.
    const int index = GetWidget() ? Box(GetWidget())->currentIndex() : -1;
    return index >= 0 ? index : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    if (!GetWidget()) return CB_ERR;
    const bool inside = index >= 0 && index < GetCount();
    // An index outside the list, such as 5 in a 3-item list, clears the selection and returns
    // CB_ERR.
    Box(GetWidget())->setCurrentIndex(inside ? index : -1);
    return inside ? index : CB_ERR;
}

std::intptr_t CComboBox::GetItemData(int index) const {
    // GetCount is 0 without a widget, so no index passes and the widget below is never null.
    if (index < 0 || index >= GetCount()) return CB_ERR;
    return Box(GetWidget())->itemData(index).value<qintptr>();
}

int CComboBox::SetItemData(int index, std::intptr_t data) {
    if (index < 0 || index >= GetCount()) return CB_ERR;
    Box(GetWidget())->setItemData(index, QVariant::fromValue<qintptr>(data));
    return 0;
}

int CComboBox::GetIdealWidth() const {
    QComboBox* box = GetWidget() ? Box(GetWidget()) : nullptr;
    if (!box) return 0;
    // Qt measures the items only for this policy; the box keeps its own afterwards.
    const QComboBox::SizeAdjustPolicy policy = box->sizeAdjustPolicy();
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int width = box->sizeHint().width();
    box->setSizeAdjustPolicy(policy);
    return width;
}
