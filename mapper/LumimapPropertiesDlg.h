#pragma once
// Lumimap's image properties: the picture's width and height, to read only. Lumimap never
// resizes a picture, nor makes a new one.

#include "platform/mfc/Dialog.h"

class CLumimapPropertiesDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 138;
    static constexpr UINT kWidthEdit = 1015;
    static constexpr UINT kHeightEdit = 1016;

    explicit CLumimapPropertiesDlg(CWnd* parent = nullptr);

protected:
    // The size of the active document's picture; both fields empty without one.
    BOOL OnInitDialog() override;
};
