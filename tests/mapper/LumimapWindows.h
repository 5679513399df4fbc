#pragma once
// Lumimap's view and full-screen window under a stand-in main frame that keeps the view mode
// and answers as the shell's frame, with the document's picture made by the test.

#include "lib/image/Dib8Bit.h"
#include "lib/image/PaletteHelpers.h"
#include "mapper/LumimapDoc.h"
#include "mapper/LumimapView.h"
#include "mapper/ViewModeSource.h"
#include "paint/shell/ShellFrame.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/SingleDocTemplate.h"
#include "platform/mfc/WinApp.h"

#include "tests/support/TempEnvironment.h"

#include <QCoreApplication>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ViewModeFrame : public CFrameWnd, public ViewModeSource, public ShellFrame {
public:
    int GetViewMode() const override { return viewMode; }
    CCorvane_paintDoc* GetPaintDocument() const override {
        return dynamic_cast<CCorvane_paintDoc*>(GetActiveDocument());
    }
    CCorvane_paintView* GetPaintView() const override { return nullptr; }
    void SetRibbonPalette(const LOGPALETTE* /*palette*/) override {}
    void SetImportPalette(bool /*on*/) override {}
    void HaltPaletteRotation() override {}
    void RebuildFillPatterns() override {}
    void KeepOnDesktop() override {}
    int PushUndoSnapshot() override { return 0; }
    void RedrawViewErase() override {
        if (CView* view = GetActiveView()) view->InvalidateRect(nullptr, TRUE);
    }

    int viewMode = kViewModeFitToWidth;
};

// The application with one document in the stand-in frame, on fixed screen measures: a
// 1920 x 1080 virtual screen, 17-pixel scroll bars.
class LumimapWindows {
public:
    LumimapWindows() {
        metrics.monitors = {{0, 0, 800, 600}};
        ScreenMetrics::Replace(&metrics);
        app.emplace(QStringLiteral("Lumimap"));
        app->AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CLumimapDoc), RUNTIME_CLASS(ViewModeFrame),
                                                   RUNTIME_CLASS(CLumimapView)));
        app->GetDocTemplate()->OpenDocumentFile(nullptr);
        Frame()->ShowWindow(SW_SHOW);
    }
    ~LumimapWindows() {
        app.reset();
        ScreenMetrics::Replace(nullptr);
    }
    LumimapWindows(const LumimapWindows&) = delete;
    LumimapWindows& operator=(const LumimapWindows&) = delete;

    ViewModeFrame* Frame() const { return dynamic_cast<ViewModeFrame*>(app->GetDocTemplate()->GetFrame()); }
    CLumimapDoc* Document() const { return dynamic_cast<CLumimapDoc*>(app->GetDocTemplate()->GetDocument()); }
    CLumimapView* View() const { return dynamic_cast<CLumimapView*>(Frame()->GetActiveView()); }

    // The picture of that size through the grey ramp, index (x, y) from the top-left corner;
    // null drops the picture.
    void SetPicture(const QSize& size, const std::function<BYTE(int, int)>& index) {
        if (size.isEmpty()) {
            Document()->m_pImage.reset();
        } else {
            auto image = std::make_unique<CDib8Bit>();
            const LOGPALETTE grey = GreyRampPalette();
            image->CreateDib(size.width(), size.height(), 5906, 5906, &grey);
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    *image->GetPixelAddress(x, size.height() - 1 - y) = index(x, y);
                }
            }
            Document()->m_pImage = std::move(image);
            Document()->SetDocPalette(&grey);
        }
        Document()->UpdateAllViews(nullptr);
    }

    // Resizes the frame so that the view's window, bars included, has that size.
    void SetViewWindowSize(const QSize& size) {
        QWidget* frame = Frame()->GetWidget();
        QWidget* view = View()->GetWidget();
        for (int attempt = 0; attempt < 3 && view->size() != size; ++attempt) {
            frame->resize(frame->size() + size - view->size());
            QCoreApplication::processEvents();
        }
    }

    TempEnvironment env;
    FixedScreenMetrics metrics;
    std::optional<CWinApp> app;
};
