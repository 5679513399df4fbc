#pragma once
// Message boxes. The programs show them through AfxMessageBox, with the program's title as
// caption and its main window as owner; the boxes themselves are one replaceable service,
// so that tests answer them and read what was said.

#include "platform/mfc/WindowDefs.h"

#include <QString>

class QWidget;

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;

    // Shows the text with the buttons and icon of `type` (MB_*) and returns the button
    // pressed: IDOK, IDYES, IDNO or IDCANCEL.
    virtual int Show(QWidget* owner, const QString& text, const QString& caption, UINT type) = 0;
    // Sounds the beep of a box of that type (MessageBeep); 0xFFFFFFFF is the simple beep.
    // The desktop has one beep for every type.
    virtual void Beep(UINT type);

    // The service in use: Qt's message boxes unless a test replaced it.
    static MessageBoxService& Current();
    // Puts another service in place (not owned); null brings back the real one.
    static void Replace(MessageBoxService* service);
};

class QtMessageBoxService : public MessageBoxService {
public:
    int Show(QWidget* owner, const QString& text, const QString& caption, UINT type) override;
};

// The program's title as caption, its main window (when there is one) as owner.
int AfxMessageBox(const QString& text, UINT type = MB_OK);
// A box with its own caption and owner (null: none).
inline int MessageBoxW(QWidget* owner, const QString& text, const QString& caption, UINT type) {
    return MessageBoxService::Current().Show(owner, text, caption, type);
}

// The beep that tells the user a field needs input; TRUE.
BOOL MessageBeep(UINT type);
