#pragma once
// A drop-down list: texts with a number kept for each. A choice by the user tells the parent
// with WM_COMMAND and CBN_SELCHANGE; changes made by the program tell nobody.

#include "platform/mfc/Wnd.h"

#include <cstdint>

inline constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
public:
    // Only drop-down lists are made.
    static bool IsKnownKind(DWORD style) { return (style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST; }

    // The index of the new item, which goes last.
    int AddString(const QString& text);
    void ResetContent();
    int GetCount() const;
    // The selected index, or CB_ERR when none is.
    int GetCurSel() const;
    // CB_ERR when the index is outside the list (the selection is then cleared).
    int SetCurSel(int index);
    // CB_ERR for an index outside the list.
    std::intptr_t GetItemData(int index) const;
    int SetItemData(int index, std::intptr_t data);
    // The width, in pixels, at which the closed list shows each of its items whole.
    int GetIdealWidth() const;

protected:
    // Its height is that of the closed list; the template's height includes the open one.
    int OnCreate(CREATESTRUCT* cs) override;
    QWidget* CreateWidget(QWidget* parent) override;
};
