#pragma once
// Lumimap from InitInstance to ExitInstance, for tests that need the program with its main
// frame, document and view. The palette ticks only when a test sends them.

#include "mapper/LumimapApp.h"
#include "mapper/LumimapDoc.h"
#include "mapper/LumimapFrame.h"
#include "platform/win/MultimediaTimer.h"

#include <QCoreApplication>
#include <QStringList>

#include <filesystem>

class LumimapProgram {
public:
    explicit LumimapProgram(const QStringList& arguments = {}) {
        app.m_arguments = arguments;
        started = app.InitInstance();
        QCoreApplication::processEvents();
        if (CLumimapFrame* frame = Frame()) {
            timeKillEvent(frame->m_nTimerId);
            frame->m_nTimerId = 0;
        }
    }
    ~LumimapProgram() {
        app.CloseAllDocuments();
        app.ExitInstance();
    }
    LumimapProgram(const LumimapProgram&) = delete;
    LumimapProgram& operator=(const LumimapProgram&) = delete;

    CLumimapFrame* Frame() const { return dynamic_cast<CLumimapFrame*>(app.m_pMainWnd); }
    CLumimapDoc* Document() const {
        return Frame() ? dynamic_cast<CLumimapDoc*>(Frame()->GetActiveDocument()) : nullptr;
    }
    std::filesystem::path Recent(int index) const { return app.GetRecentFileList()->GetAt(index); }
    LOGPALETTE DocumentPalette() const {
        LOGPALETTE palette{};
        Document()->GetDocPalette(&palette);
        return palette;
    }

    CLumimapApp app;
    BOOL started = FALSE;
};
