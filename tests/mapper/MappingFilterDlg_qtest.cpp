/*
 * Drives the palette index mapping filter inside a running instance of the mapper program by
 * sending it scroll, command and close messages and real key and mouse events. Each test reads the
 * dialog back through Shown, which insists that the three bars, their group texts and GetMapping
 * agree. The tests then check the view's repaints and preview colours, the document's pixels and
 * undo position, and the values and window place stored under the settings key. init makes a fresh
 * temporary environment, fixed screen and picture for every test, and cleanup requires that no
 * filter is left open, so each test closes its dialog.
 */
#include "mapper/MappingFilterDlg.h"

#include "lib/image/Dib8Bit.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/system/RegistryHelpers.h"
#include "mapper/LumimapCommands.h"
#include "mapper/LumimapConstants.h"
#include "paint/shell/FullScreenWnd.h"
#include "paint/shell/PaintMessages.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/View.h"

#include "tests/mapper/LumimapProgram.h"
#include "tests/support/FixedScreen.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/RecordingHelpViewer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// The program's settings key under HKEY_CURRENT_USER; Store, Setting and the help test all use it.
const wchar_t* const kKey = kLumimapConstants.settingsKey;

void Store(const wchar_t* name, DWORD value) { RegWriteDword(HKEY_CURRENT_USER, kKey, name, value); }

// Empty when the value cannot be read, so a test can tell a stored 0 from no value at all.
std::optional<DWORD> Setting(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kKey, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

// A 16 x 16 palette picture whose pixel (x, y) holds index x + 16 y: every index once.
void WriteEveryIndex(const std::filesystem::path& path) {
    // The preview test relies on entries 12, 15 and 21 of this palette showing the grey levels 12,
    // 15 and 21.
    const LOGPALETTE grey = GreyRampPalette();
    CDib8Bit picture;
    // On failure QCOMPARE returns from this helper only; the failure is still recorded but the
    // caller carries on.
    QCOMPARE(picture.CreateDib(16, 16, 5906, 5906, &grey), 0);
    for (int y = 0; y < 16; ++y) {
        // x + 16 y runs from 0 at the top left to 255 at the bottom right, so the cast never
        // wraps.
        for (int x = 0; x < 16; ++x) *picture.GetPixelAddress(x, y) = static_cast<BYTE>(x + 16 * y);
    }
    QCOMPARE(picture.SaveImageFile(path, 2), 0);
}

// Lumimap with a picture open.
class Program : public LumimapProgram {
public:
    explicit Program(const std::filesystem::path& picture)
        : LumimapProgram({QString::fromStdString(picture.string())}) {}

    CView* View() const { return Frame() ? Frame()->GetActiveView() : nullptr; }
    // Reads the document's own pixels, not what is drawn, so a test can tell a preview from an
    // applied mapping.
    BYTE Pixel(int x, int y) const { return *Document()->m_pImage->GetPixelAddress(x, y); }

    // Opens the filter from the View menu.
    CMappingFilterDlg* OpenFilter() {
        // The dialog is found through the global pointer the command sets; while a filter is open,
        // a second call returns that same dialog.
        Frame()->SendMessage(WM_COMMAND, ID_MAPPING_FILTER);
        return g_pMappingFilterDlg;
    }
};

CScrollBar* Bar(CMappingFilterDlg* dialog, int id) { return static_cast<CScrollBar*>(dialog->GetDlgItem(id)); }

QString Text(CMappingFilterDlg* dialog, int id) { return dialog->GetDlgItem(id)->GetWindowText(); }

bool ApplyEnabled(CMappingFilterDlg* dialog) { return dialog->GetDlgItem(CMappingFilterDlg::kApplyButton)->IsWindowEnabled(); }

void Scroll(CMappingFilterDlg* dialog, int barId, UINT code, int position = 0) {
    // Builds WM_HSCROLL as a horizontal bar sends it: the action code in the low word, the thumb
    // position in the high word (read only for thumb actions), and the bar's window handle in
    // lParam so the dialog can tell which bar moved.
    dialog->SendMessage(WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(Bar(dialog, barId)->GetSafeHwnd()));
}

// Moves the three bars by their thumbs, the output first, so that neither drags the other.
void SetValues(CMappingFilterDlg* dialog, int minimum, int maximum, int output) {
    Scroll(dialog, CMappingFilterDlg::kOutputBar, SB_THUMBPOSITION, output);
    // Worked from 0 0 0 to 100 120 50: output 50, then the maximum at 255 gives 0 255 50, so the
    // minimum can go to 100 without pushing the maximum, and the final maximum of 120, not below
    // 100, does not pull the minimum down.
    Scroll(dialog, CMappingFilterDlg::kMaximumBar, SB_THUMBPOSITION, 255);
    Scroll(dialog, CMappingFilterDlg::kMinimumBar, SB_THUMBPOSITION, minimum);
    Scroll(dialog, CMappingFilterDlg::kMaximumBar, SB_THUMBPOSITION, maximum);
}

// What the dialog holds and shows: "min max output", bars and group texts agreeing.
QString Shown(CMappingFilterDlg* dialog) {
    const int minimum = Bar(dialog, CMappingFilterDlg::kMinimumBar)->GetScrollPos();
    const int maximum = Bar(dialog, CMappingFilterDlg::kMaximumBar)->GetScrollPos();
    const int output = Bar(dialog, CMappingFilterDlg::kOutputBar)->GetScrollPos();
    // Any disagreement yields one fixed string, so the caller's comparison fails and prints it.
    if (Text(dialog, CMappingFilterDlg::kMinimumGroup) != QStringLiteral("Input Palette Index Min = %1").arg(minimum) ||
        Text(dialog, CMappingFilterDlg::kMaximumGroup) != QStringLiteral("Input Palette Index Max = %1").arg(maximum) ||
        Text(dialog, CMappingFilterDlg::kOutputGroup) != QStringLiteral("Output Palette Index = %1").arg(output) ||
        dialog->GetMapping() != IndexMapping{minimum, maximum, output}) {
        return QStringLiteral("bars, texts and values disagree");
    }
    return QStringLiteral("%1 %2 %3").arg(minimum).arg(maximum).arg(output);
}

// Whether any pixel of the window shows the grey level.
bool ShowsGrey(QWidget* window, int level) {
    // grab renders the window as it is drawn now; converting to RGB32 makes pixel() return opaque
    // values that compare exactly with qRgb.
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Only an exact match counts, so a neighbouring grey level never passes for the one
            // sought.
            if (shown.pixel(x, y) == qRgb(level, level, level)) return true;
        }
    }
    return false;
}

// The deleted dialogs' objects go, as the event loop would let them.
void FinishClosing() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class MappingFilterDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Every test gets its own temporary environment and fixed screen, and the picture is written
    // afresh under that environment's root.
    void init() {
        m_env.emplace();
        m_screen.emplace();
        Store(L"MaximizedFlag", 0);
        m_picture = m_env->Root() / "every.gif";
        WriteEveryIndex(m_picture);
        // Only the stray settings test turns this on; with it off, the first filter of a program
        // opens at 0 0 0 in the centre, whatever the settings hold.
        RestoreMappingFilterSettings = false;
    }
    void cleanup() {
        FinishClosing();
        // A test that leaves its filter open fails here.
        QVERIFY(!g_pMappingFilterDlg);
        // Returns to the working directory captured when the test object was built, in case a
        // test's program moved it.
        std::filesystem::current_path(m_cwd);
        // The screen and the environment go in the reverse of their order in init.
        m_screen.reset();
        m_env.reset();
    }

    void opensCentredAtZeroWithApplyOff() {
        Program program(m_picture);
        QVERIFY(program.started);
        CMappingFilterDlg* dialog = program.OpenFilter();
        QVERIFY(dialog);
        QCOMPARE(dialog->GetWidget()->windowTitle(), QStringLiteral("Palette Index Mapping Filter"));
        QCOMPARE(Shown(dialog), QStringLiteral("0 0 0"));
        QVERIFY(!ApplyEnabled(dialog));
        QCOMPARE(dialog->GetDlgItem(CMappingFilterDlg::kCloseButton)->GetWindowText(), QStringLiteral("Close"));
        QVERIFY(qobject_cast<QPushButton*>(dialog->GetDlgItem(CMappingFilterDlg::kCloseButton)->GetWidget())->isDefault());
        // 271 x 147 dialog units of 8 x 16 pixels in the middle of the 1920 x 1040 work area.
        RECT rect{};
        dialog->GetWindowRect(&rect);
        // A dialog unit is a quarter of the 8-pixel width and an eighth of the 16-pixel height, 2
        // pixels each way, giving 542 x 294; centred, the left edge is (1920 - 542) / 2 = 689 and
        // the top (1040 - 294) / 2 = 373.
        QCOMPARE(CRect(rect), CRect(689, 373, 689 + 542, 373 + 294));
        // A second "Mapping Filter..." makes no second filter.
        QCOMPARE(program.OpenFilter(), dialog);
        // Each test closes its filter this way so that cleanup finds none.
        dialog->SendMessage(WM_CLOSE);
    }

    // Each row starts from 100 120 50 and sends one action to one bar.
    void theBarsStepAndDragEachOther_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        const int minimum = CMappingFilterDlg::kMinimumBar;
        const int maximum = CMappingFilterDlg::kMaximumBar;
        const int output = CMappingFilterDlg::kOutputBar;
        // Arrows step 1 and pages 10, and SB_LEFT and SB_RIGHT go to 0 and 255. A minimum moved
        // above the maximum carries the maximum with it, and a maximum moved below the minimum
        // carries the minimum, while the output bar moves alone.
        QTest::newRow("minimum arrow right") << minimum << int{SB_LINERIGHT} << 0 << "101 120 50";
        QTest::newRow("minimum page left") << minimum << int{SB_PAGELEFT} << 0 << "90 120 50";
        QTest::newRow("minimum page right") << minimum << int{SB_PAGERIGHT} << 0 << "110 120 50";
        // SB_THUMBTRACK, sent during a drag, moves the values too, not only the drag's end.
        QTest::newRow("minimum dragged past the maximum") << minimum << int{SB_THUMBTRACK} << 200 << "200 200 50";
        QTest::newRow("minimum to the right end") << minimum << int{SB_RIGHT} << 0 << "255 255 50";
        QTest::newRow("maximum arrow left") << maximum << int{SB_LINELEFT} << 0 << "100 119 50";
        QTest::newRow("maximum dragged below the minimum") << maximum << int{SB_THUMBPOSITION} << 30 << "30 30 50";
        QTest::newRow("maximum to the left end") << maximum << int{SB_LEFT} << 0 << "0 0 50";
        QTest::newRow("output page right") << output << int{SB_PAGERIGHT} << 0 << "100 120 60";
        QTest::newRow("output arrow left") << output << int{SB_LINELEFT} << 0 << "100 120 49";
    }
    void theBarsStepAndDragEachOther() {
        QFETCH(int, bar);
        QFETCH(int, code);
        QFETCH(int, position);
        QFETCH(QString, shown);
        Program program(m_picture);
        CMappingFilterDlg* dialog = program.OpenFilter();
        SetValues(dialog, 100, 120, 50);
        QCOMPARE(Shown(dialog), QStringLiteral("100 120 50"));
        // Counting starts only here, so the paints that SetValues caused are left out.
        PaintCounter view(program.View()->GetWidget());
        Scroll(dialog, bar, static_cast<UINT>(code), position);
        QCOMPARE(Shown(dialog), shown);
        // The preview follows at once.
        QCOMPARE(view.paints, 1);
        dialog->SendMessage(WM_CLOSE);
    }

    // Arrows and pages at the ends, and the end of a drag, change nothing and repaint nothing.
    void actionsThatMoveNothingDrawNothing() {
        Program program(m_picture);
        CMappingFilterDlg* dialog = program.OpenFilter();
        // Puts the output at its right end, so every action below meets an end: minimum and
        // maximum at 0 stepping left, output at 255 stepping right, SB_ENDSCROLL, and the
        // minimum's thumb sent to where it already is.
        Scroll(dialog, CMappingFilterDlg::kOutputBar, SB_RIGHT);
        QCOMPARE(Shown(dialog), QStringLiteral("0 0 255"));
        PaintCounter view(program.View()->GetWidget());
        Scroll(dialog, CMappingFilterDlg::kMinimumBar, SB_LINELEFT);
        Scroll(dialog, CMappingFilterDlg::kMaximumBar, SB_PAGELEFT);
        Scroll(dialog, CMappingFilterDlg::kOutputBar, SB_LINERIGHT);
        Scroll(dialog, CMappingFilterDlg::kOutputBar, SB_PAGERIGHT);
        Scroll(dialog, CMappingFilterDlg::kOutputBar, SB_ENDSCROLL);
        Scroll(dialog, CMappingFilterDlg::kMinimumBar, SB_THUMBPOSITION, 0);
        // Lets any queued repaint happen, so that a repaint posted rather than sent would still be
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(Shown(dialog), QStringLiteral("0 0 255"));
        QCOMPARE(view.paints, 0);
        dialog->SendMessage(WM_CLOSE);
    }

    // While the filter is open the view and the full-screen window show the run in the
    // output's colour; the pixels and the document palette stay until Apply.
    void theWindowsPreviewTheMappingWhileTheFilterIsOpen() {
        Program program(m_picture);
        // The whole picture in sight.
        program.Frame()->SendMessage(WM_COMMAND, ID_FIT_TO_HEIGHT);
        QWidget* view = program.View()->GetWidget();
        CMappingFilterDlg* dialog = program.OpenFilter();
        // Worked: indices 10 to 20 draw as entry 15, so grey 12 is gone, grey 15 is there, and
        // grey 21, just past the run, still shows.
        SetValues(dialog, 10, 20, 15);
        QVERIFY(!ShowsGrey(view, 12));
        QVERIFY(ShowsGrey(view, 15));
        QVERIFY(ShowsGrey(view, 21));
        // Only the drawing changes: the pixel still holds index 12, and the document palette's
        // entry 12 is still grey 12.
        QCOMPARE(program.Pixel(12, 0), BYTE{12});
        QCOMPARE(program.DocumentPalette().palPalEntry[12].peRed, BYTE{12});

        program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        CFullScreenWnd* fullScreen = CFullScreenWnd::GetOpen();
        QVERIFY(fullScreen);
        QVERIFY(!ShowsGrey(fullScreen->GetWidget(), 12));
        QVERIFY(ShowsGrey(fullScreen->GetWidget(), 15));
        fullScreen->DestroyWindow();
        FinishClosing();

        // Closed, the filter leaves the picture to its own palette.
        dialog->SendMessage(WM_CLOSE);
        FinishClosing();
        QVERIFY(ShowsGrey(view, 12));
    }

    void applyIsOnOnlyForAMappingNotYetApplied() {
        Program program(m_picture);
        CMappingFilterDlg* dialog = program.OpenFilter();
        // Apply is off at the start, for a run of one index mapped onto itself (7 7 7, 5 5 5), and
        // for the mapping last applied. 7 9 7 maps 8 and 9 to 7, so Apply is on until that mapping
        // is applied, and on again for 7 9 8.
        const struct {
            int minimum, maximum, output;
            bool apply;
            bool enabled;
        } steps[] = {
            {0, 0, 0, false, false},
            {7, 7, 7, false, false},
            {7, 7, 8, false, true},
            {7, 9, 7, false, true},
            {7, 9, 7, true, false},
            {7, 9, 8, false, true},
            // Back to the applied values.
            {7, 9, 7, false, false},
            {5, 5, 5, false, false},
        };
        for (const auto& step : steps) {
            SetValues(dialog, step.minimum, step.maximum, step.output);
            // Apply is sent after the bars are set, so the check that follows sees the state just
            // after applying.
            if (step.apply) dialog->SendMessage(WM_COMMAND, CMappingFilterDlg::kApplyButton);
            QVERIFY2(ApplyEnabled(dialog) == step.enabled, qPrintable(Shown(dialog)));
        }
        dialog->SendMessage(WM_CLOSE);
    }

    void applyMergesTheRunAndUndoFromTheFilterBringsItBack() {
        Program program(m_picture);
        CMappingFilterDlg* dialog = program.OpenFilter();
        program.Frame()->ShowWindow(SW_SHOWNORMAL);
        QVERIFY(!program.Document()->IsModified());
        SetValues(dialog, 10, 20, 15);
        QCOMPARE(program.Pixel(12, 0), BYTE{12});
        // A real click on the button widget, not a sent command.
        QTest::mouseClick(dialog->GetDlgItem(CMappingFilterDlg::kApplyButton)->GetWidget(), Qt::LeftButton);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int index = x + 16 * y;
                // Worked: index 12 becomes 15, while 9 and 21, just outside the run, keep their
                // own values.
                QCOMPARE(int{program.Pixel(x, y)}, index >= 10 && index <= 20 ? 15 : index);
            }
        }
        QVERIFY(program.Document()->IsModified());
        // The whole apply is one undo step.
        QCOMPARE(program.Document()->m_nUndoPos, 1u);

        // The frame's keys work while the filter has the focus.
        QWidget* window = dialog->GetWidget();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Ctrl+Z goes to the filter's window yet undoes the apply: the undo position drops to 0,
        // and every pixel holds its own index again.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(program.Document()->m_nUndoPos, 0u);
        for (int index = 0; index < 256; ++index) QCOMPARE(int{program.Pixel(index % 16, index / 16)}, index);
        QVERIFY(g_pMappingFilterDlg == dialog);
        dialog->SendMessage(WM_CLOSE);
    }

    void helpOpensTheFiltersTopic() {
        // Stores the help file path under the settings key as the named value, so the viewer is
        // asked for that file.
        QVERIFY(InstallHelpFile(*m_env, QString::fromWCharArray(kKey), QStringLiteral("Lumimap_help_path"),
                                QStringLiteral("/manual/lumimap.qhc")));
        RecordingHelpViewer help;
        Program program(m_picture);
        CMappingFilterDlg* dialog = program.OpenFilter();
        dialog->SendMessage(WM_COMMAND, IDHELP);
        // The viewer is asked once, for the installed file with the filter's topic after it.
        QCOMPARE(help.shown, QStringList{QStringLiteral("/manual/lumimap.qhc 1001")});
        dialog->SendMessage(WM_CLOSE);
    }

    // Esc stores the values and the place; the next filter for the picture starts there.
    void escStoresAndTheNextFilterTakesItUp() {
        Program program(m_picture);
        CMappingFilterDlg* dialog = program.OpenFilter();
        SetValues(dialog, 40, 60, 3);
        // Moves the window without resizing it: the size stays 542 x 294.
        dialog->MoveWindow({100, 50, 100 + 542, 50 + 294});
        QWidget* window = dialog->GetWidget();
        // Key events need the dialog to be the active window, so the test waits until it is.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        // The global pointer is cleared at the close itself, before the deferred deletion runs.
        QVERIFY(!g_pMappingFilterDlg);
        QCOMPARE(Setting(L"MappingFilterInputIndexMin"), std::optional<DWORD>(40));
        QCOMPARE(Setting(L"MappingFilterInputIndexMax"), std::optional<DWORD>(60));
        QCOMPARE(Setting(L"MappingFilterOutputIndex"), std::optional<DWORD>(3));
        QCOMPARE(Setting(L"mapping_filter_left"), std::optional<DWORD>(100));
        QCOMPARE(Setting(L"mapping_filter_top"), std::optional<DWORD>(50));
        FinishClosing();

        // A second filter in the same program takes up the stored values even with
        // RestoreMappingFilterSettings off.
        dialog = program.OpenFilter();
        QCOMPARE(Shown(dialog), QStringLiteral("40 60 3"));
        // Nothing applied yet in this one.
        QVERIFY(ApplyEnabled(dialog));
        RECT rect{};
        dialog->GetWindowRect(&rect);
        QCOMPARE(CRect(rect), CRect(100, 50, 100 + 542, 50 + 294));
        // The Close button closes it the same way.
        Scroll(dialog, CMappingFilterDlg::kOutputBar, SB_LINERIGHT);
        // The output was stepped from 3 to 4 just before, so a stored 4 shows that Close stores
        // the current values too.
        QTest::mouseClick(dialog->GetDlgItem(CMappingFilterDlg::kCloseButton)->GetWidget(), Qt::LeftButton);
        QVERIFY(!g_pMappingFilterDlg);
        QCOMPARE(Setting(L"MappingFilterOutputIndex"), std::optional<DWORD>(4));
    }

    // Values nothing of the dialog wrote: each into 0..255 and the maximum not below the
    // minimum; a place off the desktop is not taken.
    void straySettingsAreClampedAndAPlaceOffTheDesktopCentres_data() {
        QTest::addColumn<DWORD>("minimum");
        QTest::addColumn<DWORD>("maximum");
        QTest::addColumn<DWORD>("output");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in range") << DWORD{5} << DWORD{9} << DWORD{7} << "5 9 7";
        // Each value past 255 becomes 255.
        QTest::newRow("past the end") << DWORD{300} << DWORD{70000} << DWORD{256} << "255 255 255";
        // Values with the top bit set are expected to end at 255, the same as any value past 255,
        // not at 0.
        QTest::newRow("negative") << DWORD{0xFFFFFFFF} << DWORD{0x80000000} << DWORD{2} << "255 255 2";
        // A maximum below the minimum is raised to it: 90 and 10 give 90 90.
        QTest::newRow("minimum above the maximum") << DWORD{90} << DWORD{10} << DWORD{0} << "90 90 0";
    }
    void straySettingsAreClampedAndAPlaceOffTheDesktopCentres() {
        QFETCH(DWORD, minimum);
        QFETCH(DWORD, maximum);
        QFETCH(DWORD, output);
        QFETCH(QString, shown);
        Program program(m_picture);
        // Written after the program has started and before the filter opens; the filter reads them
        // when it opens.
        Store(L"MappingFilterInputIndexMin", minimum);
        Store(L"MappingFilterInputIndexMax", maximum);
        Store(L"MappingFilterOutputIndex", output);
        // Reaches past the work area's right edge by one pixel.
        Store(L"mapping_filter_left", 1920 - 542 + 1);
        Store(L"mapping_filter_top", 0);
        // Lets the first filter of this program read the stored values and place.
        RestoreMappingFilterSettings = true;
        CMappingFilterDlg* dialog = program.OpenFilter();
        QCOMPARE(Shown(dialog), shown);
        RECT rect{};
        dialog->GetWindowRect(&rect);
        // A left edge of 1920 - 542 + 1 = 1379 puts the right edge at 1921, so the stored place,
        // its top of 0 included, is dropped, and the filter is centred at 689, 373.
        QCOMPARE(rect.left, LONG{689});
        QCOMPARE(rect.top, LONG{373});
        dialog->SendMessage(WM_CLOSE);
    }

    // Opening a picture closes the filter, which stores its values, and the new picture's
    // first filter starts at 0, 0, 0 where the last one was. Opened from the filter's own
    // keys, the filter goes only once its key has been handled.
    void openingAPictureClosesTheFilterAndStartsAfresh() {
        Program program(m_picture);
        CMappingFilterDlg* dialog = program.OpenFilter();
        SetValues(dialog, 1, 2, 3);
        dialog->MoveWindow({30, 40, 30 + 542, 40 + 294});
        const std::filesystem::path other = m_env->Root() / "other.gif";
        WriteEveryIndex(other);
        ScriptedFileDialogs files;
        // The scripted file dialog answers the first request with the other picture.
        files.answers.push_back({other, 2});
        QWidget* window = dialog->GetWidget();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Ctrl+O sent to the filter's window runs the frame's open command.
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(files.requests.size(), std::size_t{1});
        QVERIFY(!g_pMappingFilterDlg);
        QCOMPARE(program.Document()->GetPathName(), other);
        // The closing filter stored its maximum, 2.
        QCOMPARE(Setting(L"MappingFilterInputIndexMax"), std::optional<DWORD>(2));
        FinishClosing();

        dialog = program.OpenFilter();
        QCOMPARE(Shown(dialog), QStringLiteral("0 0 0"));
        RECT rect{};
        dialog->GetWindowRect(&rect);
        QCOMPARE(CRect(rect), CRect(30, 40, 30 + 542, 40 + 294));
        dialog->SendMessage(WM_CLOSE);
    }

    void closingTheMainWindowStoresTheFiltersValues() {
        {
            // Inside its own scope the program is destroyed before the settings are read, so the
            // values are shown to outlast it.
            Program program(m_picture);
            CMappingFilterDlg* dialog = program.OpenFilter();
            SetValues(dialog, 11, 22, 33);
            dialog->MoveWindow({60, 70, 60 + 542, 70 + 294});
            program.Document()->SetModifiedFlag(FALSE);
            program.Frame()->SendMessage(WM_CLOSE);
            QVERIFY(!g_pMappingFilterDlg);
        }
        QCOMPARE(Setting(L"MappingFilterInputIndexMin"), std::optional<DWORD>(11));
        QCOMPARE(Setting(L"MappingFilterInputIndexMax"), std::optional<DWORD>(22));
        QCOMPARE(Setting(L"MappingFilterOutputIndex"), std::optional<DWORD>(33));
        QCOMPARE(Setting(L"mapping_filter_left"), std::optional<DWORD>(60));
        QCOMPARE(Setting(L"mapping_filter_top"), std::optional<DWORD>(70));
    }

private:
    // Optional so that init can build a fresh environment and screen for each test and cleanup can
    // tear them down.
    std::optional<TempEnvironment> m_env;
    std::optional<FixedScreen> m_screen;
    std::filesystem::path m_picture;
    // Captured once when the test object is built; cleanup returns to it after every test.
    const std::filesystem::path m_cwd = std::filesystem::current_path();
};

QTEST_MAIN(MappingFilterDlgTest)
#include "MappingFilterDlg_qtest.moc"
