#pragma once
// Runs a modal dialog while a test acts on it: `whileOpen` runs once the dialog's own loop
// is running; a dialog it leaves open is then cancelled, so that a failing test never hangs.

#include "platform/mfc/Dialog.h"

#include <QDialog>
#include <QTimer>

#include <functional>

inline INT_PTR RunModal(CDialog& dialog, const std::function<void(QDialog*)>& whileOpen) {
    QTimer::singleShot(0, [&dialog, &whileOpen] {
        auto* widget = qobject_cast<QDialog*>(dialog.GetWidget());
        if (!widget) return;
        whileOpen(widget);
        if (dialog.GetWidget() == widget && widget->isVisible()) widget->reject();
    });
    return dialog.DoModal();
}
