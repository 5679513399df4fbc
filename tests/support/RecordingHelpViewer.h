#pragma once
// A help viewer that keeps the topics asked for ("file context", "file page") instead of showing them,
// in place of the desktop's for the object's life.

#include "platform/mfc/HtmlHelp.h"

#include <QStringList>

class RecordingHelpViewer : public HelpViewer {
public:
    RecordingHelpViewer() { HelpViewer::Replace(this); }
    ~RecordingHelpViewer() override { HelpViewer::Replace(nullptr); }
    RecordingHelpViewer(const RecordingHelpViewer&) = delete;
    RecordingHelpViewer& operator=(const RecordingHelpViewer&) = delete;

    bool ShowContext(const QString& helpFile, DWORD context) override {
        shown << QStringLiteral("%1 %2").arg(helpFile).arg(context);
        return true;
    }
    bool ShowTopic(const QString& helpFile, const QString& page) override {
        shown << QStringLiteral("%1 %2").arg(helpFile, page);
        return true;
    }

    QStringList shown;
};
