#pragma once
// The real help viewer in place of the current one for the object's life, so that a test
// follows help requests through the installation's machine store to the page shown.

#include "platform/mfc/HelpWindow.h"
#include "platform/mfc/QtHelpViewer.h"

class InstalledHelpViewer : public QtHelpViewer {
public:
    InstalledHelpViewer() { HelpViewer::Replace(this); }
    ~InstalledHelpViewer() override { HelpViewer::Replace(nullptr); }
    InstalledHelpViewer(const InstalledHelpViewer&) = delete;
    InstalledHelpViewer& operator=(const InstalledHelpViewer&) = delete;

    // The file name of the page the collection's window shows; empty while it is not shown.
    QString Shown(const QString& collection) const {
        const HelpWindow* window = Window(collection);
        return window && window->isVisible() ? window->CurrentPage().fileName() : QString();
    }
};
