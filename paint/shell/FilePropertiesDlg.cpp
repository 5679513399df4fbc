/*
 * Runs the image properties dialog: OnInitDialog fills the current-picture group from the active
 * document and the File New group from the shell settings, and each group's Full screen box
 * toggles through OnFullScreenBox with its own flag and edits. Both groups compare sizes against
 * FullScreenSize. OnOK checks every side with ValidSide, resizes the picture only when its size
 * changed, then writes the File New size to the settings and closes.
 */
#include "paint/shell/FilePropertiesDlg.h"

#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/ShellConstants.h"
#include "paint/shell/ShellFrame.h"
#include "paint/shell/ShellSettings.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Registry.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr UINT kSideDigits = 8;

// The active document when it has a picture; null otherwise.
CCorvane_paintDoc* PictureDocument() {
    ShellFrame* frame = ShellFrame::MainWindow();
    CCorvane_paintDoc* document = frame ? frame->GetPaintDocument() : nullptr;
    return document && document->m_pImage ? document : nullptr;
}

}  // namespace

// The flag is passed by reference, so each click flips the member of its own group.
CFilePropertiesDlg::CFilePropertiesDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
    MapCommand(kCurrentFullScreenBox, [this] {
        OnFullScreenBox(m_bCurrentFullScreen, kCurrentFullScreenBox, kCurrentWidthEdit, kCurrentHeightEdit);
    });
    MapCommand(kNewFullScreenBox,
               [this] { OnFullScreenBox(m_bNewFullScreen, kNewFullScreenBox, kNewWidthEdit, kNewHeightEdit); });
}

// Each side is clamped on its own: a screen wider than kMaxNewImageSide keeps its height but gets
// that maximum as its width.
SIZE CFilePropertiesDlg::FullScreenSize() {
    const SIZE screen = ScreenMetrics::Current().ScreenSize();
    return {std::clamp<LONG>(screen.cx, kMinNewImageSide, kMaxNewImageSide),
            std::clamp<LONG>(screen.cy, kMinNewImageSide, kMaxNewImageSide)};
}

// A control that is not an edit is skipped; the box is checked and both edits are locked whenever
// the flag is non-zero.
void CFilePropertiesDlg::ShowSize(BYTE flag, UINT box, UINT widthEdit, UINT heightEdit, SIZE size) {
    CheckDlgButton(static_cast<int>(box), flag ? BST_CHECKED : BST_UNCHECKED);
    for (const auto& [id, side] : {std::pair{widthEdit, size.cx}, std::pair{heightEdit, size.cy}}) {
        auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)));
        if (!edit) continue;
        edit->SetWindowText(QString::number(side));
        edit->SetLimitText(kSideDigits);
        edit->EnableWindow(flag ? FALSE : TRUE);
    }
}

BOOL CFilePropertiesDlg::OnInitDialog() {
    const SIZE full = FullScreenSize();
    CDialog::OnInitDialog();

    if (const CCorvane_paintDoc* document = PictureDocument()) {
        const CSize size = document->m_pImage->GetSize();
        // The picture counts as full screen only when both sides equal the clamped screen size
        // exactly.
        m_bCurrentFullScreen = size.cx == full.cx && size.cy == full.cy ? 1 : 0;
        ShowSize(m_bCurrentFullScreen, kCurrentFullScreenBox, kCurrentWidthEdit, kCurrentHeightEdit, size);
    } else {
        // No picture to resize: its group only shows that.
        for (const UINT id : {kCurrentFullScreenBox, kCurrentWidthEdit, kCurrentHeightEdit}) {
            if (CWnd* item = GetDlgItem(static_cast<int>(id))) item->EnableWindow(FALSE);
        }
    }

    // The setting is an optional value, so a missing one is not equal to 0: only a stored 0 clears
    // the box, and with nothing stored the box starts checked.
    m_bNewFullScreen = ReadShellSetting(L"bFileNewImageIsFullscreen") == DWORD{0} ? 0 : 1;
    SIZE fileNew = full;
    if (!m_bNewFullScreen) {
        // A missing width or height falls back to the full-screen side.
        fileNew.cx = static_cast<LONG>(ReadShellSetting(L"FileNewImageWidth").value_or(static_cast<DWORD>(full.cx)));
        fileNew.cy = static_cast<LONG>(ReadShellSetting(L"FileNewImageHeight").value_or(static_cast<DWORD>(full.cy)));
        // A stored size that equals the full-screen size checks the box again, so the edits open
        // locked.
        if (fileNew.cx == full.cx && fileNew.cy == full.cy) m_bNewFullScreen = 1;
    }
    ShowSize(m_bNewFullScreen, kNewFullScreenBox, kNewWidthEdit, kNewHeightEdit, fileNew);
    return TRUE;
}

// Checking the box overwrites both edits with the full-screen size; clearing it leaves those
// numbers in place and only unlocks the edits.
void CFilePropertiesDlg::OnFullScreenBox(BYTE& flag, UINT box, UINT widthEdit, UINT heightEdit) {
    flag = flag ? 0 : 1;
    CheckDlgButton(static_cast<int>(box), flag ? BST_CHECKED : BST_UNCHECKED);
    CWnd* width = GetDlgItem(static_cast<int>(widthEdit));
    CWnd* height = GetDlgItem(static_cast<int>(heightEdit));
    if (!width || !height) return;
    if (flag) {
        const SIZE full = FullScreenSize();
        width->SetWindowText(QString::number(full.cx));
        height->SetWindowText(QString::number(full.cy));
    }
    width->EnableWindow(flag ? FALSE : TRUE);
    height->EnableWindow(flag ? FALSE : TRUE);
}

// Both range checks run and the warning names the side by the width flag; on a bad side the focus
// moves to that edit while the dialog stays open.
std::optional<LONG> CFilePropertiesDlg::ValidSide(UINT edit, bool width) {
    const auto side = static_cast<LONG>(GetDlgItemInt(static_cast<int>(edit)));
    const char* problem = nullptr;
    if (side < kMinNewImageSide) problem = width ? "Width too small!" : "Height too small!";
    if (side > kMaxNewImageSide) problem = width ? "Width too big!" : "Height too big!";
    if (!problem) return side;
    MessageBox(QString::fromLatin1(problem), QString::fromWCharArray(GetShellConstants().title), MB_ICONWARNING);
    if (CWnd* item = GetDlgItem(static_cast<int>(edit))) item->SetFocus();
    return std::nullopt;
}

void CFilePropertiesDlg::OnOK() {
    for (const UINT id : {kCurrentWidthEdit, kCurrentHeightEdit, kNewWidthEdit, kNewHeightEdit}) {
        if (!GetDlgItem(static_cast<int>(id))) return;
    }
    // Without a picture only the File New size is checked and stored.
    CCorvane_paintDoc* document = PictureDocument();
    std::optional<LONG> width;
    std::optional<LONG> height;
    // Short-circuit order: the height is checked only after a valid width, and the current group
    // before the File New group, so only the first bad field warns and takes the focus.
    if (document && (!(width = ValidSide(kCurrentWidthEdit, true)) || !(height = ValidSide(kCurrentHeightEdit, false)))) {
        return;
    }
    const std::optional<LONG> newWidth = ValidSide(kNewWidthEdit, true);
    if (!newWidth) return;
    const std::optional<LONG> newHeight = ValidSide(kNewHeightEdit, false);
    if (!newHeight) return;

    // Equal sizes skip ResizeImage, so an unchanged picture is neither resized nor marked
    // modified.
    if (document && !(document->m_pImage->GetSize() == CSize(*width, *height))) {
        // A non-zero result is a failure: the dialog stays open with the focus on the width, and
        // the settings are not written.
        if (document->ResizeImage(*width, *height) != 0) {
            MessageBox(QStringLiteral("The picture could not be resized to %1 x %2 pixels.").arg(*width).arg(*height),
                       QString::fromWCharArray(GetShellConstants().title), MB_ICONWARNING);
            if (CWnd* item = GetDlgItem(kCurrentWidthEdit)) item->SetFocus();
            return;
        }
        // Triangle corners and a straight Pen line begun on the old picture are dropped with it.
        if (CCorvane_paintView* view = ShellFrame::MainWindow()->GetPaintView()) view->m_nVertices = 0;
        document->SetModifiedFlag(TRUE);
        document->UpdateAllViews(nullptr);
    }

    const SIZE screen = ScreenMetrics::Current().ScreenSize();
    const bool fullScreen = *newWidth == screen.cx && *newHeight == screen.cy;
    // The batch object lives to the end of the function, so all three writes are made while it
    // exists.
    const RegistryWriteBatch batch;
    WriteShellSetting(L"bFileNewImageIsFullscreen", fullScreen ? 1 : 0);
    WriteShellSetting(L"FileNewImageWidth", static_cast<DWORD>(*newWidth));
    WriteShellSetting(L"FileNewImageHeight", static_cast<DWORD>(*newHeight));
    EndDialog(IDOK);
}
