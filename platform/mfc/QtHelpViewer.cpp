/*
 * Keeps one help window per help file, keyed by absolute path, and opens the file's collection the
 * first time that file is asked for. The two Show methods share WindowFor, which opens or reuses
 * the window, and differ only in how they pick the page. The windows are dropped when the
 * application is about to quit, so they never outlive it.
 */
#include "platform/mfc/QtHelpViewer.h"

#include "platform/mfc/HelpCollection.h"
#include "platform/mfc/HelpWindow.h"
#include "platform/mfc/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QtHelpViewer::QtHelpViewer() = default;

QtHelpViewer::~QtHelpViewer() {
    // Windows that outlive the application have lost their native windows with it and cannot
    // be deleted any more; the application's end normally closed them already.
    if (!QCoreApplication::instance()) {
        for (auto& [file, window] : m_windows) static_cast<void>(window.release());
    }
}

bool QtHelpViewer::ShowContext(const QString& helpFile, DWORD context) {
    HelpWindow* window = WindowFor(helpFile);
    if (!window) return false;
    // The window is found or made first, so a file that cannot be opened returns false and shows
    // nothing.
    window->ShowPage(window->Collection().TopicForContext(context));
    return true;
}

bool QtHelpViewer::ShowTopic(const QString& helpFile, const QString& page) {
    HelpWindow* window = WindowFor(helpFile);
    if (!window) return false;
    const QUrl url = window->Collection().Page(page);
    // A page name the collection does not know falls back to the contents page rather than
    // failing.
    window->ShowPage(url.isValid() ? url : window->Collection().ContentsPage());
    return true;
}

HelpWindow* QtHelpViewer::Window(const QString& helpFile) const {
    // Keyed by absolute path, so "help.qch" and its full path reach the same window.
    const auto found = m_windows.find(QFileInfo(helpFile).absoluteFilePath());
    return found == m_windows.end() ? nullptr : found->second.get();
}

HelpWindow* QtHelpViewer::WindowFor(const QString& helpFile) {
    const QString file = QFileInfo(helpFile).absoluteFilePath();
    if (HelpWindow* window = Window(file)) return window;

    QString error;
    // A failed open is tried again at every request; only the message is limited to once.
    std::unique_ptr<HelpCollection> collection = HelpCollection::Open(file, &error);
    if (!collection) {
        // Once per file and run: the user learns that help is missing, not at every key press.
        if (!m_reported.contains(file)) {
            m_reported.insert(file);
            AfxMessageBox(QStringLiteral("Help cannot be shown: %1 (%2).").arg(QDir::toNativeSeparators(file), error),
                          MB_OK | MB_ICONWARNING);
        }
        return nullptr;
    }
    // The quit connection is made once, and only when an application exists; with m_lifetime as
    // its context, the connection ends with the viewer, so the lambda is not called on a destroyed
    // viewer.
    if (!m_bClosesWithApplication && QCoreApplication::instance()) {
        m_bClosesWithApplication = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &m_lifetime,
                         [this] { m_windows.clear(); });
    }
    // operator[] adds the key, then the new window is stored under it.
    auto& window = m_windows[file];
    window = std::make_unique<HelpWindow>(std::move(collection));
    return window.get();
}
