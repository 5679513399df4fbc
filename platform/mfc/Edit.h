#pragma once
// A one-line edit control; ES_READONLY keeps the user from changing its text and ES_NUMBER
// lets only digits in. Every change of the text, the program's too, tells the parent with
// WM_COMMAND and EN_CHANGE.

#include "platform/mfc/Wnd.h"

class CEdit : public CWnd {
public:
    void SetWindowText(const QString& text) override;
    QString GetWindowText() const override;
    // The most characters the edit takes (EM_LIMITTEXT); 0 is the largest limit there is. A
    // longer text already in it is cut.
    void SetLimitText(UINT maxChars);
    UINT GetLimitText() const;
    // Selects the characters from start up to end; equal ends place the caret there
    // (EM_SETSEL). The caret is always kept in view (EM_SCROLLCARET).
    void SetSel(int start, int end);
    // The selection, or the caret position as both ends.
    void GetSel(int& start, int& end) const;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    QWidget* CreateWidget(QWidget* parent) override;
};
