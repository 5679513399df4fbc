/*
 * Fills the read-only width and height fields from the main window's paint document, if that
 * document has a picture.
 */
#include "mapper/LumimapPropertiesDlg.h"

#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/ShellFrame.h"

CLumimapPropertiesDlg::CLumimapPropertiesDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

BOOL CLumimapPropertiesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShellFrame* frame = ShellFrame::MainWindow();
    const CCorvane_paintDoc* document = frame ? frame->GetPaintDocument() : nullptr;
    if (document && document->m_pImage) {
        const CSize size = document->m_pImage->GetSize();
        SetDlgItemText(static_cast<int>(kWidthEdit), QString::number(size.cx));
        SetDlgItemText(static_cast<int>(kHeightEdit), QString::number(size.cy));
    }
    // TRUE lets the dialog put the focus on its first control.
    return TRUE;
}
