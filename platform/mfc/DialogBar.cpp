#include "platform/mfc/DialogBar.h"

#include "platform/mfc/Button.h"
#include "platform/mfc/ResourceLoader.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/SpinButtonCtrl.h"

namespace {

// The control of a template's class; null for a kind there is none of.
std::unique_ptr<CWnd> MakeControl(const DialogControlTemplate& control) {
    if (control.className.compare(QStringLiteral("msctls_updown32"), Qt::CaseInsensitive) == 0) {
        return std::make_unique<CSpinButtonCtrl>();
    }
    if (control.className.compare(QStringLiteral("button"), Qt::CaseInsensitive) == 0 &&
        (control.style & 0xF) == BS_GROUPBOX) {
        return std::make_unique<CButton>();
    }
    return nullptr;
}

RECT ToPixels(const RECT& dialogUnits) {
    const ScreenMetrics& metrics = ScreenMetrics::Current();
    const POINT topLeft = metrics.DialogUnitsToPixels({dialogUnits.left, dialogUnits.top});
    const POINT bottomRight = metrics.DialogUnitsToPixels({dialogUnits.right, dialogUnits.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace

CDialogBar::~CDialogBar() {
    // The controls go first, while the bar they belong to still exists.
    m_controls.clear();
}

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
    const std::optional<DialogTemplate> dialog = ResourceLoader::LoadDialog(templateId);
    if (!dialog) return FALSE;
    std::vector<std::unique_ptr<CWnd>> controls;
    for (const DialogControlTemplate& control : dialog->controls) {
        controls.push_back(MakeControl(control));
        if (!controls.back()) {
            qWarning("Dialog %u: control %u is of the unknown kind \"%s\"", templateId, control.id,
                     qPrintable(control.className));
            return FALSE;
        }
    }

    m_dwBarStyle = style;
    const RECT size = ToPixels({0, 0, dialog->size.cx, dialog->size.cy});
    if (!CWnd::Create({}, {}, WS_CHILD | WS_VISIBLE, size, parent, id)) return FALSE;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const DialogControlTemplate& control = dialog->controls[i];
        if (!controls[i]->Create(control.className, control.text, control.style, ToPixels(control.rect), this,
                                 control.id)) {
            DestroyWindow();
            return FALSE;
        }
    }
    m_controls = std::move(controls);
    SendMessage(WM_INITDIALOG);
    return TRUE;
}
