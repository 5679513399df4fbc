#pragma once
// Lumimap's background colour dialog: the shell's without the File New box, since every
// colour chosen with OK becomes the one that pictures opened later start with.

#include "paint/shell/BackgroundColorDlg.h"

class CLumimapBackgroundColorDlg : public CBackgroundColorDlg {
public:
    using CBackgroundColorDlg::CBackgroundColorDlg;

protected:
    // Stores the colour as background_color (red in the lowest byte, then green and blue).
    void OnOK() override;
};
