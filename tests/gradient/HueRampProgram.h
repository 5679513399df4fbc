#pragma once
// hue_ramp from InitInstance to ExitInstance, for tests that need the program with its main
// frame, document, view and channel dialogs.

#include "gradient/Hue_rampApp.h"
#include "gradient/Hue_rampDoc.h"
#include "gradient/Hue_rampView.h"
#include "gradient/MainFrame.h"

#include <QCoreApplication>
#include <QStringList>

class Program {
public:
    explicit Program(const QStringList& arguments = {}) {
        app.m_arguments = arguments;
        started = app.InitInstance();
        QCoreApplication::processEvents();
    }
    ~Program() {
        app.CloseAllDocuments();
        app.ExitInstance();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }
    CHue_rampDoc* Document() const { return Frame() ? Frame()->GetGradientDocument() : nullptr; }
    CHue_rampView* View() const { return Frame() ? Frame()->GetGradientView() : nullptr; }
    // The model's colour at a position, as sampling takes it.
    PALETTEENTRY ColourAt(double x) const {
        PALETTEENTRY colour{};
        Document()->ColorAt(x, &colour);
        return colour;
    }
    int ViewWidth() const {
        RECT client{};
        View()->GetClientRect(&client);
        return client.right - client.left;
    }

    CHue_rampApp app;
    BOOL started = FALSE;
};
