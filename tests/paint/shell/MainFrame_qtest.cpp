/*
 * Drives the paint program's main frame through real messages, commands, keys and mouse drags
 * under Qt Test, and checks what the document, views, settings and palette exchange show
 * afterwards. Before each test, init builds a fresh temporary environment, fixes the screen
 * metrics and stores settings for a small picture in a normal window; after each test, cleanup
 * undoes both. Each test makes its own Program. Where ticks must come only from the test, it stops
 * the palette timer and sends WM_PALETTE_TICK itself with a RotationTimerBlock. The later tests
 * let the timer run and watch it rest, wake and restart against writes from a second CPaletteShare
 * or another process.
 */
#include "tests/paint/shell/PaintProgram.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/PaintSettings.h"
#include "tests/support/SendMouse.h"
#include "tests/support/SpareToolBars.h"
#include "tests/support/TickCounter.h"

#include "lib/image/PackedDib.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/system/RegistryHelpers.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/UndoSnapshot.h"
#include "paint/tools/Nova.h"
#include "paint/tools/NovaDib.h"
#include "platform/mfc/Clipboard.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/SliderCtrl.h"

#include "tests/lib/palette/PaletteShareProbeProcess.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/RecordingClipboard.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

// Compares only red, green and blue and leaves peFlags out, so entries match whatever flags each
// side carries. For example, the background entry is built with flags 0, while Colours marks every
// entry PC_RESERVED.
bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Builds a full 256-entry palette whose entry i is (i*seed cut to a byte, 255-i, seed). For seed
// 3, entry 100 is red 300 mod 256 = 44, green 155, blue 3. Green differs at every index, so any
// shift of entries shows, and the blue channel makes each seed's palette different.
LOGPALETTE Colours(int seed) {
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(i * seed), static_cast<BYTE>(255 - i), static_cast<BYTE>(seed),
                                  PC_RESERVED};
    }
    return palette;
}

}  // namespace

// Qt Test runs each private slot as a test and calls init before and cleanup after every one. The
// private members hold the metrics, message boxes and environment those slots share.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    // Replacing m_env first gives each test a fresh temporary environment before the settings
    // below are stored.
    void init() {
        m_env.emplace();
        m_metrics = FixedScreenMetrics();
        m_metrics.dialogBaseUnits = {8, 16};
        // m_metrics is reset and then installed by address. A test that later changes one of its
        // fields, as the dots-per-inch test does with logicalDpi, therefore changes what the next
        // Program reads.
        ScreenMetrics::Replace(&m_metrics);
        // No welcome, a small picture, a window of its normal size.
        Store(L"AlreadyRanOnceFlag", 1);
        Store(L"bFileNewImageIsFullscreen", 0);
        // Later tests rely on the 200 by 120 picture: the bottom row 119, the size check before
        // drawing and the coordinates of the drags all assume it.
        Store(L"FileNewImageWidth", 200);
        Store(L"FileNewImageHeight", 120);
        Store(L"MaximizedFlag", 0);
    }
    // Restores the working directory captured when the test object was built, uninstalls the
    // screen metrics, then drops the temporary environment made by init.
    void cleanup() {
        std::filesystem::current_path(m_cwd);
        ScreenMetrics::Replace(nullptr);
        m_env.reset();
    }

    // Each step sets up a case and sends one tick by hand. It then checks the palette against the
    // expected one, that the view repaints exactly when the palette changed, and that the ribbon
    // follows it.
    void theTickImportsRotatesOrDoesNothing() {
        CPaletteShare other;
        // The second share joins channel 1 before the program starts; 0 is the success result the
        // test expects.
        QCOMPARE(other.Connect(1, 0), 0);
        Program program;
        // Stopping the timer leaves the ticks sent in the loop as the only ones, so each step sees
        // exactly one.
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        CCorvane_paintDoc* document = program.Document();
        PaintCounter view(frame->GetActiveView()->GetWidget());
        // A background of three different channels, so that an import losing any of them shows.
        LOGPALETTE start = program.DocumentPalette();
        // The import step later expects this entry 0 to survive the import, and the rotation step
        // leaves index 0 in place.
        start.palPalEntry[0] = {200, 100, 50, 0};
        document->SetDocPalette(&start);
        const PALETTEENTRY background = start.palPalEntry[0];
        DWORD counter = 0;

        // Each step: what happens before the tick, and what the palette is to be after it.
        const struct {
            const char* what;
            std::function<void()> before;
            std::function<LOGPALETTE(const LOGPALETTE& old)> after;
        } steps[] = {
            {"halted, import off: nothing", [] {}, [](const LOGPALETTE& old) { return old; }},
            {"forward: one step",
             [&] { frame->SendMessage(WM_COMMAND, ID_ROTATE_PALETTE_FORWARD); },
             [](const LOGPALETTE& old) {
                 LOGPALETTE rotated = old;
                 // Entries 1 to 255 move up one index, entry 255 wraps to 1 and entry 0 stays. For
                 // i = 0 the source is 1 + 254 = 255; for i = 1 it is 1 + 0 = 1, so new[2] =
                 // old[1].
                 for (int i = 0; i < 255; ++i) rotated.palPalEntry[1 + i] = old.palPalEntry[1 + (i + 254) % 255];
                 return rotated;
             }},
            {"import on and a new shared palette: imported, not rotated",
             [&] {
                 frame->SendMessage(WM_COMMAND, ID_IMPORT_PALETTE);
                 // Colours(3) is written through the other share while forward rotation is still
                 // on; counter gets the written change count.
                 const LOGPALETTE shared = Colours(3);
                 other.WritePalette(&shared, &counter, 0, 256);
             },
             [&](const LOGPALETTE&) {
                 // The expected palette is the shared colours with the document's own background
                 // kept at entry 0, and with no rotation applied in the same tick.
                 LOGPALETTE imported = Colours(3);
                 imported.palPalEntry[0] = background;
                 return imported;
             }},
            {"halted after the export: no import of its own palette",
             [&] {
                 // Halting first removes rotation, so the only change a tick could make is
                 // importing the palette just exported, which the step expects it to skip.
                 frame->SendMessage(WM_COMMAND, ID_HALT_PALETTE_ROTATION);
                 const LOGPALETTE mine = Colours(5);
                 document->SetDocPalette(&mine);
                 frame->SendMessage(WM_COMMAND, ID_EXPORT_PALETTE);
             },
             [](const LOGPALETTE& old) { return old; }},
        };
        for (const auto& step : steps) {
            step.before();
            // old is read after before() ran, so it already holds the palette that step's setup
            // wrote (Colours(5) in the last step).
            const LOGPALETTE old = program.DocumentPalette();
            const LOGPALETTE expected = step.after(old);
            const int paintsBefore = view.paints;
            RotationTimerBlock block;
            // A busy value of 1 marks the tick as posted; the handler must set it back to 0, as
            // checked next.
            block.busy = 1;
            frame->SendMessage(WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(&block));
            QCOMPARE(block.busy.load(), WORD{0});
            const LOGPALETTE now = program.DocumentPalette();
            for (int i = 0; i < 256; ++i) QVERIFY2(SameColour(now.palPalEntry[i], expected.palPalEntry[i]), step.what);
            const bool changed = !PalettesEqual(&now, &old, 0);
            // The view repaints exactly when the tick changed the palette; a tick that changes
            // nothing must not paint.
            QCOMPARE(view.paints > paintsBefore, changed);
            // After a change, the ribbon's palette must show the new colours, sampled at entry 7;
            // without a change its value is not checked.
            QVERIFY2(SameColour(frame->m_wndRibbonBar.m_ribbon.GetLogPalette().palPalEntry[7], now.palPalEntry[7]) ||
                         !changed,
                     step.what);
        }
        // A tick without its block does nothing at all.
        QCOMPARE(frame->SendMessage(WM_PALETTE_TICK, 0, 0), LRESULT{0});
    }

    // Fills the bottom image row with index 10, then checks that three backward ticks change the
    // shown colour to entry 13 of the original palette while the stored index stays 10.
    void ticksChangeTheColoursShownButNotThePixels() {
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        CDib8Bit& image = *program.Document()->m_pImage;
        // Row 119 is the last of 120 rows, and the view's top pixel (5, 0) comes from it, so image
        // rows run bottom to top on screen.
        for (int x = 0; x < 200; ++x) *image.GetPixelAddress(x, 119) = 10;
        const LOGPALETTE colours = Colours(7);
        program.Document()->SetDocPalette(&colours);
        QWidget* view = frame->GetActiveView()->GetWidget();
        // grab renders the view, so the colour read is what the current palette makes of index 10.
        const QRgb before = view->grab().toImage().pixel(5, 0);
        QCOMPARE(before, qRgb(colours.palPalEntry[10].peRed, colours.palPalEntry[10].peGreen,
                              colours.palPalEntry[10].peBlue));
        // Backward rotation moves colours down one entry per tick, so after three ticks index 10
        // shows the colour that was at 13.
        frame->SendMessage(WM_COMMAND, ID_ROTATE_PALETTE_BACKWARD);
        RotationTimerBlock block;
        // The same block serves all three ticks; the handler clears it each time.
        for (int i = 0; i < 3; ++i) frame->SendMessage(WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(&block));
        const QRgb after = view->grab().toImage().pixel(5, 0);
        QCOMPARE(after, qRgb(colours.palPalEntry[13].peRed, colours.palPalEntry[13].peGreen,
                             colours.palPalEntry[13].peBlue));
        // The picture's bytes are untouched, because rotation acts on the palette only.
        QCOMPARE(*image.GetPixelAddress(5, 119), BYTE{10});
    }

    // Pushes snapshots directly, as strokes would, and walks the history with commands and
    // track-bar messages. It checks the position label, the track range and which of undo and redo
    // are enabled.
    void undoAndRedoFollowTheHistory() {
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        CCorvane_paintDoc* document = program.Document();
        CSliderCtrl* track = frame->m_wndUndoBar.GetTrackBar();
        QVERIFY(track);
        // text runs the update handlers before reading the label, so it reports the current
        // position.
        const auto text = [&] {
            frame->UpdateCmdUI();
            return frame->m_wndUndoBar.GetDlgItem(CUndoRedoFifoBar::kPositionText)->GetWindowText();
        };
        // enabled is true only if some handler takes the command's update and leaves it enabled; a
        // command without a handler reads as disabled.
        const auto enabled = [&](UINT id) {
            CCmdUI ui(id);
            return frame->OnCmdMsg(id, &ui) && ui.IsEnabled();
        };
        // stroke writes one value at pixel (0, 0) and pushes a snapshot, so each history state is
        // identified by that byte.
        const auto stroke = [&](BYTE value) {
            *document->m_pImage->GetPixelAddress(0, 0) = value;
            document->SetModifiedFlag(TRUE);
            frame->PushUndoSnapshot();
        };
        const auto range = [&] {
            int low = 0;
            int high = 0;
            track->GetRange(low, high);
            return std::pair{low, high};
        };

        // A new document holds one state; with nothing to move through, the track reports a range
        // of 0 to 100.
        QCOMPARE(text(), QStringLiteral("1 of 1"));
        QCOMPARE(range(), (std::pair{0, 100}));
        QVERIFY(!enabled(ID_EDIT_UNDO) && !enabled(ID_EDIT_REDO));
        // Dragging the thumb while only one state exists must leave the position at 0.
        frame->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 50), reinterpret_cast<LPARAM>(track->GetSafeHwnd()));
        QCOMPARE(document->m_nUndoPos, 0u);

        // Twenty strokes give 21 states (blank, then 1 to 20), a range of 0 to 20 and the thumb at
        // the last.
        for (BYTE i = 1; i <= 20; ++i) stroke(i);
        QCOMPARE(text(), QStringLiteral("21 of 21"));
        QCOMPARE(range(), (std::pair{0, 20}));
        QCOMPARE(track->GetPos(), 20);
        QVERIFY(enabled(ID_EDIT_UNDO) && !enabled(ID_EDIT_REDO));
        // The 22nd state drops the oldest.
        stroke(21);
        QCOMPARE(text(), QStringLiteral("21 of 21"));
        // The states are now the values 1 to 21 and the blank first state is gone, so the oldest
        // snapshot restores to 1.
        CDib8Bit oldest;
        const CSize size = document->m_pImage->GetSize();
        // CreateDib and Restore report 0 on success, as compared here.
        QCOMPARE(oldest.CreateDib(size.cx, size.cy, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr), 0);
        QCOMPARE(static_cast<const CUndoSnapshot*>(document->m_pUndo->GetAt(0))->Restore(oldest), 0);
        QCOMPARE(*oldest.GetPixelAddress(0, 0), BYTE{1});

        // Undo changes the picture: the document is modified again.
        document->SetModifiedFlag(FALSE);
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        // Two undos from value 21 at position 21 of 21 step to 20 and then to 19.
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        QVERIFY(document->IsModified());
        QCOMPARE(*document->m_pImage->GetPixelAddress(0, 0), BYTE{19});
        QCOMPARE(text(), QStringLiteral("19 of 21"));
        QVERIFY(enabled(ID_EDIT_REDO));
        frame->SendMessage(WM_COMMAND, ID_EDIT_REDO);
        QCOMPARE(*document->m_pImage->GetPixelAddress(0, 0), BYTE{20});
        // Redo then undo again leaves value 19, with the states 20 and 21 undone.
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        // Drawing after two undos drops the two undone states.
        stroke(99);
        // The 19 kept states plus the new one make 20 of 20.
        QCOMPARE(text(), QStringLiteral("20 of 20"));
        QVERIFY(!enabled(ID_EDIT_REDO));

        // The track bar moves through the history.
        frame->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_TOP, 0), reinterpret_cast<LPARAM>(track->GetSafeHwnd()));
        // TB_TOP jumps to the oldest state, value 1, where undo has nothing left.
        QCOMPARE(*document->m_pImage->GetPixelAddress(0, 0), BYTE{1});
        QCOMPARE(text(), QStringLiteral("1 of 20"));
        QVERIFY(!enabled(ID_EDIT_UNDO));
        // TB_PAGEDOWN moves one position here, to the second state, so both undo and redo become
        // possible.
        frame->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(track->GetSafeHwnd()));
        QCOMPARE(document->m_nUndoPos, 1u);
        // The undo bar's own buttons follow the same update handlers.
        auto* undoButton = frame->m_wndUndoBar.GetDlgItem(ID_EDIT_UNDO);
        auto* redoButton = frame->m_wndUndoBar.GetDlgItem(ID_EDIT_REDO);
        frame->UpdateCmdUI();
        QVERIFY(undoButton->IsWindowEnabled() && redoButton->IsWindowEnabled());
    }

    // Stores a placement for each case, starts a program and checks the window. A placement lying
    // fully within 1920 by 1040 is kept, even one touching the right and bottom edges. One a pixel
    // outside, or none at all, falls back to a centred 1440 by 780 window.
    void thePlacementIsKeptInsideTheDesktop() {
        // The desktop is the work area of the one screen: 1920 x 1040.
        const RECT fallback{240, 130, 1680, 910};
        const struct {
            std::optional<RECT> stored;
            RECT expected;
        } cases[] = {
            {RECT{100, 50, 1300, 650}, RECT{100, 50, 1300, 650}},
            {RECT{720, 240, 1920, 1040}, RECT{720, 240, 1920, 1040}},
            {RECT{721, 240, 1921, 1040}, fallback},
            {RECT{-1, 0, 1199, 600}, fallback},
            {{}, fallback},
        };
        for (const auto& [stored, expected] : cases) {
            // Each case starts from its own environment, and init stores the defaults again, so
            // one case's written-back placement cannot feed the next.
            TempEnvironment fresh;
            init();
            if (stored) {
                // A left edge of -1 is stored as its unsigned bit pattern; that case expects the
                // fallback.
                Store(L"left", static_cast<DWORD>(stored->left));
                Store(L"top", static_cast<DWORD>(stored->top));
                Store(L"width", static_cast<DWORD>(stored->right - stored->left));
                Store(L"height", static_cast<DWORD>(stored->bottom - stored->top));
            }
            {
                // The inner scope ends the program before the settings are read, so they hold what
                // closing wrote.
                Program program;
                const QRect geometry = program.Frame()->GetWidget()->geometry();
                QCOMPARE(geometry, QRect(expected.left, expected.top, expected.right - expected.left,
                                         expected.bottom - expected.top));
            }
            // Closing writes it back.
            QCOMPARE(Setting(L"left"), std::optional<DWORD>(expected.left));
            QCOMPARE(Setting(L"height"), std::optional<DWORD>(expected.bottom - expected.top));
            QCOMPARE(Setting(L"MaximizedFlag"), std::optional<DWORD>(0));
        }
    }

    // At the default size every command of the toolbar shows, none folded behind the extension
    // button; a stored placement narrower than the bars allow opens inside the desktop, and so
    // is kept for the next start.
    void theBarsFitTheDefaultSizeAndANarrowPlacementStaysOnTheDesktop() {
        {
            Program program;
            QWidget* window = program.Frame()->GetWidget();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // No placement is stored in this first block, so the window opens at the 1440-wide
            // fallback.
            QCOMPARE(window->width(), 1440);
            const CToolBar& toolBar = program.Frame()->m_wndToolBar;
            for (int i = 0; i < toolBar.GetCount(); ++i) {
                // Items with id 0 are skipped; every other item must have a visible button.
                if (const UINT id = toolBar.GetItemID(i)) {
                    QVERIFY2(toolBar.GetButton(id)->isVisible(), qPrintable(QString::number(id)));
                }
            }
        }
        // A second program, in a fresh environment, starts from a 200-pixel-wide placement near
        // the right edge.
        TempEnvironment fresh;
        init();
        Store(L"left", 1700);
        Store(L"top", 100);
        Store(L"width", 200);
        Store(L"height", 150);
        int left = 0;
        {
            Program program;
            const QRect geometry = program.Frame()->GetWidget()->geometry();
            // QRect::right is left + width - 1, so 1919 means the widened window ends at the
            // desktop's last column.
            QCOMPARE(geometry.right(), 1919);
            QVERIFY(geometry.width() > 200);
            left = geometry.left();
        }
        // The adjusted left edge, not the stored 1700, is written back on close.
        QCOMPARE(Setting(L"left"), std::optional<DWORD>(left));
    }

    // Checks the dots-per-inch to toolbar-resource table on both sides of each boundary. It then
    // opens the program at two densities and checks the icon size, tooltip and which commands the
    // toolbar carries.
    void theToolbarFollowsTheScreensDotsPerInch() {
        const struct {
            int dpi;
            UINT toolbar;
        } edges[] = {{96, 128},  {119, 128}, {120, 129}, {143, 129}, {144, 130}, {167, 130}, {168, 132},
                     {215, 132}, {216, 135}, {239, 135}, {240, 136}, {287, 136}, {288, 137}, {300, 137}};
        // Traced from the pairs: below 120 gives 128, 120 to 143 gives 129, 144 to 167 gives 130,
        // 168 to 215 gives 132, 216 to 239 gives 135, 240 to 287 gives 136, and 288 up gives 137.
        for (const auto& [dpi, toolbar] : edges) QCOMPARE(ToolbarResourceForDpi(dpi), toolbar);

        const struct {
            int dpi;
            int size;
            bool saveAndCopy;
        } screens[] = {{144, 37, true}, {300, 84, false}};
        for (const auto& [dpi, size, saveAndCopy] : screens) {
            // m_metrics is installed by address, so this dpi is what the Program built next sees.
            m_metrics.logicalDpi = dpi;
            Program program;
            const CToolBar& toolBar = program.Frame()->m_wndToolBar;
            QToolButton* forward = toolBar.GetButton(ID_ROTATE_PALETTE_FORWARD);
            QVERIFY(forward);
            QCOMPARE(forward->iconSize(), QSize(size, size));
            QCOMPARE(forward->toolTip(), QStringLiteral("Rotate Palette Forward"));
            // At 300 dpi the toolbar carries no Save or Copy button; at 144 it carries both.
            QCOMPARE(toolBar.GetButton(ID_FILE_SAVE) != nullptr, saveAndCopy);
            QCOMPARE(toolBar.GetButton(ID_EDIT_COPY) != nullptr, saveAndCopy);
        }
        VerifySpareToolBars();
    }

    // Sends Ctrl+F, Ctrl+B and Ctrl+H and checks the rotation step each one sets and that only its
    // toolbar button is checked. It then checks the menu's checks and enabled states.
    void keysTurnThePaletteAndTheChecksFollow() {
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        QWidget* window = frame->GetWidget();
        // Key clicks reach the shortcuts only in the active window, so the test waits for it.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const struct {
            Qt::Key key;
            int step;
            UINT checked;
        } keys[] = {{Qt::Key_F, -1, ID_ROTATE_PALETTE_FORWARD},
                    {Qt::Key_B, 1, ID_ROTATE_PALETTE_BACKWARD},
                    {Qt::Key_H, 0, ID_HALT_PALETTE_ROTATION}};
        // Traced from the table: forward sets the step to -1, backward to +1 and halt to 0.
        for (const auto& [key, step, checked] : keys) {
            QTest::keyClick(window, key, Qt::ControlModifier);
            QCOMPARE(frame->m_nRotationStep, step);
            frame->UpdateCmdUI();
            // Exactly one of the three buttons is checked after each key.
            for (UINT id : {ID_ROTATE_PALETTE_FORWARD, ID_ROTATE_PALETTE_BACKWARD, ID_HALT_PALETTE_ROTATION}) {
                QCOMPARE(frame->m_wndToolBar.GetButton(id)->isChecked(), id == checked);
            }
        }
        // The menu shows the same checks, and commands without a handler are disabled.
        QAction* forward = frame->GetMenuAction(ID_ROTATE_PALETTE_FORWARD);
        QVERIFY(forward);
        // Emitting aboutToShow runs the menu's update handling, as opening it would. The last key
        // was Ctrl+H, so halt is checked and forward is not.
        emit qobject_cast<QMenu*>(forward->parent())->aboutToShow();
        QVERIFY(!forward->isChecked());
        QVERIFY(frame->GetMenuAction(ID_HALT_PALETTE_ROTATION)->isChecked());
        QAction* copy = frame->GetMenuAction(ID_EDIT_COPY);
        emit qobject_cast<QMenu*>(copy->parent())->aboutToShow();
        QVERIFY(copy->isEnabled());
        // Undo has no earlier state in a new document, so its menu entry is disabled.
        QVERIFY(!frame->GetMenuAction(ID_EDIT_UNDO)->isEnabled());
    }

    void toolCommandsSelectTheToolAndMakeItsWindow() {
        Program program;
        CMainFrame* frame = program.Frame();
        // The Pen command posted at start-up made the Pen's window, hidden.
        QCOMPARE(frame->m_nToolType, TOOL_PEN);
        QVERIFY(frame->GetToolWindow(TOOL_PEN));
        QVERIFY(!frame->GetToolWindow(TOOL_PEN)->IsWindowVisible());
        QVERIFY(!frame->GetToolWindow(TOOL_SOL));

        // The view reaches the tools through the frame; a switch drops its pending corners.
        auto* tools = dynamic_cast<PaintToolAccess*>(AfxGetMainWnd());
        QCOMPARE(tools, static_cast<PaintToolAccess*>(frame));
        QCOMPARE(tools->GetToolDib(TOOL_PEN), frame->GetToolWindow(TOOL_PEN)->GetStamp());
        // With two pending corners, reselecting the current tool keeps them and a different tool
        // clears them.
        frame->GetPaintView()->m_nVertices = 2;
        frame->SendMessage(WM_COMMAND, ID_PEN);
        QCOMPARE(frame->GetPaintView()->m_nVertices, 2u);
        frame->SendMessage(WM_COMMAND, ID_SOL);
        QCOMPARE(frame->GetPaintView()->m_nVertices, 0u);
        QCOMPARE(tools->GetToolType(), TOOL_SOL);
        QCOMPARE(frame->m_nToolType, TOOL_SOL);
        // Selecting Sol makes its window hidden, like the Pen's at start-up, and its stamp becomes
        // the current one.
        CNova* sol = frame->GetToolWindow(TOOL_SOL);
        QVERIFY(sol && !sol->IsWindowVisible());
        QCOMPARE(frame->GetCurrentStamp(), sol->GetStamp());
        // Sol's update handler checks it as the current tool.
        CCmdUI ui(ID_SOL);
        QVERIFY(frame->OnCmdMsg(ID_SOL, &ui));
        QCOMPARE(ui.GetCheck(), 1);

        // Configure shows the window it made before; a second time it only shows it again.
        frame->SendMessage(WM_COMMAND, ID_CONFIG_SOL);
        QCOMPARE(frame->GetToolWindow(TOOL_SOL), sol);
        QVERIFY(sol->IsWindowVisible());
        frame->SendMessage(WM_COMMAND, ID_CONFIG_TRIANGLE);
        QCOMPARE(frame->m_nToolType, TOOL_TRIANGLE);
        QVERIFY(frame->GetToolWindow(TOOL_TRIANGLE)->IsWindowVisible());
        // The Triangle gives no stamp, so the current stamp is null.
        QVERIFY(!frame->GetCurrentStamp());

        // A tick that changes the palette repaints the visible settings windows too.
        QVERIFY(QTest::qWaitForWindowExposed(sol->GetWidget()));
        PaintCounter paints(sol->GetWidget());
        // Forward rotation makes the next tick change the palette, and the repaint depends on that
        // change.
        frame->SendMessage(WM_COMMAND, ID_ROTATE_PALETTE_FORWARD);
        RotationTimerBlock block;
        frame->SendMessage(WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(&block));
        QVERIFY(paints.paints > 0);
    }

    // Drags the mouse over the view with the Nova and Pen tools. It checks the pixels drawn, the
    // modified flag and that each drag adds exactly one undo state, then undoes the pen stroke.
    void theMouseDrawsStampsAndPenStrokesIntoThePicture() {
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        CCorvane_paintDoc* document = program.Document();
        QVERIFY(document && document->m_pImage && document->m_pUndo && frame->GetPaintView());
        QWidget* view = frame->GetPaintView()->GetWidget();
        QVERIFY(QTest::qWaitForWindowExposed(frame->GetWidget()));
        const CSize size = document->m_pImage->GetSize();
        // countDrawn counts non-zero pixels; the new picture holds only index 0.
        auto countDrawn = [&] {
            int drawn = 0;
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) drawn += *document->m_pImage->GetPixelAddress(x, y) != 0;
            return drawn;
        };
        QCOMPARE(size, CSize(200, 120));
        QCOMPARE(countDrawn(), 0);

        // A Nova stamp lands where the button is released and is one undo step.
        frame->SendMessage(WM_COMMAND, ID_NOVA);
        QVERIFY(frame->GetCurrentStamp());
        Drag(view, {20, 20}, {{50, 40}});
        const int afterStamp = countDrawn();
        QVERIFY(afterStamp > 0);
        QVERIFY(document->IsModified());
        // The start state plus the stamp make two states, with the position on the second.
        QCOMPARE(document->m_pUndo->GetCount(), 2U);
        QCOMPARE(document->m_nUndoPos, 1U);

        // A Pen stroke adds pixels of more than one index, and another step.
        frame->SendMessage(WM_COMMAND, ID_PEN);
        Drag(view, {10, 100}, {{40, 100}, {90, 105}, {180, 110}});
        QVERIFY(countDrawn() > afterStamp);
        QCOMPARE(document->m_pUndo->GetCount(), 3U);
        // View rows map to image rows bottom-up: view y 100 is row 120 - 1 - 100 = 19.
        const BYTE first = *document->m_pImage->GetPixelAddress(10, size.cy - 1 - 100);
        const BYTE last = *document->m_pImage->GetPixelAddress(180, size.cy - 1 - 110);
        // The pen's two ends differ in index, so one stroke uses more than one colour.
        QVERIFY(first != 0 && last != 0 && first != last);

        // Undo brings the picture back to the stamp alone.
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        // Undo restores the state saved after the stamp, so the count matches it exactly.
        QCOMPARE(countDrawn(), afterStamp);
    }

    // Clicks the Bucket into the blank picture and places the Triangle's three corners, comparing
    // full pixel copies and the undo count. It then makes a new picture of another size and checks
    // that the fill patterns take that size.
    void theBucketAndTheTriangleFillThePicture() {
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        CCorvane_paintDoc* document = program.Document();
        QVERIFY(document && document->m_pImage && document->m_pUndo && frame->GetPaintView());
        QWidget* view = frame->GetPaintView()->GetWidget();
        QVERIFY(QTest::qWaitForWindowExposed(frame->GetWidget()));
        CDib8Bit& image = *document->m_pImage;
        // snapshot copies cx bytes from the start of each row, so only the picture's own pixels
        // are compared.
        const auto snapshot = [&] {
            std::vector<BYTE> pixels;
            for (int y = 0; y < image.GetSize().cy; ++y) {
                pixels.insert(pixels.end(), image.GetPixelAddress(0, y), image.GetPixelAddress(0, y) + image.GetSize().cx);
            }
            return pixels;
        };
        const std::vector<BYTE> blank = snapshot();

        // A click with the Bucket fills the empty picture with its pattern: one undo step.
        frame->SendMessage(WM_COMMAND, ID_BUCKET);
        QVERIFY(frame->GetToolDib(TOOL_BUCKET) && frame->GetToolScratchDib(TOOL_BUCKET));
        Drag(view, {100, 60}, {});
        const std::vector<BYTE> filled = snapshot();
        QVERIFY(filled != blank);
        // No zero is left, so the fill covered the whole blank picture.
        QVERIFY(std::count(filled.begin(), filled.end(), BYTE{0}) == 0);
        QCOMPARE(document->m_pUndo->GetCount(), 2U);
        QVERIFY(document->IsModified());
        // A click on a coloured pixel fills nothing and adds no step.
        Drag(view, {10, 10}, {});
        QCOMPARE(document->m_pUndo->GetCount(), 2U);

        // The Triangle: an edge dragged from the first corner to the second, then a click on the third.
        frame->SendMessage(WM_COMMAND, ID_TRIANGLE);
        QVERIFY(frame->GetToolDib(TOOL_TRIANGLE));
        Drag(view, {20, 20}, {{120, 30}});
        // The dragged edge alone changes nothing in the picture.
        QCOMPARE(snapshot(), filled);
        Drag(view, {60, 100}, {});
        QVERIFY(snapshot() != filled);
        QCOMPARE(document->m_pUndo->GetCount(), 3U);
        // The third corner completes the triangle, adds one state and resets the pending corners.
        QCOMPARE(frame->GetPaintView()->m_nVertices, 0U);

        // A new picture of another size (the changes not saved): the patterns follow it and still fill.
        Store(L"FileNewImageWidth", 140);
        Store(L"FileNewImageHeight", 100);
        // The stored size is read at File New, so the new picture is 140 by 100.
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        QCOMPARE(program.Document()->m_pImage->GetSize(), CSize(140, 100));
        QCOMPARE(frame->GetToolDib(TOOL_TRIANGLE)->GetSize(), CSize(140, 100));
        QCOMPARE(frame->GetToolDib(TOOL_BUCKET)->GetSize(), CSize(140, 100));
        frame->SendMessage(WM_COMMAND, ID_BUCKET);
        Drag(view, {40, 30}, {});
        // The clicked view y 30 is image row 100 - 1 - 30 = 69.
        QVERIFY(*program.Document()->m_pImage->GetPixelAddress(40, 69) != 0);
    }

    // Points both fill patterns at a file that does not exist. It checks that each tool shows one
    // message, the bucket's naming the file, and leaves the picture blank with no undo step and no
    // modification.
    void aPatternFileThatDoesNotLoadIsToldAndFillsNothing() {
        const std::wstring missing = (std::filesystem::temp_directory_path() / "no-such-pattern.gif").wstring();
        RegWriteString(HKEY_CURRENT_USER, kSettings, L"bucket_fill_pattern_filepath", missing.c_str());
        RegWriteString(HKEY_CURRENT_USER, kSettings, L"triangle_fill_pattern_filepath", missing.c_str());
        Store(L"bucket_fill_pattern", 20);
        Store(L"triangle_fill_pattern", 19);
        Program program;
        // The boxes are cleared after start-up, so only those from the clicks are counted.
        m_boxes.shown.clear();
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        CCorvane_paintDoc* document = program.Document();
        QWidget* view = frame->GetPaintView()->GetWidget();
        QVERIFY(QTest::qWaitForWindowExposed(frame->GetWidget()));

        frame->SendMessage(WM_COMMAND, ID_BUCKET);
        // With the file missing, the Bucket has no pattern image.
        QVERIFY(!frame->GetToolDib(TOOL_BUCKET));
        Drag(view, {100, 60}, {});
        QCOMPARE(m_boxes.shown.size(), std::size_t{1});
        QVERIFY(m_boxes.shown[0].text.contains(QStringLiteral("no-such-pattern.gif")));

        frame->SendMessage(WM_COMMAND, ID_TRIANGLE);
        Drag(view, {20, 20}, {{120, 30}});
        Drag(view, {60, 100}, {});
        QCOMPARE(m_boxes.shown.size(), std::size_t{2});

        for (int y = 0; y < document->m_pImage->GetSize().cy; ++y) {
            for (int x = 0; x < document->m_pImage->GetSize().cx; ++x) {
                QCOMPARE(*document->m_pImage->GetPixelAddress(x, y), BYTE{0});
            }
        }
        QCOMPARE(document->m_pUndo->GetCount(), 1U);
        QVERIFY(!document->IsModified());
    }

    // Stores a frame period of 0 and checks that start-up and a restart with 0 both raise it to
    // the timer resolution, at least 1 ms, and still start a timer.
    void aZeroFramePeriodIsRaisedToTheTimersResolution() {
        Store(L"PaletteRotationFramePeriodMs", 0);
        Program program;
        CMainFrame* frame = program.Frame();
        QVERIFY(frame->m_nFramePeriodMs >= 1);
        QCOMPARE(frame->m_nFramePeriodMs, std::max(frame->m_nTimerResolution, 1U));
        QCOMPARE(frame->RestartPaletteTimer(0), 0);
        QCOMPARE(frame->m_nFramePeriodMs, std::max(frame->m_nTimerResolution, 1U));
        QVERIFY(frame->m_nTimerId != 0);
    }

    // Restarts the timer while a tick is queued and not yet handled, and checks that exactly one
    // tick is then handled. It then checks that a new restart keeps ticking.
    void aRestartNeitherLosesNorDoublesAQueuedTick() {
        Program program;
        CMainFrame* frame = program.Frame();
        program.StopPaletteTimer();
        // Handles anything left over from start-up before ticks are counted.
        QCoreApplication::processEvents();
        TickCounter counter(frame->GetWidget());
        // tickQueued waits up to about 5 s for the block to show a posted tick.
        const auto tickQueued = [frame] {
            // Waits without handling events, as a busy user-interface thread does.
            for (int i = 0; i < 5000 && frame->m_pTimerBlock->busy.load() == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return frame->m_pTimerBlock->busy.load() != 0;
        };
        QCOMPARE(frame->RestartPaletteTimer(20), 0);
        QVERIFY(tickQueued());
        // This restart comes while the tick is still queued; the test later expects one handled
        // tick, not zero or two.
        QCOMPARE(frame->RestartPaletteTimer(20), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        // The timer is stopped before events are handled, so only ticks posted so far are counted.
        program.StopPaletteTimer();
        QCoreApplication::processEvents();
        QCOMPARE(counter.ticks, 1);
        // The handled tick made room: the restarted timer goes on ticking.
        QCOMPARE(frame->RestartPaletteTimer(20), 0);
        QTRY_VERIFY_WITH_TIMEOUT(counter.ticks >= 3, 5000);
    }

    // Imports with the timer running until it has been quiet long enough to rest, and checks that
    // no more ticks come. A second share and another process then write palettes, and each must
    // arrive. Finally a rotation command must restart the ticks.
    void haltedTheTimerRestsYetAnotherProgramsExportArrivesAndRotationWakesIt() {
        CPaletteShare other;
        QCOMPARE(other.Connect(kPaletteShareChannel, 0), 0);
        Program program;
        CMainFrame* frame = program.Frame();
        frame->SendMessage(WM_COMMAND, ID_IMPORT_PALETTE);
        TickCounter counter(frame->GetWidget());
        // After kQuietTicksBeforeRest quiet ticks the timer rests, and five frame periods then
        // pass with no tick.
        QTRY_VERIFY(frame->m_nQuietTicks >= kQuietTicksBeforeRest);
        const int atRest = counter.ticks;
        QTest::qWait(static_cast<int>(5 * frame->m_nFramePeriodMs));
        QCOMPARE(counter.ticks, atRest);

        const LOGPALETTE exported = Colours(7);
        DWORD written = 0;
        QVERIFY(other.WritePalette(&exported, &written, 0, 256));
        // The document records the change count of the last write it took up; equality shows this
        // write arrived even though the timer rests.
        QTRY_COMPARE(program.Document()->m_nSeenChangeCount, written);
        QVERIFY(SameColour(program.DocumentPalette().palPalEntry[9], exported.palPalEntry[9]));
        QVERIFY(SameColour(frame->m_wndRibbonBar.m_ribbon.GetLogPalette().palPalEntry[9], exported.palPalEntry[9]));

        // The same from another process, which reads the palette back as it now stands.
        {
            PaletteShareProbeProcess probe;
            QCOMPARE(probe.Ask("connect"), std::string("ok"));
            const std::string answer = probe.Ask("write 10 20 30");
            // The probe answers "ok " followed by the change count of its write.
            QVERIFY(answer.rfind("ok ", 0) == 0);
            // substr(3) skips "ok " and leaves the count.
            QTRY_COMPARE(program.Document()->m_nSeenChangeCount, DWORD(std::stoul(answer.substr(3))));
            QVERIFY(SameColour(program.DocumentPalette().palPalEntry[9], {10, 20, 30, 0}));
        }

        // A rotation command wakes the resting timer, which goes on ticking.
        const int beforeRotation = counter.ticks;
        frame->SendMessage(WM_COMMAND, ID_ROTATE_PALETTE_FORWARD);
        QTRY_VERIFY(counter.ticks >= beforeRotation + 3);
    }

    // Without a watch (no inotify instance left), nothing would wake a resting timer: the
    // frame polls on every tick instead, and another program's export still arrives.
    void withoutAWatchTheTimerNeverRestsAndAnotherProgramsExportArrives() {
        CPaletteShare other;
        QCOMPARE(other.Connect(kPaletteShareChannel, 0), 0);
        // Refusal is on only while the Program starts, so the frame gets no watch and later code
        // is unaffected.
        RuntimeFileWatch::RefuseForTesting(true);
        Program program;
        RuntimeFileWatch::RefuseForTesting(false);
        CMainFrame* frame = program.Frame();
        QVERIFY(!frame->m_pShareWatch);
        frame->SendMessage(WM_COMMAND, ID_IMPORT_PALETTE);
        TickCounter counter(frame->GetWidget());
        QTRY_VERIFY(frame->m_nQuietTicks >= kQuietTicksBeforeRest);
        const int quiet = counter.ticks;
        // Past the rest threshold the ticks go on, at least three more.
        QTRY_VERIFY(counter.ticks >= quiet + 3);

        const LOGPALETTE exported = Colours(7);
        DWORD written = 0;
        QVERIFY(other.WritePalette(&exported, &written, 0, 256));
        QTRY_COMPARE(program.Document()->m_nSeenChangeCount, written);
        QVERIFY(SameColour(program.DocumentPalette().palPalEntry[9], exported.palPalEntry[9]));
    }

    // A write that lands while a tick is handled, perhaps after the handler read the block, is
    // taken up by one more tick once the handler ends.
    void aWriteDuringATickIsTakenUpOnceTheTickEnds() {
        CPaletteShare other;
        QCOMPARE(other.Connect(kPaletteShareChannel, 0), 0);
        Program program;
        CMainFrame* frame = program.Frame();
        program.StopPaletteTimer();
        frame->SendMessage(WM_COMMAND, ID_IMPORT_PALETTE);
        // The test plays the tick handler itself, using the frame's own block.
        RotationTimerBlock* block = frame->m_pTimerBlock;
        QTRY_COMPARE(block->busy.load(), RotationTimerBlock::kIdle);

        // A tick is being handled: the window's thread handles no events until it ends.
        block->busy = RotationTimerBlock::kTickPosted;
        const LOGPALETTE exported = Colours(11);
        DWORD written = 0;
        QVERIFY(other.WritePalette(&exported, &written, 0, 256));
        // Polls for up to about 5 s while the state is still kTickPosted, without handling events,
        // as the busy thread would.
        for (int i = 0; i < 5000 && block->busy.load() == RotationTimerBlock::kTickPosted; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        { const RotationTimerBlock::HandlerScope handlerEnds(reinterpret_cast<LPARAM>(block)); }
        QTRY_COMPARE(program.Document()->m_nSeenChangeCount, written);
        QVERIFY(SameColour(program.DocumentPalette().palPalEntry[9], exported.palPalEntry[9]));
        // After that tick the block is idle again.
        QCOMPARE(block->busy.load(), RotationTimerBlock::kIdle);
    }

    // No palette holder is named, so the launch fails and exactly one message box says so.
    void aPaletteHolderThatDoesNotStartIsTold() {
        Program program;
        m_boxes.shown.clear();
        program.Frame()->SendMessage(WM_COMMAND, ID_LAUNCH_SWATCH_PICKER);
        QCOMPARE(m_boxes.shown.size(), std::size_t{1});
        QVERIFY(m_boxes.shown[0].text.startsWith(QStringLiteral("Swatch Picker could not be started")));
    }

    void withoutTheExchangeImportAndExportSayItOnce() {
        // A runtime folder that cannot be made: nothing attaches.
        WriteFixtureFile(m_env->Root() / "not-a-folder", "x");
        m_env->Set("QUILLON_RUNTIME_DIR", (m_env->Root() / "not-a-folder" / "Quillon").string());
        Program program;
        // With no runtime folder the document has no share.
        QVERIFY(!program.Document()->m_pShare);
        m_boxes.shown.clear();
        // Two exports and three imports are sent, yet the failure must be told only once.
        for (UINT id : {ID_EXPORT_PALETTE, ID_IMPORT_PALETTE, ID_IMPORT_PALETTE, ID_IMPORT_PALETTE, ID_EXPORT_PALETTE}) {
            program.Frame()->SendMessage(WM_COMMAND, id);
        }
        const auto told = std::count_if(m_boxes.shown.begin(), m_boxes.shown.end(), [](const ShownMessage& shown) {
            return shown.text.contains(QStringLiteral("could not join"));
        });
        QCOMPARE(told, 1);
    }

    void copyPutsThePictureWithThePaletteShown() {
        RecordingClipboard clipboard;
        Program program;
        const LOGPALETTE colours = Colours(9);
        program.Document()->SetDocPalette(&colours);
        program.Frame()->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        // The clipboard holds a packed DIB: a 40-byte BITMAPINFOHEADER, then 256 four-byte colour
        // entries (1024 bytes), then the pixels.
        QVERIFY(clipboard.bytes.size() > 40 + 1024);
        // Byte 14 is the low byte of biBitCount, after biSize, biWidth and biHeight (4 bytes each)
        // and biPlanes (2).
        QCOMPARE(clipboard.bytes[14], BYTE{8});  // bits per pixel
        // The colour table holds blue, green, red of each entry.
        QCOMPARE(clipboard.bytes[40 + 4 * 5 + 2], colours.palPalEntry[5].peRed);
        QCOMPARE(clipboard.bytes[40 + 4 * 5 + 1], colours.palPalEntry[5].peGreen);
    }

private:
    // Captured when the test object is built, before any test changes directory; cleanup returns
    // to it.
    const std::filesystem::path m_cwd = std::filesystem::current_path();
    // No box ever waits for a user; this installation names no palette holder to launch.
    ScriptedMessageBoxes m_boxes;
    // Installed by address in init, so changes to it reach the screen metrics the program reads.
    FixedScreenMetrics m_metrics;
    // Optional, so init can build a new one for each test and cleanup can destroy it.
    std::optional<TempEnvironment> m_env;
};

// Builds the application and runs the slots; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_MAIN(MainFrameTest)
#include "MainFrame_qtest.moc"
