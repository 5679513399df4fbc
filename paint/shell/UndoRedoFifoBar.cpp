#include "paint/shell/UndoRedoFifoBar.h"

#include "platform/mfc/SliderCtrl.h"
#include "platform/mfc/WinApp.h"

CUndoRedoFifoBar::CUndoRedoFifoBar() {
    // The frame moves the picture once this handler has returned, in message order.
    MapMessage(WM_HSCROLL, [](WPARAM wParam, LPARAM lParam) {
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_HSCROLL, wParam, lParam);
        return LRESULT{0};
    });
}

CSliderCtrl* CUndoRedoFifoBar::GetTrackBar() const { return dynamic_cast<CSliderCtrl*>(GetDlgItem(kTrackBar)); }
