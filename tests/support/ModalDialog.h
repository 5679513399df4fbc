#pragma once
// Runs a modal dialog while a test acts on it: `whileOpen` runs once the dialog's own loop
// is running; a dialog it leaves open is then cancelled, so that a failing test never hangs.

#include "platform/mfc/Dialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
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

// Runs `open`, which shows a modal window of its own making (a command's dialog), and
// `whileOpen` on that window once it is up; a window it leaves open is then cancelled, so
// that a failing check never leaves `open` waiting. False when no modal window came up.
inline bool WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& whileOpen) {
    bool came = false;
    QTimer act;
    act.setSingleShot(true);
    QObject::connect(&act, &QTimer::timeout, [&act, &came, &whileOpen] {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal) {
            if (!came) act.start(0);
            return;
        }
        came = true;
        whileOpen(modal);
        if (!modal || !modal->isVisible()) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal.data())) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    act.start(0);
    open();
    return came;
}
