/*
 * Builds a control bar from a dialog template in the same order a dialog uses. It makes the
 * control objects first, then the child window sized in dialog units, then the control windows,
 * then sends WM_INITDIALOG. The idle update enables its controls from the frame's command
 * handlers.
 */
#include "platform/mfc/DialogBar.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/FrameWnd.h"

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
    const std::optional<DialogTemplate> dialog = ResourceLoader::LoadDialog(templateId);
    if (!dialog || !m_controls.Make(*dialog)) return FALSE;

    m_dwBarStyle = style;
    const RECT size = DialogControls::ToPixels({0, 0, dialog->size.cx, dialog->size.cy});
    if (!CWnd::Create({}, {}, WS_CHILD | WS_VISIBLE, size, parent, id)) return FALSE;
    // Like a dialog, the bar is filled with the window colour under its controls whenever it is drawn.
    GetWidget()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    GetWidget()->setAutoFillBackground(true);
    // When a control fails, the bar window is destroyed, so no half-built bar is left.
    if (!m_controls.Create(this, *dialog)) {
        DestroyWindow();
        return FALSE;
    }
    SendMessage(WM_INITDIALOG);
    return TRUE;
}

void CDialogBar::UpdateDialogControls(CCmdTarget* target) { m_controls.Update(target); }

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target) {
    if (target) UpdateDialogControls(target);
}
