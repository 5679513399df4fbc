#pragma once
// The undo bar: Undo and Redo buttons, a text "n of m" and a track bar with one position per
// stored state of the picture. It holds no state: the main frame refreshes it from the
// document's undo ring and moves the picture when the track bar moves.

#include "platform/mfc/DialogBar.h"

class CSliderCtrl;

class CUndoRedoFifoBar : public CDialogBar {
public:
    static constexpr UINT kTemplateId = 221;
    static constexpr UINT kPositionText = 1010;
    static constexpr UINT kTrackBar = 1008;

    CUndoRedoFifoBar();

    CSliderCtrl* GetTrackBar() const;
};
