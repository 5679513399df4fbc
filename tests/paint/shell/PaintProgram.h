#pragma once
// Corvane Paint from InitInstance to ExitInstance, for tests that need the program with its
// main frame, document and view.

#include "paint/shell/Corvane_paintApp.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/MainFrame.h"
#include "paint/shell/WelcomeDlg.h"
#include "lib/palette/RotationTimerBlock.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QStringList>

// The messages that start-up posts to the main window, in order; the welcome is only
// noted, so that no modal dialog waits for a user.
class PostedMessages : public QObject {
public:
    explicit PostedMessages(QWidget* window) { window->installEventFilter(this); }
    QList<QPair<UINT, WPARAM>> seen;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == PostedMessageEvent::EventType()) {
            const auto* message = static_cast<PostedMessageEvent*>(event);
            // The palette timer ticks on its own schedule.
            if (message->message == WM_PALETTE_TICK) return false;
            seen << qMakePair(message->message, message->wParam);
            return message->message == WM_SHOW_WELCOME;
        }
        return false;
    }
};

// The program from InitInstance to ExitInstance.
class Program {
public:
    explicit Program(const QStringList& arguments = {}) {
        app.m_arguments = arguments;
        started = app.InitInstance();
        if (app.m_pMainWnd) {
            PostedMessages messages(app.m_pMainWnd->GetWidget());
            QCoreApplication::processEvents();
            posted = messages.seen;
        }
    }
    ~Program() {
        app.CloseAllDocuments();
        app.ExitInstance();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }
    CCorvane_paintDoc* Document() const {
        return Frame() ? dynamic_cast<CCorvane_paintDoc*>(Frame()->GetActiveDocument()) : nullptr;
    }
    // Ticks only when a test sends them.
    void StopPaletteTimer() {
        timeKillEvent(Frame()->m_nTimerId);
        Frame()->m_nTimerId = 0;
    }
    LOGPALETTE DocumentPalette() const {
        LOGPALETTE palette{};
        Document()->GetDocPalette(&palette);
        return palette;
    }

    CCorvane_paintApp app{kCorvanePaintConstants};
    BOOL started = FALSE;
    QList<QPair<UINT, WPARAM>> posted;
};

