/*
 * Turns a dialog template's control list into platform control objects and windows in two passes.
 * Make picks a class for each entry by its class name and style. Create then makes each window in
 * template order under the parent, filling combo boxes with the template's items. Update enables
 * controls from a command target's handlers, and ToPixels converts dialog units through the
 * current screen metrics.
 */
#include "platform/mfc/DialogControls.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/MFCLinkCtrl.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/SliderCtrl.h"
#include "platform/mfc/SpinButtonCtrl.h"
#include "platform/mfc/Static.h"

namespace {

// Class names compare without regard to case, so "Button" and "BUTTON" pick the same class.
bool IsClass(const DialogControlTemplate& control, const char* name) {
    return control.className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The control of a template's class; null for a kind there is none of.
std::unique_ptr<CWnd> MakeControl(const DialogControlTemplate& control) {
    if (IsClass(control, "msctls_updown32")) return std::make_unique<CSpinButtonCtrl>();
    if (IsClass(control, "scrollbar")) return std::make_unique<CScrollBar>();
    if (IsClass(control, "edit")) return std::make_unique<CEdit>();
    // Combo boxes, buttons and statics are taken only for styles their class reports as known; any
    // other style falls through to null.
    if (IsClass(control, "combobox") && CComboBox::IsKnownKind(control.style)) return std::make_unique<CComboBox>();
    if (IsClass(control, "msctls_trackbar32")) return std::make_unique<CSliderCtrl>();
    if (IsClass(control, "button") && CButton::IsKnownKind(control.style)) return std::make_unique<CButton>();
    if (IsClass(control, CMFCLinkCtrl::kClassName)) return std::make_unique<CMFCLinkCtrl>();
    if (IsClass(control, "static") && CStatic::IsKnownKind(control.style)) return std::make_unique<CStatic>();
    return nullptr;
}

}  // namespace

DialogControls::~DialogControls() {
    // The controls go first, while the window they belong to still exists.
    m_controls.clear();
}

bool DialogControls::Make(const DialogTemplate& dialog) {
    // The objects are built in a local vector, so a failure leaves the controls made before
    // untouched.
    std::vector<std::unique_ptr<CWnd>> controls;
    for (const DialogControlTemplate& control : dialog.controls) {
        controls.push_back(MakeControl(control));
        if (!controls.back()) {
            qWarning("Dialog %u: control %u is of the unknown kind \"%s\" (style 0x%x)", dialog.id, control.id,
                     qPrintable(control.className), control.style);
            return false;
        }
    }
    m_controls = std::move(controls);
    return true;
}

bool DialogControls::Create(CWnd* parent, const DialogTemplate& dialog) {
    // Each object is paired with the template entry at the same index, so a template whose control
    // count differs from the one Make used is refused.
    if (m_controls.size() != dialog.controls.size()) return false;
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const DialogControlTemplate& control = dialog.controls[i];
        if (!m_controls[i]->Create(control.className, control.text, control.style, ToPixels(control.rect), parent,
                                   control.id)) {
            // Windows created before the failure stay; both callers then destroy the parent
            // window.
            return false;
        }
        if (auto* list = dynamic_cast<CComboBox*>(m_controls[i].get())) {
            for (const QString& text : control.items) list->AddString(text);
        }
    }
    return true;
}

void DialogControls::Update(CCmdTarget* target) {
    for (const std::unique_ptr<CWnd>& control : m_controls) {
        CCmdUI ui(control->GetDlgCtrlID());
        // Only controls whose command the target handles change state; the rest keep theirs.
        if (target->OnCmdMsg(control->GetDlgCtrlID(), &ui)) control->EnableWindow(ui.IsEnabled() ? TRUE : FALSE);
    }
}

RECT DialogControls::ToPixels(const RECT& dialogUnits) {
    const ScreenMetrics& metrics = ScreenMetrics::Current();
    const POINT topLeft = metrics.DialogUnitsToPixels({dialogUnits.left, dialogUnits.top});
    const POINT bottomRight = metrics.DialogUnitsToPixels({dialogUnits.right, dialogUnits.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}
