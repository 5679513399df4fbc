#pragma once
// A toolbar: a row of picture buttons, each carrying a command id, docked in a frame's rows.
// Its buttons and their size come from the program's toolbar table, the pictures from one
// strip per toolbar; tooltips and status-bar prompts from the string table ("prompt\ntip").
// Clicks send the command to the frame; idle updates enable and check the buttons.

#include "platform/mfc/ControlBar.h"

#include <QPointer>

#include <vector>

class QToolButton;

class CToolBar : public CControlBar {
public:
    // The bar, empty until LoadToolBar; FALSE when it cannot be made.
    BOOL CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, const RECT& borders, UINT id);
    // FALSE when the toolbar or its picture strip is missing or too short.
    BOOL LoadToolBar(UINT resourceId);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // 0 for a separator; ID_SEPARATOR has no handler.
    UINT GetItemID(int index) const;
    // The button of the command; null when there is none.
    QToolButton* GetButton(UINT id) const;
    void OnUpdateCmdUI(CFrameWnd* target) override;

private:
    using CWnd::Create;

    struct Button {
        UINT id;
        QPointer<QToolButton> button;
    };
    std::vector<Button> m_buttons;
};
