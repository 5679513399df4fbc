#pragma once
// The framework's link control, of the dialog templates' class "MfcLink": a button that shows
// its caption as a link, underlined in the link colour, with a pointing hand over it. A click,
// or Space while it has the focus, tells the parent with WM_COMMAND (id, BN_CLICKED) as a push
// button does; what the link opens is the parent's to say.

#include "platform/mfc/Button.h"

class CMFCLinkCtrl : public CButton {
public:
    static constexpr const char* kClassName = "MfcLink";

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};
