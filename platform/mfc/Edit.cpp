/*
 * A one-line edit control backed by a QLineEdit. CreateWidget builds the widget from the window
 * style: read-only, frame, and a digits-only validator. OnCreate puts the template's text in
 * first, then connects textChanged, so each later change, the program's too, reaches the parent as
 * WM_COMMAND with EN_CHANGE. The accessors reach the widget through Line, and do nothing or return
 * empty or zero when it is no QLineEdit.
 */
#include "platform/mfc/Edit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// The edit's own limit when none is set, as large as Qt allows.
constexpr int kLargestLimit = 32767;

// qobject_cast yields null when the widget is missing or of another class, which each accessor
// checks.
QLineEdit* Line(QWidget* widget) { return qobject_cast<QLineEdit*>(widget); }

}  // namespace

QWidget* CEdit::CreateWidget(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly((GetStyle() & ES_READONLY) != 0);
    edit->setFrame(HasBorder());
    if (GetStyle() & ES_NUMBER) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    return edit;
}

int CEdit::OnCreate(CREATESTRUCT* cs) {
    SetWindowText(cs->lpszName);
    // The template's text is no change: notifications begin once the edit exists.
    QObject::connect(Line(GetWidget()), &QLineEdit::textChanged, GetWidget(), [this] {
        if (CWnd* parent = GetParent()) {
            // The low word of wParam is the control ID and the high word is EN_CHANGE; lParam
            // carries the edit's own handle.
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), EN_CHANGE),
                                reinterpret_cast<LPARAM>(GetSafeHwnd()));
        }
    });
    return 0;
}

void CEdit::SetWindowText(const QString& text) {
    if (auto* edit = Line(GetWidget())) edit->setText(text);
}

QString CEdit::GetWindowText() const {
    const auto* edit = Line(GetWidget());
    return edit ? edit->text() : QString();
}

void CEdit::SetLimitText(UINT maxChars) {
    if (auto* edit = Line(GetWidget())) {
        // 0 and anything above the Qt maximum both become 32767, so 0 and 40000 give 32767 while
        // 100 stays 100.
        edit->setMaxLength(maxChars == 0 || maxChars > kLargestLimit ? kLargestLimit : static_cast<int>(maxChars));
    }
}

UINT CEdit::GetLimitText() const {
    const auto* edit = Line(GetWidget());
    return edit ? static_cast<UINT>(edit->maxLength()) : 0;
}

void CEdit::SetSel(int start, int end) {
    auto* edit = Line(GetWidget());
    if (!edit) return;
    const int length = static_cast<int>(edit->text().size());
    // With the text "hello" (length 5), SetSel(2, -1) selects 2 to 5 and SetSel(9, 9) puts the
    // caret at 5. If start ends up past end, the length is negative, and QLineEdit then selects
    // backwards from start.
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::clamp(end, 0, length);
    if (start == end) {
        edit->setCursorPosition(start);
    } else {
        edit->setSelection(start, end - start);
    }
}

void CEdit::GetSel(int& start, int& end) const {
    // Both ends are 0 when there is no line edit.
    start = end = 0;
    const auto* edit = Line(GetWidget());
    if (!edit) return;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = edit->selectionEnd();
    } else {
        start = end = edit->cursorPosition();
    }
}
