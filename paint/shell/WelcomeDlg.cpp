/*
 * On screens at or above kLargeArrowDpi, replaces the arrow picture with the larger bitmap. If the
 * control or the bitmap is missing, the template's picture stays.
 */
#include "paint/shell/WelcomeDlg.h"

#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/Static.h"

#include <memory>

BOOL CWelcomeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* picture = dynamic_cast<CStatic*>(GetDlgItem(kArrowPicture));
    if (!picture || ScreenMetrics::Current().LogicalDpi() < kLargeArrowDpi) return TRUE;
    auto bitmap = std::make_unique<CBitmap>();
    // The picture shown before goes with the returned pointer.
    if (bitmap->LoadBitmap(kLargeArrowBitmap)) picture->SetBitmap(std::move(bitmap));
    return TRUE;
}
