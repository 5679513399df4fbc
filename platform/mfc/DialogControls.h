#pragma once
// The controls of a dialog template: an object of the platform's class for each, made by
// its class name and laid out in dialog units through the screen's measures. They live as
// long as the window they belong to.

#include "platform/mfc/ResourceLoader.h"
#include "platform/mfc/Wnd.h"

#include <memory>
#include <vector>

class DialogControls {
public:
    DialogControls() = default;
    ~DialogControls();
    DialogControls(const DialogControls&) = delete;
    DialogControls& operator=(const DialogControls&) = delete;

    // An object for every control of the template; false, with a warning that names the
    // control, when one is of a kind there is none of.
    bool Make(const DialogTemplate& dialog);
    // Creates the windows of the controls made, in the template's order; false when one fails.
    bool Create(CWnd* parent, const DialogTemplate& dialog);
    void Clear() { m_controls.clear(); }
    // Enables or disables each control for which the target has an update handler or a command.
    void Update(CCmdTarget* target);

    // A rectangle in dialog units in pixels.
    static RECT ToPixels(const RECT& dialogUnits);

private:
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
