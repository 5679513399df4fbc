#pragma once
// The help viewer on Qt's help system: one help window per collection file, made at the
// first request and shown again for each later one. A file that cannot be opened is told
// to the user once; the program goes on without help.

#include "platform/mfc/HtmlHelp.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class HelpWindow;
class QUrl;

class QtHelpViewer : public HelpViewer {
public:
    QtHelpViewer();
    ~QtHelpViewer() override;
    QtHelpViewer(const QtHelpViewer&) = delete;
    QtHelpViewer& operator=(const QtHelpViewer&) = delete;

    bool ShowContext(const QString& helpFile, DWORD context) override;
    bool ShowTopic(const QString& helpFile, const QString& page) override;

    // The window of that file, or null while none was shown.
    HelpWindow* Window(const QString& helpFile) const;

private:
    HelpWindow* WindowFor(const QString& helpFile);

    std::map<QString, std::unique_ptr<HelpWindow>> m_windows;
    QSet<QString> m_reported;
    bool m_bClosesWithApplication = false;
    // Ends the connection to the application's end with the viewer.
    QObject m_lifetime;
};
