// The tool settings windows: placement, stamp sizing, the side bar's reactions, painting,
// the Pen's brush and the settings kept from one window to the next.
#include "lib/core/IntegerTables.h"
#include "lib/system/RegistryHelpers.h"
#include "paint/tools/BlackHoleDib.h"
#include "paint/tools/NebulaDib.h"
#include "paint/tools/Nova.h"
#include "paint/tools/NovaDib.h"
#include "paint/tools/SquiggleDib.h"
#include "paint/tools/TriangleFillDib.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/Palette.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/win/RegistryStore.h"

#include "tests/support/FixedScreen.h"
#include "tests/support/RecordingHelpViewer.h"
#include "tests/support/ScriptedDialogs.h"
#include "paint/shell/ShellHelp.h"
#include "tests/support/TempEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <array>
#include <cstring>
#include <optional>

namespace {

// Not the program's own key: the windows keep their values where their host says.
const wchar_t kKey[] = L"Software\\Quillon\\Tool Host\\Settings";

// The document's palette: entry i is (i, 255 - i, i / 2).
QRgb EntryColor(int i) { return qRgb(i, 255 - i, i / 2); }

// Stands in for the paint document. It offers a 256-entry palette whose entry i is EntryColor(i),
// a 160 × 120 picture made with that palette, a 60 ms frame period and kKey for settings. Clearing
// hasDocument makes both the palette and the picture come back null.
class Host : public ToolWindowHost {
public:
    Host() {
        LOGPALETTE palette{};
        // 0x300 is the version number a LOGPALETTE carries.
        palette.palVersion = 0x300;
        palette.palNumEntries = 256;
        for (int i = 0; i < 256; ++i) {
            palette.palPalEntry[i] = {BYTE(qRed(EntryColor(i))), BYTE(qGreen(EntryColor(i))),
                                      BYTE(qBlue(EntryColor(i))), 0};
        }
        m_palette.CreatePalette(&palette);
        // The picture uses the same palette, so colours on screen can be checked against
        // EntryColor.
        picture.CreateDib(160, 120, 0, 0, &palette);
    }
    CPalette* GetDocPalette() const override { return hasDocument ? &m_palette : nullptr; }
    const CDib8Bit* GetDocImage() const override { return hasDocument ? &picture : nullptr; }
    UINT GetFramePeriodMs() const override { return 60; }
    const wchar_t* GetSettingsKey() const override { return kKey; }
    void ShowHelp(DWORD context) override { ShowHelpContext(context); }
    int RunFileDialog(CFileDialog& dialog) override { return dialog.DoModal(); }

    bool hasDocument = true;
    CDib8Bit picture;

private:
    // This is mutable because the const GetDocPalette hands out a non-const pointer to it.
    mutable CPalette m_palette;
};

// QCOMPARE returns from the enclosing function on failure, so this helper returns void. A failed
// write is recorded, ends the helper, and the caller goes on.
void WriteDword(const wchar_t* name, DWORD value) { QCOMPARE(RegWriteDword(HKEY_CURRENT_USER, kKey, name, value), 0); }

// Returns nullopt when the value cannot be read, so a test can tell a value that was never saved
// from a saved 0.
std::optional<int> ReadDword(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kKey, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return static_cast<int>(value);
}

CRect WindowRect(const CWnd& wnd) {
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}

int Position(CNova& nova, UINT id) { return nova.GetSideBar().GetScrollBar(id)->GetScrollPos(); }

// As the bar's scroll bar reports a user's action to the bar.
void Scroll(CNova& nova, UINT id, UINT code, int thumb = 0) {
    // WM_HSCROLL carries the code in the low word, the thumb position in the high word and the
    // scroll bar's handle in lParam, which tells the side bar which of its bars moved.
    const CScrollBar* bar = nova.GetSideBar().GetScrollBar(id);
    nova.GetSideBar().SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(thumb)),
                                  reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
}

// As a click does, wherever the button lies in the window.
void Click(CNova& nova, UINT id) {
    // click() toggles a checkable button and emits its signals as a mouse click would, whether or
    // not the button is on screen.
    static_cast<QAbstractButton*>(nova.GetSideBar().GetDlgItem(id)->GetWidget())->click();
}

QString Text(CNova& nova, UINT id) { return nova.GetSideBar().GetDlgItem(id)->GetWindowText(); }

// Compares the sizes, then GetRowBytes × height bytes from pixel (0, 0), so every stored row byte
// counts, not only the visible width.
bool SameBytes(const CNovaDib& a, const CNovaDib& b) {
    return a.GetSize().cx == b.GetSize().cx && a.GetSize().cy == b.GetSize().cy &&
           std::memcmp(a.GetPixelAddress(0, 0), b.GetPixelAddress(0, 0),
                       static_cast<std::size_t>(a.GetRowBytes()) * a.GetSize().cy) == 0;
}

}  // namespace

class NovaTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh temporary environment, a fixed screen and a new host, created in that
    // order. cleanup destroys them in the reverse order.
    void init() {
        m_environment.emplace();
        m_screen.emplace();
        m_host.emplace();
    }
    void cleanup() {
        m_host.reset();
        m_screen.reset();
        m_environment.reset();
    }

    void opensAtItsRectangleWithASquareStampBesideTheBar() {
        CNova nova(TOOL_NOVA, *m_host);
        QVERIFY(nova.CreateToolWindow(nullptr, FALSE));
        QVERIFY(!nova.IsWindowVisible());
        QCOMPARE(nova.GetWindowText(), QStringLiteral("Configure Nova"));
        // This is the Nova's default rectangle, 390 × 300.
        QCOMPARE(WindowRect(nova), CRect(10, 250, 400, 550));

        const int bar = nova.GetSideBar().GetDockedWidth();
        QVERIFY(bar >= 240);  // 120 dialog units at 8 pixels a unit, and the dock's margins
        CRect area(0, 0, 390, 300);
        // GetStampArea takes the client rectangle and keeps the part to the right of the docked
        // bar.
        nova.GetStampArea(&area);
        QCOMPARE(area, CRect(bar, 0, 390, 300));
        // The smaller side of the stamp area, built at once although the window is hidden.
        const int size = std::min(390 - bar, 300);
        QCOMPARE(nova.GetStampSize(), size);
        QVERIFY(nova.GetStamp());
        QCOMPARE(nova.GetStamp()->GetSize().cx, size);
        // The window can shrink no further than the bar plus a 40-pixel stamp across, and the
        // bar's width down.
        QCOMPARE(nova.GetMinTrackWidth(), bar + 40);
        QCOMPARE(nova.GetMinTrackHeight(), bar);
    }

    void aNarrowWindowIsWidenedAndCannotBeMadeSmaller() {
        CNova nova(TOOL_SOL, *m_host);
        // A 100 × 100 request is widened to the minimum track size, which leaves a stamp of 40. A
        // later move to 60 × 60 is refused the same way.
        QVERIFY(nova.Create({}, {}, WS_POPUP, {0, 0, 100, 100}, nullptr, 0));
        const int bar = nova.GetSideBar().GetDockedWidth();
        QCOMPARE(WindowRect(nova), CRect(0, 0, bar + 40, bar));
        QCOMPARE(nova.GetStampSize(), 40);
        nova.MoveWindow({0, 0, 60, 60}, TRUE);
        QCOMPARE(WindowRect(nova), CRect(0, 0, bar + 40, bar));
    }

    // Each row gives how many of the four placement values are stored, the saved left and the
    // saved width; top is always 120 and height 400. Missing, empty, negative or oversized values
    // give the Neutron Star's default rectangle. A rectangle that runs off the desktop is centred:
    // (1920 − 500) / 2 = 710 and (1040 − 400) / 2 = 320.
    void aSavedPlacementIsUsedWhenItIsWholeAndFits_data() {
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<CRect>("expected");
        // The desktop is the work area 0, 0, 1920, 1040 of the one screen.
        QTest::newRow("inside") << 4 << 100 << 500 << CRect(100, 120, 600, 520);
        QTest::newRow("three of four values") << 3 << 100 << 500 << CRect(20, 250, 410, 620);
        QTest::newRow("partly off the desktop: centred") << 4 << 1800 << 500 << CRect(710, 320, 1210, 720);
        QTest::newRow("no width") << 4 << 100 << 0 << CRect(20, 250, 410, 620);
        QTest::newRow("a negative width") << 4 << 100 << -16 << CRect(20, 250, 410, 620);
        QTest::newRow("wider than the desktop") << 4 << 100 << 5000 << CRect(20, 250, 410, 620);
        // Here left plus width would pass the largest int, and the window is still centred.
        QTest::newRow("far right edge") << 4 << 0x7FFFFFF0 << 500 << CRect(710, 320, 1210, 720);
    }
    void aSavedPlacementIsUsedWhenItIsWholeAndFits() {
        QFETCH(int, values);
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(CRect, expected);
        WriteDword(L"nebula_left", static_cast<DWORD>(left));
        WriteDword(L"nebula_top", 120);
        WriteDword(L"nebula_width", static_cast<DWORD>(width));
        // The three-value row leaves out only the height.
        if (values == 4) WriteDword(L"nebula_height", 400);
        CNova nova(TOOL_NEUTRON_STAR, *m_host);
        // ignoreMessage also fails the test if the warning never arrives, so each unusable width
        // has to report "not usable".
        if (width <= 0 || width > 1920) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not usable"));
        QVERIFY(nova.CreateToolWindow(nullptr, FALSE));
        QCOMPARE(WindowRect(nova), expected);
    }

    void aResizeBuildsAStampOnlyForANewSizeAndNotWhileTheMouseIsCaptured() {
        CNova nova(TOOL_NOVA, *m_host);
        QVERIFY(nova.CreateToolWindow(nullptr, TRUE));
        QVERIFY(QTest::qWaitForWindowExposed(nova.GetWidget()));
        const int bar = nova.GetSideBar().GetDockedWidth();
        // The first stamp's address shows whether a resize built a new one.
        const CNovaDib* first = nova.GetStamp();
        // Taller only: the area's width still decides.
        nova.MoveWindow({10, 250, 400, 600}, TRUE);
        // QTRY_COMPARE keeps processing events until the resize has reached the widget.
        QTRY_COMPARE(nova.GetWidget()->height(), 350);
        QCOMPARE(nova.GetStamp(), first);

        CWnd other;
        QVERIFY(other.Create({}, {}, 0, {0, 0, 10, 10}, nullptr, 0));
        // While another window holds the mouse capture, a resize changes the window but keeps the
        // old stamp, even though the area's width changed.
        other.SetCapture();
        nova.MoveWindow({10, 250, 10 + bar + 100, 600}, TRUE);
        QTRY_COMPARE(nova.GetWidget()->width(), bar + 100);
        QCOMPARE(nova.GetStamp(), first);
        CWnd::ReleaseCapture();
        // After the capture is released, the next resize builds a stamp of 90, the area's new
        // width.
        nova.MoveWindow({10, 250, 10 + bar + 90, 600}, TRUE);
        QTRY_COMPARE(nova.GetStampSize(), 90);
        QCOMPARE(nova.GetStamp()->GetSize().cx, 90);
    }

    void theStoredValuesOrTheToolsDefaultsReachTheBar_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("exploding");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("extra");
        QTest::newRow("Nova defaults") << int(TOOL_NOVA) << false << 1 << true << 5 << 0;
        QTest::newRow("Neutron Star defaults") << int(TOOL_NEUTRON_STAR) << false << 1 << true << 1 << 0;
        QTest::newRow("Sol defaults") << int(TOOL_SOL) << false << 1 << true << 6 << 0;
        QTest::newRow("Pen defaults") << int(TOOL_PEN) << false << 1 << false << 15 << 6;
        // Stored: phase 300, imploding, zoom 40, extra 70; each bar keeps them inside its range.
        QTest::newRow("Nova stored") << int(TOOL_NOVA) << true << 255 << false << 10 << 0;
        QTest::newRow("Neutron Star stored") << int(TOOL_NEUTRON_STAR) << true << 255 << false << 6 << 70;
        QTest::newRow("Sol stored") << int(TOOL_SOL) << true << 255 << false << 12 << 0;
        QTest::newRow("Pen stored") << int(TOOL_PEN) << true << 255 << false << 30 << 20;
    }
    void theStoredValuesOrTheToolsDefaultsReachTheBar() {
        QFETCH(int, tool);
        QFETCH(bool, stored);
        QFETCH(int, phase);
        QFETCH(bool, exploding);
        QFETCH(int, zoom);
        QFETCH(int, extra);
        // The Neutron Star's values use the "nebula" prefix, as its placement values do in the
        // previous test.
        const std::wstring prefix = tool == TOOL_NOVA  ? L"nova"
                                    : tool == TOOL_SOL ? L"sol"
                                    : tool == TOOL_PEN ? L"squiggle"
                                                       : L"nebula";
        // The stored values are clamped by each bar. A phase of 300 becomes 255. A zoom of 40
        // becomes the bar's end: 10 for Nova, 6 for Neutron Star, 12 for Sol and 30 for Pen. A
        // fade of 70 fits, while the Pen's brush radius of 70 drops to 20.
        if (stored) {
            WriteDword((prefix + L"_color_phase_angle").c_str(), 300);
            WriteDword((prefix + L"_exploding_flag").c_str(), 0);
            WriteDword((prefix + L"_zoom_factor").c_str(), 40);
            // The fade and brush radius names carry no tool prefix, so they are written whatever
            // the tool.
            WriteDword(L"nebula_fade_percent", 70);
            WriteDword(L"squiggle_brush_radius", 70);
        }
        // The Neutron Star's stamp needs the integer tables. They are freed again at the end of
        // the test.
        QCOMPARE(BuildIntegerTables(), 0);
        CNova nova(static_cast<ToolType>(tool), *m_host);
        QVERIFY(nova.CreateToolWindow(nullptr, FALSE));
        // The host has a document, so the settings load while the window is created.
        QVERIFY(nova.IsSettingsLoaded());
        QCOMPARE(Position(nova, IDC_PHASE), phase);
        QCOMPARE(nova.GetSideBar().IsChecked(IDC_EXPLODE), exploding);
        QCOMPARE(nova.GetSideBar().IsChecked(IDC_IMPLODE), !exploding);
        QCOMPARE(Position(nova, IDC_ZOOM), zoom);
        QCOMPARE(Text(nova, IDC_ZOOM_LABEL),
                 QStringLiteral("%1 = %2").arg(tool == TOOL_PEN ? "Speed Factor" : "Zoom Factor").arg(zoom));
        QCOMPARE(Text(nova, IDC_PHASE_LABEL), FormatPhaseDelay(phase, 60));
        const bool hasExtra = tool == TOOL_PEN || tool == TOOL_NEUTRON_STAR;
        QCOMPARE(nova.GetSideBar().GetDlgItem(IDC_EXTRA)->GetWidget()->isHidden(), !hasExtra);
        if (hasExtra) QCOMPARE(Position(nova, IDC_EXTRA), extra);
        if (tool == TOOL_PEN) {
            QCOMPARE(Text(nova, IDC_EXPLODE), QStringLiteral("Forward"));
            QCOMPARE(Text(nova, IDC_EXTRA_LABEL), QStringLiteral("Brush radius = %1").arg(extra));
        }
        if (tool == TOOL_NEUTRON_STAR) QCOMPARE(Text(nova, IDC_EXTRA_LABEL), QStringLiteral("Fade = %1%").arg(extra));
        // The stamp is built from the bar.
        QCOMPARE(nova.GetStamp()->m_nColorPhaseAngle, phase);
        QCOMPARE(nova.GetStamp()->m_bExploding != 0, exploding);
        QCOMPARE(nova.GetStamp()->m_nZoomFactor, zoom);
        FreeIntegerTables();
    }

    void destroyingSavesThePlacementAndTheStampsValuesForTheNextWindow() {
        {
            CNova pen(TOOL_PEN, *m_host);
            QVERIFY(pen.CreateToolWindow(nullptr, FALSE));
            pen.MoveWindow({300, 200, 900, 700}, TRUE);
            Scroll(pen, IDC_PHASE, SB_THUMBTRACK, 40);
            Scroll(pen, IDC_ZOOM, SB_PAGELEFT);
            // Line right takes the brush radius from its default of 6 to 7.
            Scroll(pen, IDC_EXTRA, SB_LINERIGHT);
            // The Pen opens moving backward; this click sets it forward, which is saved as an
            // exploding flag of 1.
            Click(pen, IDC_EXPLODE);
            // DestroyWindow writes the placement and the stamp's values under the squiggle prefix.
            QVERIFY(pen.DestroyWindow());
        }
        QCOMPARE(ReadDword(L"squiggle_left"), 300);
        QCOMPARE(ReadDword(L"squiggle_top"), 200);
        QCOMPARE(ReadDword(L"squiggle_width"), 600);
        QCOMPARE(ReadDword(L"squiggle_height"), 500);
        QCOMPARE(ReadDword(L"squiggle_color_phase_angle"), 40);
        QCOMPARE(ReadDword(L"squiggle_exploding_flag"), 1);
        QCOMPARE(ReadDword(L"squiggle_zoom_factor"), 12);  // 15 less a page of 3
        QCOMPARE(ReadDword(L"squiggle_brush_radius"), 7);

        // A new Pen window reads all of them back.
        CNova again(TOOL_PEN, *m_host);
        QVERIFY(again.CreateToolWindow(nullptr, FALSE));
        QCOMPARE(WindowRect(again), CRect(300, 200, 900, 700));
        QCOMPARE(Position(again, IDC_PHASE), 40);
        QVERIFY(again.GetSideBar().IsChecked(IDC_EXPLODE));
        QCOMPARE(Position(again, IDC_ZOOM), 12);
        QCOMPARE(Position(again, IDC_EXTRA), 7);

        // The Black Hole keeps its placement only; deleting the window object saves too.
        {
            CNova hole(TOOL_BLACK_HOLE, *m_host);
            QVERIFY(hole.CreateToolWindow(nullptr, FALSE));
        }
        // 50 is the Black Hole's default left. It is saved although the window never moved, and no
        // phase is saved for this tool.
        QCOMPARE(ReadDword(L"black_hole_left"), 50);
        QCOMPARE(ReadDword(L"black_hole_color_phase_angle"), std::nullopt);
    }

    void movingThePhaseShiftsTheStampInPlace() {
        CNova nova(TOOL_NOVA, *m_host);
        QVERIFY(nova.CreateToolWindow(nullptr, FALSE));
        CNovaDib* stamp = nova.GetStamp();
        Scroll(nova, IDC_PHASE, SB_THUMBTRACK, 200);
        Scroll(nova, IDC_PHASE, SB_PAGERIGHT);  // a page of 25 wraps the high indices round to 1..
        // Dragging the thumb to 200 and then paging 25 to 225 keeps the same stamp object, so the
        // indices were shifted in place.
        QCOMPARE(nova.GetStamp(), stamp);
        QCOMPARE(stamp->m_nColorPhaseAngle, 225);
        QCOMPARE(Text(nova, IDC_PHASE_LABEL), FormatPhaseDelay(225, 60));
        CNovaDib fresh(256);
        // A fresh build with the Nova's defaults at phase 225 must match byte for byte, so
        // shifting in place gives the same result as rebuilding.
        QCOMPARE(fresh.BuildStamp(nova.GetStampSize(), 225, 1, 5, 1), 0);
        QVERIFY(SameBytes(*stamp, fresh));
    }

    // With the eraser on, the Pen's stamp is filled with index 128, its transparent value. Moving
    // the phase must leave that background at 128.
    void movingThePhaseKeepsTheErasersBackground() {
        CNova pen(TOOL_PEN, *m_host);
        QVERIFY(pen.CreateToolWindow(nullptr, FALSE));
        Click(pen, IDC_ERASER);
        QCOMPARE(*pen.GetStamp()->GetPixelAddress(0, 0), BYTE{128});
        Scroll(pen, IDC_PHASE, SB_THUMBTRACK, 60);
        const CNovaDib* stamp = pen.GetStamp();
        QCOMPARE(stamp->TransparentValue(), BYTE{128});
        QCOMPARE(*stamp->GetPixelAddress(0, 0), BYTE{128});
        QCOMPARE(stamp->m_nColorPhaseAngle, 60);
    }

    void zoomAndDirectionRebuildAndTheFadeRedrawsTheSameStamp() {
        QCOMPARE(BuildIntegerTables(), 0);
        CNova star(TOOL_NEUTRON_STAR, *m_host);
        QVERIFY(star.CreateToolWindow(nullptr, FALSE));
        const CNovaDib* first = star.GetStamp();
        // Changing the fade redraws the existing stamp through its fade instead of building
        // another.
        Scroll(star, IDC_EXTRA, SB_THUMBTRACK, 30);
        QCOMPARE(star.GetStamp(), first);
        QCOMPARE(static_cast<CNebulaDib*>(star.GetStamp())->GetFade(), 30);
        QCOMPARE(Text(star, IDC_EXTRA_LABEL), QStringLiteral("Fade = 30%"));

        // SB_RIGHT takes the zoom to its end, 6. That builds a new stamp, and the fade of 30 is
        // carried into it.
        Scroll(star, IDC_ZOOM, SB_RIGHT);
        QVERIFY(star.GetStamp() != first);
        QCOMPARE(star.GetStamp()->m_nZoomFactor, 6);
        QCOMPARE(Text(star, IDC_ZOOM_LABEL), QStringLiteral("Zoom Factor = 6"));
        QCOMPARE(star.GetStamp()->m_nExtraParam, 30);

        const CNovaDib* zoomed = star.GetStamp();
        Click(star, IDC_EXPLODE);  // already exploding
        QCOMPARE(star.GetStamp(), zoomed);
        Click(star, IDC_IMPLODE);
        QCOMPARE(star.GetStamp()->m_bExploding, 0);
        QVERIFY(!star.GetSideBar().IsChecked(IDC_EXPLODE));
        FreeIntegerTables();
    }

    // Solid colour and eraser are never both on: choosing one clears the other, and clicking a
    // checked one turns it off.
    void solidColourAndEraserExcludeEachOther() {
        CNova pen(TOOL_PEN, *m_host);
        QVERIFY(pen.CreateToolWindow(nullptr, FALSE));
        CNovaSideBar& bar = pen.GetSideBar();
        Click(pen, IDC_SOLID_COLOR);
        QVERIFY(static_cast<CSquiggleDib*>(pen.GetStamp())->m_bSolidColor);
        Click(pen, IDC_ERASER);
        QVERIFY(bar.IsChecked(IDC_ERASER) && !bar.IsChecked(IDC_SOLID_COLOR));
        auto* stamp = static_cast<CSquiggleDib*>(pen.GetStamp());
        QVERIFY(stamp->m_bEraser && !stamp->m_bSolidColor);
        Click(pen, IDC_SOLID_COLOR);
        QVERIFY(!bar.IsChecked(IDC_ERASER) && bar.IsChecked(IDC_SOLID_COLOR));
        Click(pen, IDC_SOLID_COLOR);
        QVERIFY(!bar.IsChecked(IDC_ERASER) && !bar.IsChecked(IDC_SOLID_COLOR));
        Click(pen, IDC_STRAIGHT_LINE);
        QVERIFY(static_cast<CSquiggleDib*>(pen.GetStamp())->m_bStraightLine);
    }

    void thePensBrushIsKeptUntilItsRadiusOrEraserChanges() {
        CNova pen(TOOL_PEN, *m_host);
        QVERIFY(pen.CreateToolWindow(nullptr, FALSE));
        CNovaDib* brush = nullptr;
        CDib8Bit* work = nullptr;
        pen.GetPenBrushDibs(&brush, &work);
        QVERIFY(brush && work);
        // The brush spans 2r + 3 pixels, so 15 for radius 6 and 17 for radius 7, and the work
        // bitmap always matches it.
        QCOMPARE(brush->GetSize().cx, 15);  // radius 6
        QCOMPARE(work->GetSize().cx, 15);
        QCOMPARE(pen.GetPenBrush(), brush);

        // With the eraser on, the Pen's brush becomes a Black Hole stamp.
        Click(pen, IDC_ERASER);
        CNovaDib* eraser = pen.GetPenBrush();
        QVERIFY(dynamic_cast<CBlackHoleDib*>(eraser));
        Scroll(pen, IDC_EXTRA, SB_LINERIGHT);
        pen.GetPenBrushDibs(&brush, &work);
        QCOMPARE(brush->GetSize().cx, 17);
        QCOMPARE(work->GetSize().cx, 17);
        // SB_LEFT takes the radius to its low end, where the Pen has neither a brush nor a work
        // bitmap.
        Scroll(pen, IDC_EXTRA, SB_LEFT);
        pen.GetPenBrushDibs(&brush, &work);
        QVERIFY(!brush && !work);

        CNova nova(TOOL_NOVA, *m_host);
        QVERIFY(nova.CreateToolWindow(nullptr, FALSE));
        // A Nova window has no pen brush.
        QCOMPARE(nova.GetPenBrush(), nullptr);
    }

    void theStampStandsOnTheColourOfItsTransparentIndex() {
        CNova hole(TOOL_BLACK_HOLE, *m_host);
        QVERIFY(hole.CreateToolWindow(nullptr, TRUE));
        QVERIFY(QTest::qWaitForWindowExposed(hole.GetWidget()));
        const int bar = hole.GetSideBar().GetDockedWidth();
        const int size = hole.GetStampSize();
        const QImage image = hole.GetWidget()->grab().toImage();
        // The stamp is centred in the area right of the bar, whose client size here is 440 × 400,
        // so x = bar + (440 − bar − size) / 2 and y = (400 − size) / 2.
        const int x = bar + (440 - bar - size) / 2;
        const int y = (400 - size) / 2;
        // The margin, the stamp's corner and the far corner all show palette entry 128, the
        // transparent index. The middle of the disc shows entry 0.
        QCOMPARE(image.pixel(bar + 1, 1), EntryColor(128));                // the margin
        QCOMPARE(image.pixel(x + 1, y + 1), EntryColor(128));              // the stamp's own surround
        QCOMPARE(image.pixel(x + size / 2, y + size / 2), EntryColor(0));  // its disc
        QCOMPARE(image.pixel(439, 399), EntryColor(128));

        // Only the Help button is left on the Black Hole's bar.
        for (const UINT id : {IDC_PHASE, IDC_PHASE_LABEL, IDC_EXPLODE, IDC_IMPLODE, IDC_DIRECTION_GROUP, IDC_ZOOM,
                              IDC_ZOOM_LABEL, IDC_EXTRA, IDC_EXTRA_LABEL}) {
            QVERIFY2(hole.GetSideBar().GetDlgItem(id)->GetWidget()->isHidden(), qPrintable(QString::number(id)));
        }
        QVERIFY(hole.GetSideBar().GetDlgItem(IDC_HELP_BUTTON)->GetWidget()->isVisible());
    }

    void closingOnlyHidesTheWindow() {
        CNova nova(TOOL_NOVA, *m_host);
        QVERIFY(nova.CreateToolWindow(nullptr, TRUE));
        const CNovaDib* stamp = nova.GetStamp();
        // close() returns false because the close is refused; the window is only hidden and keeps
        // its stamp.
        QVERIFY(nova.GetWidget()->close() == false);
        QVERIFY(!nova.IsWindowVisible());
        QCOMPARE(nova.GetStamp(), stamp);
        nova.ShowWindow(SW_SHOW);
        // The close command hides the window the same way and leaves the widget in place.
        nova.SendMessage(WM_COMMAND, ID_TOOL_WINDOW_CLOSE);
        QVERIFY(!nova.IsWindowVisible());
        QVERIFY(nova.GetWidget());
    }

    void theFillListsSelectTheStoredPatternAndImageFileEnablesBrowse() {
        // Collects every message box the windows show, read back through boxes.shown.
        ScriptedMessageBoxes boxes;
        WriteDword(L"triangle_fill_pattern", 99);
        CNova triangle(TOOL_TRIANGLE, *m_host);
        QVERIFY(triangle.CreateToolWindow(nullptr, FALSE));
        auto* list = static_cast<QComboBox*>(triangle.GetSideBar().GetDlgItem(IDC_PATTERN)->GetWidget());
        // The Triangle lists 19 patterns and the Bucket 20. In the Bucket, index 19 is the image
        // file choice.
        QCOMPARE(list->count(), 19);
        QCOMPARE(list->currentIndex(), 0);  // no entry has the stored id
        QCOMPARE(Text(triangle, IDC_PATTERN_FILE), QStringLiteral("leaves1.gif"));

        CNova bucket(TOOL_BUCKET, *m_host);
        QVERIFY(bucket.CreateToolWindow(nullptr, FALSE));
        list = static_cast<QComboBox*>(bucket.GetSideBar().GetDlgItem(IDC_PATTERN)->GetWidget());
        QCOMPARE(list->count(), 20);
        QCOMPARE(list->currentText(), QStringLiteral("Flow Southwest to Northeast"));  // the default, id 5
        CWnd* browse = bucket.GetSideBar().GetDlgItem(IDC_BROWSE);
        CWnd* file = bucket.GetSideBar().GetDlgItem(IDC_PATTERN_FILE);
        QVERIFY(!browse->IsWindowEnabled() && !file->IsWindowEnabled());
        list->setCurrentIndex(19);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the test emits it as a pick would.
        emit list->activated(19);
        QVERIFY(browse->IsWindowEnabled() && file->IsWindowEnabled());
        // The default file is not there: the user is told, and the Bucket has nothing to fill with.
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(boxes.shown[0].text.contains(QStringLiteral("leaves1.gif")));
        QVERIFY(bucket.PatternFailed());
        QCOMPARE(bucket.GetStamp(), nullptr);
        // Any other pattern disables Browse and the file name again.
        list->setCurrentIndex(2);
        emit list->activated(2);
        QVERIFY(!browse->IsWindowEnabled() && !file->IsWindowEnabled());
    }

    void theFillListsShowTheirLongestNameWhole_data() {
        QTest::addColumn<int>("tool");
        QTest::newRow("Triangle") << int{TOOL_TRIANGLE};
        QTest::newRow("Bucket") << int{TOOL_BUCKET};
    }
    void theFillListsShowTheirLongestNameWhole() {
        QFETCH(int, tool);
        // A font wider than the one the template's list was measured for.
        const struct WideFont {
            QFont old = QApplication::font();
            // The constructor swaps in a font 1.5 times larger, and the destructor puts the old
            // one back even when a check returns early.
            WideFont() {
                QFont wide = old;
                wide.setPointSizeF(old.pointSizeF() * 1.5);
                QApplication::setFont(wide);
            }
            ~WideFont() { QApplication::setFont(old); }
        } wideFont;
        CNova nova(static_cast<ToolType>(tool), *m_host);
        QVERIFY(nova.CreateToolWindow(nullptr, FALSE));
        auto* list = static_cast<QComboBox*>(nova.GetSideBar().GetDlgItem(IDC_PATTERN)->GetWidget());
        int longest = 0;
        for (int i = 0; i < list->count(); ++i) {
            // This is the widest item text in the list's own font.
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        }
        QStyleOptionComboBox option;
        option.initFrom(list);
        // The combo box's edit field, where the chosen text is drawn, must be at least as wide as
        // that text.
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        QVERIFY2(field.width() >= longest, qPrintable(QStringLiteral("%1 < %2").arg(field.width()).arg(longest)));
        // The bar grew with it: the list stays inside its group and the bar, and the stamp beside them.
        const QWidget* bar = nova.GetSideBar().GetWidget();
        QVERIFY(nova.GetSideBar().GetDlgItem(1032)->GetWidget()->geometry().contains(list->geometry()));
        QVERIFY(list->geometry().right() < bar->width());
        CRect area(0, 0, 2000, 300);
        nova.GetStampArea(&area);
        QVERIFY(area.left >= bar->width());
    }

    void theFillWindowsBuildTheirPatternsForThePictureAndKeepTheirChoices() {
        QCOMPARE(BuildIntegerTables(), 0);
        ScriptedFileDialogs files;
        {
            CNova bucket(TOOL_BUCKET, *m_host);
            QVERIFY(bucket.CreateToolWindow(nullptr, FALSE));
            // The Bucket's stamp is a fill pattern the size of the document's picture, 160 × 120,
            // with a scratch bitmap of the same size. It starts on pattern 5.
            auto* pattern = dynamic_cast<CBucketFillDib*>(bucket.GetStamp());
            QVERIFY(pattern);
            QCOMPARE(pattern->GetSize(), CSize(160, 120));
            QCOMPARE(bucket.GetPatternScratch()->GetSize(), CSize(160, 120));
            QCOMPARE(pattern->m_nFillPattern, 5);
            // A resize keeps the Bucket's pattern, which has the picture's size.
            bucket.MoveWindow({70, 250, 500, 700}, TRUE);
            QCOMPARE(bucket.GetStamp(), pattern);

            // A weave takes zooms up to 24; the pattern is built anew with the choice.
            Scroll(bucket, IDC_ZOOM, SB_THUMBTRACK, 12);
            auto* list = static_cast<QComboBox*>(bucket.GetSideBar().GetDlgItem(IDC_PATTERN)->GetWidget());
            // List index 11 is pattern 12; ids here run one above the index, as index 19 is saved
            // below as pattern 20.
            list->setCurrentIndex(11);
            emit list->activated(11);
            const auto* weave = dynamic_cast<CBucketFillDib*>(bucket.GetStamp());
            QCOMPARE(weave->m_nFillPattern, 12);
            QCOMPARE(weave->m_nZoomFactor, 12);
            int low = 0;
            int high = 0;
            bucket.GetSideBar().GetScrollBar(IDC_ZOOM)->GetScrollRange(&low, &high);
            QCOMPARE(high, 24);
            // Solid takes zoom 1 only.
            list->setCurrentIndex(0);
            emit list->activated(0);
            QCOMPARE(Position(bucket, IDC_ZOOM), 1);
            QCOMPARE(Text(bucket, IDC_ZOOM_LABEL), QStringLiteral("Zoom Factor = 1"));

            // Browse: the chosen picture becomes the pattern.
            const std::filesystem::path tileFile = m_environment->Home() / "tile.gif";
            // A 4 × 3 picture with index 9 at (1, 1) is saved as the tile.
            CDib8Bit tile;
            QCOMPARE(tile.CreateDib(4, 3, 0, 0, nullptr), 0);
            *tile.GetPixelAddress(1, 1) = 9;
            QCOMPARE(tile.SaveImageFile(tileFile, 2), 0);
            ScriptedMessageBoxes boxes;
            list->setCurrentIndex(19);
            emit list->activated(19);
            // The scripted file dialog answers the Browse click with the tile's path.
            files.answers.push_back({tileFile, 1});
            Click(bucket, IDC_BROWSE);
            QCOMPARE(boxes.shown.size(), std::size_t{1});  // the default file, which is not there
            QCOMPARE(files.requests.size(), std::size_t{1});
            QCOMPARE(files.requests[0].title, QStringLiteral("Select Fill Pattern Image File"));
            QCOMPARE(files.requests[0].defaultExt, QStringLiteral("gif"));
            QCOMPARE(Text(bucket, IDC_PATTERN_FILE), QStringLiteral("tile.gif"));
            QVERIFY(bucket.GetStamp());
            // Row 1 of the 3-row tile appears at row 118 = 120 − 3 + 1, so the tile's rows are
            // counted from the bottom edge of the 160 × 120 pattern.
            QCOMPARE(*bucket.GetStamp()->GetPixelAddress(1, 120 - 3 + 1), 9);
            // Destroying the window saves the pattern, the zoom and the file path.
            QVERIFY(bucket.DestroyWindow());
        }
        // Pattern 20 is the image file entry, and the zoom stays at the 1 that Solid set. The path
        // buffer's size is passed in bytes, through sizeof.
        QCOMPARE(ReadDword(L"bucket_fill_pattern"), 20);
        QCOMPARE(ReadDword(L"bucket_zoom_factor"), 1);
        std::array<wchar_t, 260> stored{};
        QCOMPARE(RegReadString(HKEY_CURRENT_USER, kKey, L"bucket_fill_pattern_filepath", stored.data(),
                               sizeof stored),
                 LONG{ERROR_SUCCESS});
        QVERIFY(QString::fromWCharArray(stored.data()).endsWith(QStringLiteral("tile.gif")));

        // The Triangle shows its pattern in a sample triangle; erasing takes no phase.
        CNova triangle(TOOL_TRIANGLE, *m_host);
        QVERIFY(triangle.CreateToolWindow(nullptr, FALSE));
        // The Triangle draws its pattern into a sample triangle the size of the picture, with (80,
        // 60) inside it and (2, 2) outside.
        const CDib* preview = triangle.GetPatternPreview();
        QVERIFY(preview && preview->GetSize() == CSize(160, 120));
        QVERIFY(*preview->GetPixelAddress(80, 60) != 0);  // the side sweep inside the triangle
        QCOMPARE(*preview->GetPixelAddress(2, 2), 0);
        auto* list = static_cast<QComboBox*>(triangle.GetSideBar().GetDlgItem(IDC_PATTERN)->GetWidget());
        list->setCurrentIndex(17);
        // Pattern 17 disables the phase bar and turns the sample's outside to 128 and its inside
        // to 0.
        emit list->activated(17);
        QVERIFY(!triangle.GetSideBar().GetScrollBar(IDC_PHASE)->IsWindowEnabled());
        QCOMPARE(*triangle.GetPatternPreview()->GetPixelAddress(2, 2), 128);
        QCOMPARE(*triangle.GetPatternPreview()->GetPixelAddress(80, 60), 0);
        list->setCurrentIndex(0);
        emit list->activated(0);
        QVERIFY(triangle.GetSideBar().GetScrollBar(IDC_PHASE)->IsWindowEnabled());
        // Moving the phase shifts the sample triangle with the pattern.
        const BYTE before = *triangle.GetPatternPreview()->GetPixelAddress(80, 60);
        Scroll(triangle, IDC_PHASE, SB_LINERIGHT);
        QCOMPARE(*triangle.GetPatternPreview()->GetPixelAddress(80, 60), BYTE(before + 1));
        FreeIntegerTables();
    }

    void theHelpButtonOpensTheToolsTopicWhenTheHelpFileIsKnown() {
        RecordingHelpViewer viewer;
        CNova sol(TOOL_SOL, *m_host);
        QVERIFY(sol.CreateToolWindow(nullptr, FALSE));
        // With no help path stored, the button shows nothing.
        Click(sol, IDC_HELP_BUTTON);
        QCOMPARE(viewer.shown, QStringList());
        RegistryStore machine(m_environment->MachineStore(), RegistryStore::Access::ReadWrite);
        QCOMPARE(machine.Set(QStringLiteral("Software\\Quillon\\Corvane Paint\\Settings"),
                             QStringLiteral("Corvane_Paint_help_path"), QStringLiteral("/help/paint.chm")),
                 LONG{ERROR_SUCCESS});
        // Once the machine settings hold a help path, the viewer receives that path followed by
        // 1004.
        Click(sol, IDC_HELP_BUTTON);
        QCOMPARE(viewer.shown, QStringList{"/help/paint.chm 1004"});
    }

    void withoutADocumentNothingIsLoadedUntilTheNextResize() {
        m_host->hasDocument = false;
        CNova nova(TOOL_NOVA, *m_host);
        QVERIFY(nova.CreateToolWindow(nullptr, TRUE));
        QVERIFY(QTest::qWaitForWindowExposed(nova.GetWidget()));
        QVERIFY(!nova.IsSettingsLoaded());
        QCOMPARE(nova.GetStamp(), nullptr);  // blank, so never handed out for drawing
        m_host->hasDocument = true;
        // Once the document is back, the next resize loads the settings and builds the stamp, with
        // the Nova's default zoom of 5.
        nova.MoveWindow({10, 250, 420, 550}, TRUE);
        QTRY_VERIFY(nova.IsSettingsLoaded());
        QTRY_VERIFY(nova.GetStamp());
        QCOMPARE(Position(nova, IDC_ZOOM), 5);
    }

private:
    // These are optional so that init can build them and cleanup destroy them around every test.
    std::optional<TempEnvironment> m_environment;
    std::optional<FixedScreen> m_screen;
    std::optional<Host> m_host;
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(NovaTest)
#include "Nova_qtest.moc"
