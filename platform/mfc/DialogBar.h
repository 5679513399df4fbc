#pragma once
// A control bar laid out from a dialog template: its size and its child controls come
// from the program's dialog table, in dialog units. Controls are found by their ids and
// report to the bar, which passes on to its owner what it does not handle itself.

#include "platform/mfc/ControlBar.h"
#include "platform/mfc/DialogControls.h"

class CDialogBar : public CControlBar {
public:
    // Creates the bar and its controls, then sends it WM_INITDIALOG; FALSE when the template
    // is missing or has a control of a kind there is none of.
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    // Enables or disables each control for which the target has an update handler or a command,
    // as the idle update does.
    void UpdateDialogControls(CCmdTarget* target);
    // The idle update: the same for the bar's frame.
    void OnUpdateCmdUI(CFrameWnd* target) override;

private:
    using CWnd::Create;
    DialogControls m_controls;
};
