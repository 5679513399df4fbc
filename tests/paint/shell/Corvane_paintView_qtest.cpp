// The paint view with a stand-in main frame: stamps placed and pasted, Pen strokes, the undo
// steps they ask for, the status panes and one-finger pans.
#include "paint/shell/Corvane_paintView.h"

#include "lib/core/IntegerTables.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/PaintToolAccess.h"
#include "paint/shell/ToolCursors.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/SquiggleDib.h"
#include "paint/tools/TriangleFillDib.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ScrollView.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/WinApp.h"

#include "tests/support/SendMouse.h"
#include "tests/support/TempEnvironment.h"

#include <QBackingStore>
#include <QPointingDevice>
#include <QTest>

#include <array>
#include <memory>
#include <optional>

namespace {

// The picture's size in pixels. Init gives it to the fixed screen metrics and checks that the new
// document's image has that size. The tests map window row y to image row kHeight - 1 - y, so
// window row 20 is image row 139.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// Every tool except Pen, Bucket and Triangle counts as a stamp tool here, so the default TOOL_NOVA
// places the test's stamp without further setup.
bool IsStampTool(ToolType tool) { return tool != TOOL_PEN && tool != TOOL_BUCKET && tool != TOOL_TRIANGLE; }

// The main frame as the view sees it: tools, stamps and undo snapshots under the test's control.
class FakeFrame : public CFrameWnd, public PaintToolAccess {
public:
    ToolType GetToolType() const override { return tool; }
    // Returns null while Pen, Bucket or Triangle is chosen, so the view sees no current stamp for
    // those tools even when one is set.
    CNovaDib* GetCurrentStamp() const override { return IsStampTool(tool) ? stamp.get() : nullptr; }
    CNova* GetToolWindow(ToolType /*tool*/) const override { return nullptr; }
    // Pen gets the pen stamp, stamp tools share the one stamp, and Bucket and Triangle both get
    // the fill pattern. GetToolWindow and GetToolScratchDib ignore which tool is asked for.
    CNovaDib* GetToolDib(ToolType which) const override {
        if (which == TOOL_PEN) return pen.get();
        return IsStampTool(which) ? stamp.get() : fill.get();
    }
    // The only scratch image is the fill work image, made from the pattern by CreateCompatible in
    // the fill test. It stays null elsewhere.
    CDib* GetToolScratchDib(ToolType /*tool*/) override { return fillWork.get(); }
    void GetPenBrushDibs(CNovaDib** brush, CDib8Bit** work) const override {
        *brush = nullptr;
        *work = nullptr;
    }
    // As the real frame: the picture becomes the ring's newest state.
    int PushUndoSnapshot() override {
        // The count rises before the document takes its snapshot. Tests compare it with 0 or 1 to
        // check that the view asks for exactly one undo step per change and none when nothing was
        // drawn.
        ++pushes;
        // The cast relies on init's template making the active document a CCorvane_paintDoc.
        return dynamic_cast<CCorvane_paintDoc*>(GetActiveDocument())->PushUndoSnapshot();
    }
    // Redraw requests do nothing; the repaint test drives painting itself through Invalidate and
    // UpdateWindow.
    void RedrawView() override {}
    // A nonzero rotation step makes the view leave the colour panes at "?" while x, y and the
    // index still show, as the "rotating" row expects.
    int GetRotationStep() const override { return rotation; }
    QString GetPaneText(int pane) const override { return panes[static_cast<std::size_t>(pane)]; }
    // The view writes the status panes here by index, and Panes() reads all kStatusPaneCount of
    // them back in order.
    void SetPaneText(int pane, const QString& text) override { panes[static_cast<std::size_t>(pane)] = text; }

    ToolType tool = TOOL_NOVA;
    // Tests replace this pointer to stand for a rebuilt stamp. The replacement destroys the old
    // stamp, so the view must ask for the stamp again rather than keep the old one.
    std::unique_ptr<CNovaDib> stamp;
    std::unique_ptr<CSquiggleDib> pen;
    // The Bucket's or Triangle's pattern and its work image.
    std::unique_ptr<CBucketFillDib> fill;
    std::unique_ptr<CDib> fillWork;
    // Counts undo requests since init created this frame; a fresh frame per test starts it at 0.
    int pushes = 0;
    int rotation = 0;
    std::array<QString, kStatusPaneCount> panes;
};

// Builds a size x size Nova stamp whose centre pixel is at (size - 1) / 2. That gives (10, 10) for
// 21 and (15, 15) for 31, which is where the tests read it.
std::unique_ptr<CNovaDib> NovaStamp(int size) {
    auto stamp = std::make_unique<CNovaDib>(256);
    stamp->BuildStamp(size, 1, 1, 1, 1);
    return stamp;
}

}  // namespace

class PaintViewTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets its own temporary environment, integer tables, screen metrics and
    // application. The fixed screen size is installed before the document is opened, and the new
    // picture is then checked to have that size.
    void init() {
        m_env.emplace();
        QVERIFY(BuildIntegerTables() == 0);
        m_screen.screenSize = {kWidth, kHeight};
        ScreenMetrics::Replace(&m_screen);
        m_app.emplace(QStringLiteral("Corvane Paint"));
        m_app->AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CCorvane_paintDoc), RUNTIME_CLASS(FakeFrame),
                                                     RUNTIME_CLASS(CCorvane_paintView)));
        // Opening with a null path creates a new document together with a FakeFrame and the view
        // from the template; a null result fails the test.
        QVERIFY(m_app->GetDocTemplate()->OpenDocumentFile(nullptr));
        Frame()->ShowWindow(SW_SHOW);
        QCOMPARE(Image().GetSize(), CSize(kWidth, kHeight));
    }
    void cleanup() {
        // Capture is released before the application, with its frame and view, is destroyed, so no
        // window is left holding the mouse. Metrics and tables go after everything that used them.
        CWnd::ReleaseCapture();
        m_app.reset();
        ScreenMetrics::Replace(nullptr);
        FreeIntegerTables();
        m_env.reset();
    }

    // The stamp is pressed at (30, 30) but pasted at the release point (100, 80), which shows that
    // the press point plays no part in the placement.
    void aDraggedStampIsPastedCentredWhereItIsReleased() {
        Frame()->stamp = NovaStamp(21);
        const CNovaDib& stamp = *Frame()->stamp;
        SendMouse(View(), QEvent::MouseButtonPress, {30, 30});
        SendMouse(View(), QEvent::MouseMove, {60, 50});
        // Only the outline follows the pointer: the picture is untouched until the release.
        QCOMPARE(PixelSum(), 0);
        SendMouse(View(), QEvent::MouseMove, {100, 80});
        SendMouse(View(), QEvent::MouseButtonRelease, {100, 80}, Qt::NoButton);

        // Image row 0 is the bottom: the stamp's centre pixel lands on window point (100, 80).
        const int left = 100 - 10;
        // Worked: the stamp's half-width is 10, so left is 90. Window row 80 + 10 maps to image
        // row 159 - 90 = 69, the stamp's row 0.
        const int bottom = kHeight - 1 - (80 + 10);
        for (int y = 0; y < 21; ++y) {
            for (int x = 0; x < 21; ++x) {
                const BYTE value = *stamp.GetPixelAddress(x, y);
                // Only the stamp's opaque pixels are compared; its transparent ones leave the
                // blank picture's 0 beneath them.
                if (value != stamp.TransparentValue()) QCOMPARE(*Image().GetPixelAddress(left + x, bottom + y), value);
            }
        }
        QVERIFY(PixelSum() > 0);
        QVERIFY(Document()->IsModified());
        // The whole press-move-release gesture is one undo step.
        QCOMPARE(Frame()->pushes, 1);
    }

    // The picture is 240 x 160 in a larger window: a stamp released beyond it changes nothing.
    void aStampThatDrawsNothingAddsNoUndoStep() {
        Frame()->stamp = NovaStamp(21);
        // Both points lie beyond the picture's 239 x 159 corner by more than the stamp's
        // half-width of 10 (400 - 10 = 390), so no stamp pixel can land on it.
        Drag(View(), {400, 300}, {{420, 320}});
        QCOMPARE(PixelSum(), 0);
        QVERIFY(!Document()->IsModified());
        QCOMPARE(Frame()->pushes, 0);
    }

    // Pixels of a stamp that no build drew are never pasted, whatever they hold.
    void aStampWhoseBuildFailedIsNotPasted() {
        Frame()->stamp = std::make_unique<CNovaDib>(256);
        QCOMPARE(Frame()->stamp->CreateBlank(21, 21, nullptr), 0);
        const BYTE index = 5;
        // The stamp holds index 5 everywhere, which would be visible if pasted. It was only
        // filled, not built, so IsBuilt stays false.
        Frame()->stamp->FillRectangle(0, 0, 21, 21, &index);
        QVERIFY(!Frame()->stamp->IsBuilt());
        Drag(View(), {50, 50}, {{60, 60}});
        QCOMPARE(PixelSum(), 0);
        QCOMPARE(Frame()->pushes, 0);
    }

    // The settings window rebuilds its stamp while one is being placed: the old one is gone
    // (the sanitizer sees any use of it) and the placement ends without pasting.
    void aStampRebuiltWhilePlacedIsNotUsed() {
        Frame()->stamp = NovaStamp(21);
        SendMouse(View(), QEvent::MouseButtonPress, {50, 50});
        // Replacing the unique_ptr here destroys the 21-pixel stamp mid-placement. The move, the
        // repaint and the release are the points where a kept pointer to it would be used.
        Frame()->stamp = NovaStamp(31);
        SendMouse(View(), QEvent::MouseMove, {70, 60});
        View()->repaint();
        SendMouse(View(), QEvent::MouseButtonRelease, {70, 60}, Qt::NoButton);
        QCOMPARE(PixelSum(), 0);
        QCOMPARE(Frame()->pushes, 0);

        // The next press places the new stamp.
        Drag(View(), {70, 60}, {{70, 60}});
        // The 31-pixel stamp's centre (15, 15) must land on window (70, 60), which is image row
        // 99.
        QCOMPARE(*Image().GetPixelAddress(70, kHeight - 1 - 60), *Frame()->stamp->GetPixelAddress(15, 15));
        QCOMPARE(Frame()->pushes, 1);
    }

    // Phase, forward, solidColor and eraser go to BuildPenStamp. First is the index expected at x
    // = 10, and step is the change per pixel to the right.
    void aPenStrokeWalksThroughThePalette_data() {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("solidColor");
        QTest::addColumn<int>("eraser");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("step");
        QTest::newRow("forward across 255") << 250 << 1 << 0 << 0 << 250 << 1;
        // Backward from phase 1, the first pixel takes the index below 1, which wraps to 255, not
        // 0.
        QTest::newRow("backward from phase 1") << 1 << 0 << 0 << 0 << 255 << -1;
        QTest::newRow("backward from phase 10") << 10 << 0 << 0 << 0 << 9 << -1;
        QTest::newRow("solid colour") << 7 << 1 << 1 << 0 << 7 << 0;
        QTest::newRow("eraser") << 7 << 1 << 0 << 1 << 0 << 0;
    }
    void aPenStrokeWalksThroughThePalette() {
        QFETCH(int, phase);
        QFETCH(int, forward);
        QFETCH(int, solidColor);
        QFETCH(int, eraser);
        QFETCH(int, first);
        QFETCH(int, step);
        // The eraser shows on a picture that is not blank.
        const BYTE ground = 77;
        // Index 77 fills the picture so that the eraser's 0 shows; on a blank picture it would
        // look like no change.
        Image().FillRectangle(0, 0, kWidth, kHeight, &ground);
        Frame()->tool = TOOL_PEN;
        Frame()->pen = std::make_unique<CSquiggleDib>(256, 96);
        QCOMPARE(Frame()->pen->BuildPenStamp(64, phase, forward, 1, 1, 0, solidColor, eraser), 0);

        // Along window row 20, from x = 10 to 40 in three segments.
        Drag(View(), {10, 20}, {{20, 20}, {32, 20}, {40, 20}});
        const int row = kHeight - 1 - 20;
        int expected = first;
        // Worked for phase 250 forward: x = 10 to 15 hold 250 to 255, then x = 16 holds 1, because
        // the walk skips index 0. With step 0 the value stays at first, and the step != 0 guard
        // keeps the eraser's 0 from becoming 255.
        for (int x = 10; x <= 40; ++x) {
            QCOMPARE(int(*Image().GetPixelAddress(x, row)), expected);
            expected += step;
            if (expected > 255) expected = 1;
            if (expected < 1 && step != 0) expected = 255;
        }
        // x = 41, one past the stroke's end, keeps the ground. The stroke therefore covers x = 10
        // to 40 inclusive and no further.
        QCOMPARE(int(*Image().GetPixelAddress(41, row)), int(ground));
        QVERIFY(Document()->IsModified());
        QCOMPARE(Frame()->pushes, 1);
    }

    void thePanesShowThePixelUnderThePointer_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QStringList>("texts");
        // The texts shown when the pointer is over no picture pixel.
        const QStringList unknown{"x = ?", "y = ?", "palette index( PI ) = ?", "red = ?", "green = ?", "blue = ?"};
        // Worked: window (0, 159) is image (0, 0), which is set to 9. Palette entry 9 gives red
        // 90, green 45 and blue 200. Window (0, 0) is image row 159, still index 0.
        QTest::newRow("bottom left") << QPoint(0, kHeight - 1) << 0
                                     << QStringList{"x = 0", "y = 0", "palette index( PI ) = 9", "red = 90",
                                                    "green = 45", "blue = 200"};
        QTest::newRow("top left") << QPoint(0, 0) << 0
                                  << QStringList{"x = 0", "y = 159", "palette index( PI ) = 0", "red = 0",
                                                 "green = 0", "blue = 200"};
        QTest::newRow("rotating") << QPoint(0, kHeight - 1) << 1
                                  << QStringList{"x = 0", "y = 0", "palette index( PI ) = 9", "red = ?", "green = ?",
                                                 "blue = ?"};
        // x = kWidth is one past the picture's last column.
        QTest::newRow("beside the picture") << QPoint(kWidth, 10) << 0 << unknown;
    }
    void thePanesShowThePixelUnderThePointer() {
        QFETCH(QPoint, pointer);
        QFETCH(int, rotation);
        QFETCH(QStringList, texts);
        LOGPALETTE palette{0x300, 256, {}};
        // Entry i is red i * 10 and green i * 5, each cut to a byte, and blue 200, so entry 9
        // reads as 90, 45, 200.
        for (int i = 0; i < 256; ++i) palette.palPalEntry[i] = {BYTE(i * 10), BYTE(i * 5), 200, 0};
        QVERIFY(Document()->SetDocPalette(&palette));
        *Image().GetPixelAddress(0, 0) = 9;
        Frame()->rotation = rotation;
        // A move with no button pressed only updates the panes; nothing is drawn.
        SendMouse(View(), QEvent::MouseMove, pointer, Qt::NoButton);
        QCOMPARE(Panes(), texts);

        // Leaving the window forgets the pixel.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(View(), &leave);
        QCOMPARE(Panes().front(), QStringLiteral("x = ?"));
        QCOMPARE(Panes().back(), QStringLiteral("blue = ?"));
    }

    // A one-finger pan places and pastes a stamp as a drag does; a press meanwhile is ignored.
    void aOneFingerPanPastesAStamp() {
        Frame()->stamp = NovaStamp(21);
        const CNovaDib& stamp = *Frame()->stamp;
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        // The touch point's press at (30, 30) and move to (60, 40) stand in for a mouse drag; the
        // release at (60, 40) decides the placement.
        QTest::touchEvent(View(), device.get()).press(0, {30, 30});
        QTest::touchEvent(View(), device.get()).move(0, {60, 40});
        // A mouse press during the pan must not take capture or start a second placement.
        SendMouse(View(), QEvent::MouseButtonPress, {5, 5});
        QVERIFY(!CWnd::GetCapture());
        QTest::touchEvent(View(), device.get()).release(0, {60, 40});
        // The 21-pixel stamp's centre (10, 10) lands at window (60, 40), which is image row 119.
        QCOMPARE(*Image().GetPixelAddress(60, kHeight - 1 - 40), *stamp.GetPixelAddress(10, 10));
        QCOMPARE(Frame()->pushes, 1);
    }

    // The first edge needs 9 device pixels in one direction; a new picture drops the corners.
    void aTriangleEdgeIsKeptOnlyWhenLongEnough() {
        Frame()->tool = TOOL_TRIANGLE;
        auto& view = *dynamic_cast<CCorvane_paintView*>(Frame()->GetActiveView());
        const struct {
            QPoint end;
            unsigned vertices;
        } cases[] = {{{58, 58}, 0}, {{59, 50}, 2}, {{50, 59}, 2}, {{500, 50}, 2}};
        for (const auto& [end, vertices] : cases) {
            // The corner count is reset before each case so that one case's kept edge does not
            // carry into the next.
            view.m_nVertices = 0;
            Drag(View(), {50, 50}, {{end}});
            QCOMPARE(view.m_nVertices, vertices);
        }
        // The last edge was clamped into the picture.
        QCOMPARE(view.m_ptVertex[1].x, LONG{kWidth - 1});
        // The third corner is placed by the next press; nothing is filled without a fill pattern.
        Drag(View(), {100, 100}, {{110, 120}});
        // The third press ends the triangle and clears its corners. With the fill pattern still
        // null, nothing is filled and no undo step is asked for.
        QCOMPARE(view.m_nVertices, 0U);
        QCOMPARE(PixelSum(), 0);
        QCOMPARE(Frame()->pushes, 0);

        Drag(View(), {10, 10}, {{40, 40}});
        QCOMPARE(view.m_nVertices, 2U);
        // Opening a new document clears a half-made triangle's two corners.
        QVERIFY(m_app->GetDocTemplate()->OpenDocumentFile(nullptr));
        QCOMPARE(view.m_nVertices, 0U);
    }

    // A fill that succeeds is an undo step even where its pattern leaves every pixel as it was:
    // a Bucket pattern of background only, and the Triangle's erase pattern on a blank picture.
    void aFillIsAnUndoStepEvenWhenNoPixelChanges_data() {
        QTest::addColumn<int>("tool");
        QTest::newRow("bucket") << int(TOOL_BUCKET);
        QTest::newRow("triangle") << int(TOOL_TRIANGLE);
    }
    void aFillIsAnUndoStepEvenWhenNoPixelChanges() {
        QFETCH(int, tool);
        Frame()->tool = static_cast<ToolType>(tool);
        if (tool == TOOL_BUCKET) {
            // The Bucket pattern is filled entirely with index 0, so a fill on the blank picture
            // changes no pixel.
            Frame()->fill = std::make_unique<CBucketFillDib>(256);
            QCOMPARE(Frame()->fill->CreatePattern(1, kWidth, kHeight, 5, 1, {}), 0);
            const BYTE background = 0;
            Frame()->fill->FillRectangle(0, 0, kWidth, kHeight, &background);
        } else {
            Frame()->fill = std::make_unique<CTriangleFillDib>(256);
            QCOMPARE(Frame()->fill->CreatePattern(CTriangleFillDib::kErase, kWidth, kHeight, 5, 1, {}), 0);
        }
        // The work image is made from the pattern and handed to the view through
        // GetToolScratchDib.
        Frame()->fillWork = Frame()->fill->CreateCompatible(0, 0);
        if (tool == TOOL_BUCKET) {
            Drag(View(), {60, 60}, {{60, 60}});
        } else {
            // The first drag, 70 pixels across, sets two corners, and the single click that
            // follows places the third and fills.
            Drag(View(), {50, 50}, {{120, 50}});
            Drag(View(), {80, 110}, {{80, 110}});
        }
        QCOMPARE(PixelSum(), 0);
        QVERIFY(Document()->IsModified());
        QCOMPARE(Frame()->pushes, 1);
    }

    void theCursorFollowsTheTool() {
        const struct {
            int tool;
            UINT cursor;
        } cases[] = {{TOOL_NOVA, IDC_NOVA_CURSOR},     {TOOL_NEUTRON_STAR, IDC_NEUTRON_STAR_CURSOR},
                     {TOOL_SOL, IDC_SOL_CURSOR},       {TOOL_PEN, IDC_PEN_CURSOR},
                     {TOOL_BLACK_HOLE, IDC_BLACK_HOLE_CURSOR}, {TOOL_TRIANGLE, IDC_TRIANGLE_CURSOR},
                     {TOOL_BUCKET, IDC_BUCKET_CURSOR}, {2, 0}};
        for (const auto& [tool, cursor] : cases) {
            Frame()->tool = static_cast<ToolType>(tool);
            SendMouse(View(), QEvent::MouseMove, {10, 10}, Qt::NoButton);
            if (cursor == 0) {
                QCOMPARE(View()->cursor().shape(), Qt::ArrowCursor);
            } else {
                QVERIFY(!View()->cursor().pixmap().isNull());
                // Pixmaps are compared by cache key, so the view must show the same pixmap that
                // LoadToolCursor returns, not merely an equal-looking one.
                QCOMPARE(View()->cursor().pixmap().cacheKey(), LoadToolCursor(cursor)->pixmap().cacheKey());
            }
        }
    }

    // What reached the window's backing store after real repaints: every picture pixel in the
    // colour the palette gives its index, the margins light grey; with the whole picture and
    // margins, and with a window smaller than the picture scrolled into its middle.
    void repaintsShowThePaletteColoursOfTheIndices_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("scroll");
        QTest::newRow("margins") << QSize(400, 300) << QPoint(0, 0);
        QTest::newRow("scrolled") << QSize(150, 110) << QPoint(37, 23);
    }
    void repaintsShowThePaletteColoursOfTheIndices() {
        QFETCH(QSize, window);
        QFETCH(QPoint, scroll);
        for (int y = 0; y < kHeight; ++y) {
            // Each index is x * 7 + y * 13 cut to a byte, so neighbouring pixels differ and a
            // shift by one pixel would show.
            for (int x = 0; x < kWidth; ++x) *Image().GetPixelAddress(x, y) = static_cast<BYTE>(x * 7 + y * 13);
        }
        LOGPALETTE palette{kPaletteVersion, kMaxPaletteEntries, {}};
        for (int i = 0; i < kMaxPaletteEntries; ++i) {
            // Entry i is (i, 255 - i, i * 3), so every index has its own colour.
            palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0};
        }
        QWidget* top = View()->window();
        top->resize(window);
        // Processing events applies the resize before the scroll range and client rectangle are
        // read.
        QCoreApplication::processEvents();
        auto* view = dynamic_cast<CScrollView*>(Frame()->GetActiveView());
        view->ScrollToPosition(POINT{scroll.x(), scroll.y()});
        QCOMPARE(view->GetScrollPosition(), CPoint(scroll.x(), scroll.y()));

        // Two ticks' worth of palettes, each repainted as the tick does.
        for (int tick = 0; tick < 2; ++tick) {
            // On tick 0 the rotation is overwritten by the new palette. Tick 1 rotates that
            // palette by 1, so the repaint must follow the change.
            Document()->RotatePalette(1);
            if (tick == 0) Document()->SetDocPalette(&palette);
            LOGPALETTE shown{};
            // The expected colours are read back from the document after each change, so the test
            // checks the painting, not the rotation rule.
            Document()->GetDocPalette(&shown);
            view->Invalidate(TRUE);
            view->UpdateWindow();

            QVERIFY(top->backingStore() && top->backingStore()->paintDevice()->devType() == QInternal::Image);
            const QImage store = *static_cast<QImage*>(top->backingStore()->paintDevice());
            // The view's contents origin in the top-level window's coordinates, where the backing
            // store image starts.
            const QPoint corner = View()->mapTo(top, View()->contentsRect().topLeft());
            RECT client{};
            view->GetClientRect(&client);
            QVERIFY(client.right > 0 && client.bottom > 0);
            for (int cy = 0; cy < client.bottom; ++cy) {
                for (int cx = 0; cx < client.right; ++cx) {
                    // Client pixel plus scroll is the picture point. In the scrolled row, client
                    // (0, 0) is picture (37, 23), which is image row 136.
                    const int x = cx + scroll.x();
                    const int y = cy + scroll.y();
                    QRgb expected = qRgb(192, 192, 192);
                    if (x < kWidth && y < kHeight) {
                        const PALETTEENTRY& entry = shown.palPalEntry[*Image().GetPixelAddress(x, kHeight - 1 - y)];
                        expected = qRgb(entry.peRed, entry.peGreen, entry.peBlue);
                    }
                    // Alpha is forced to opaque so that only red, green and blue are compared.
                    const QRgb seen = store.pixel(corner + QPoint(cx, cy)) | 0xFF000000U;
                    if (seen != expected) QFAIL(qPrintable(QStringLiteral("client (%1, %2)").arg(cx).arg(cy)));
                }
            }
        }
    }

private:
    FakeFrame* Frame() const { return dynamic_cast<FakeFrame*>(m_app->GetDocTemplate()->GetFrame()); }
    CCorvane_paintDoc* Document() const {
        return dynamic_cast<CCorvane_paintDoc*>(m_app->GetDocTemplate()->GetDocument());
    }
    CDib8Bit& Image() const { return *Document()->m_pImage; }
    QWidget* View() const { return Frame()->GetActiveView()->GetWidget(); }
    // The sum of every index. It is 0 only while all pixels are 0, so tests that start blank use
    // it to mean nothing was drawn. The largest sum, 240 * 160 * 255 = 9792000, fits a long.
    long PixelSum() const {
        long sum = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) sum += *Image().GetPixelAddress(x, y);
        }
        return sum;
    }
    QStringList Panes() const { return QStringList(Frame()->panes.begin(), Frame()->panes.end()); }

    // Held in optionals so that init and cleanup can build and destroy them anew for every test.
    // The screen metrics object outlives the application that uses it.
    std::optional<TempEnvironment> m_env;
    FixedScreenMetrics m_screen;
    std::optional<CWinApp> m_app;
};

QTEST_MAIN(PaintViewTest)
#include "Corvane_paintView_qtest.moc"
