/*
 * Drives the whole program through Qt Test, with a temporary environment and fixed screen metrics
 * made before each slot and removed after it. The palette lock is the main subject: while locked,
 * the palette samples the view's full width; a drag, a ribbon rotation or the lock command ends
 * it, and each change is published through CPaletteShare and read back by a second share connected
 * before the program starts. Other slots check the sampled line's spacing and mirroring, the limit
 * on entries written, the status-bar colour readout, and printing through a PrintService replaced
 * by one that writes a PDF file.
 */
#include "tests/gradient/HueRampProgram.h"

#include "lib/palette/PaletteShare.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/PrintService.h"
#include "platform/mfc/ScreenMetrics.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/SendMouse.h"
#include "tests/support/TempEnvironment.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace {

// Compares red, green and blue only; peFlags is ignored, because the shared palette carries
// PC_RESERVED.
bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Compares the colours of all kMaxPaletteEntries entries, ignoring version and count.
bool SameColours(const LOGPALETTE& a, const LOGPALETTE& b) {
    for (int i = 0; i < kMaxPaletteEntries; ++i) {
        if (!SameColour(a.palPalEntry[i], b.palPalEntry[i])) return false;
    }
    return true;
}

// Prints to a PDF file instead of asking for a printer.
class PdfPrinting : public PrintService {
public:
    // Installs itself as the print service for as long as it lives; the destructor takes it out
    // again.
    explicit PdfPrinting(std::filesystem::path file) : m_file(std::move(file)) { PrintService::Replace(this); }
    ~PdfPrinting() override { PrintService::Replace(nullptr); }
    // Answers as if a printer had been chosen, sending the output to the PDF file.
    bool ChoosePrinter(QPrinter& printer, QWidget* /*parent*/) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(m_file.string()));
        return true;
    }
    // Preview renders nothing, so only the print command writes the file.
    void Preview(QPrinter& /*printer*/, QWidget* /*parent*/, const std::function<void(QPrinter*)>& /*render*/) override {}
    bool SetupPage(QPrinter& /*printer*/, QWidget* /*parent*/) override { return true; }

private:
    std::filesystem::path m_file;
};

}  // namespace

class Hue_rampViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_env.emplace();
        // Reset to defaults each time, so that no test inherits another's metrics.
        m_screen = FixedScreenMetrics();
        m_screen.dialogBaseUnits = {8, 16};
        ScreenMetrics::Replace(&m_screen);
    }
    void cleanup() {
        ScreenMetrics::Replace(nullptr);
        m_env.reset();
    }

    void aClickKeepsTheLockWhileADragEndsItAndPublishesItsPalette() {
        CPaletteShare other;
        // The second share connects before the program starts, so that it can read what the
        // program publishes, and must return 0.
        QCOMPARE(other.Connect(1, 0), 0);
        Program program;
        QVERIFY(program.started);
        CMainFrame* frame = program.Frame();
        QWidget* view = program.View()->GetWidget();
        QVERIFY(frame->m_bLockPaletteToClientArea);
        const LOGPALETTE locked = program.Document()->m_logPalette;
        // Locked: the whole width, left to right.
        QVERIFY(SameColour(locked.palPalEntry[255], program.ColourAt(program.ViewWidth() - 1)));

        // A move of two pixels counts as a click, which keeps the lock and leaves the palette
        // alone.
        Drag(view, {100, 20}, {{102, 22}});
        QVERIFY(frame->m_bLockPaletteToClientArea);
        QVERIFY(SameColours(program.Document()->m_logPalette, locked));

        // The palette runs from the press point to the release point, entry 0 at 600 and entry 255
        // at 200; the move through 300 does not set either end.
        Drag(view, {600, 20}, {{300, 40}, {200, 30}});
        QVERIFY(!frame->m_bLockPaletteToClientArea);
        const LOGPALETTE& picked = program.Document()->m_logPalette;
        QVERIFY(SameColour(picked.palPalEntry[0], program.ColourAt(600)));
        QVERIFY(SameColour(picked.palPalEntry[255], program.ColourAt(200)));
        QVERIFY(SameColours(frame->m_wndRibbonBar.m_ribbon.GetLogPalette(), picked));
        LOGPALETTE shared{};
        DWORD counter = 0;
        QVERIFY(other.ReadPalette(&shared, &counter, nullptr));
        QVERIFY(SameColours(shared, picked));
        // Entries read from the exchange carry PC_RESERVED.
        QCOMPARE(shared.palPalEntry[7].peFlags, BYTE{PC_RESERVED});
    }

    void resizingResamplesOnlyWhileLocked() {
        Program program;
        CMainFrame* frame = program.Frame();
        QWidget* window = frame->GetWidget();
        window->resize(1000, window->height());
        // Lets the resize reach the view before the palette is checked.
        QCoreApplication::processEvents();
        QVERIFY(SameColour(program.Document()->m_logPalette.palPalEntry[255], program.ColourAt(program.ViewWidth() - 1)));

        // The lock command toggles the lock off here.
        frame->SendMessage(WM_COMMAND, ID_LOCK_PALETTE_TO_WINDOW);
        QVERIFY(!frame->m_bLockPaletteToClientArea);
        const LOGPALETTE before = program.Document()->m_logPalette;
        window->resize(700, window->height());
        QCoreApplication::processEvents();
        // While unlocked, a resize leaves the palette as it was.
        QVERIFY(SameColours(program.Document()->m_logPalette, before));
    }

    // Turned back on, the lock samples the whole width again at once and shares the palette.
    void theLockTurnedBackOnResamplesAndPublishesAtOnce() {
        CPaletteShare other;
        QCOMPARE(other.Connect(1, 0), 0);
        Program program;
        CMainFrame* frame = program.Frame();
        Drag(program.View()->GetWidget(), {600, 20}, {{200, 30}});
        QVERIFY(!frame->m_bLockPaletteToClientArea);
        const LOGPALETTE picked = program.Document()->m_logPalette;

        frame->SendMessage(WM_COMMAND, ID_LOCK_PALETTE_TO_WINDOW);
        QVERIFY(frame->m_bLockPaletteToClientArea);
        const LOGPALETTE& locked = program.Document()->m_logPalette;
        // Turning the lock on resamples the full width, so the dragged palette is replaced.
        QVERIFY(!SameColours(locked, picked));
        QVERIFY(SameColour(locked.palPalEntry[0], program.ColourAt(0)));
        QVERIFY(SameColour(locked.palPalEntry[255], program.ColourAt(program.ViewWidth() - 1)));
        QVERIFY(SameColours(frame->m_wndRibbonBar.m_ribbon.GetLogPalette(), locked));
        LOGPALETTE shared{};
        DWORD counter = 0;
        QVERIFY(other.ReadPalette(&shared, &counter, nullptr));
        QVERIFY(SameColours(shared, locked));
    }

    // A rotation of the ribbon ends the lock, becomes the document's palette and is shared.
    void aRotatedRibbonBecomesTheSharedPaletteAndEndsTheLock() {
        CPaletteShare other;
        QCOMPARE(other.Connect(1, 0), 0);
        Program program;
        CMainFrame* frame = program.Frame();
        QVERIFY(frame->m_bLockPaletteToClientArea);
        const LOGPALETTE before = program.Document()->m_logPalette;
        CColorRibbon& ribbon = frame->m_wndRibbonBar.m_ribbon;
        // Rotating by 40 moves the entries so that entry 0 takes the colour of former entry 40.
        QVERIFY(ribbon.RotatePalette(40, false));
        QVERIFY(!frame->m_bLockPaletteToClientArea);
        const LOGPALETTE& rotated = program.Document()->m_logPalette;
        QVERIFY(SameColour(rotated.palPalEntry[0], before.palPalEntry[40]));
        QVERIFY(SameColours(rotated, ribbon.GetLogPalette()));
        LOGPALETTE shared{};
        DWORD counter = 0;
        QVERIFY(other.ReadPalette(&shared, &counter, nullptr));
        QVERIFY(SameColours(shared, rotated));
        // Unlocked, a resize keeps the rotated palette.
        frame->GetWidget()->resize(frame->GetWidget()->width() - 200, frame->GetWidget()->height());
        QCoreApplication::processEvents();
        QVERIFY(SameColours(program.Document()->m_logPalette, ribbon.GetLogPalette()));
    }

    void aDraggedLineSamplesAsTheSwitchesSay_data() {
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("plain") << false << 100 << 612;
        QTest::newRow("plain, right to left") << false << 612 << 100;
        QTest::newRow("mirrored") << true << 100 << 612;
    }
    void aDraggedLineSamplesAsTheSwitchesSay() {
        QFETCH(bool, mirrored);
        QFETCH(int, from);
        QFETCH(int, to);
        Program program;
        CMainFrame* frame = program.Frame();
        // Channels apart, so that any entry out of place shows.
        program.Frame()->m_pGreenDlg->SetWaveform({kSinusoid, 300, 40, 90});
        program.Frame()->m_pBlueDlg->SetWaveform({kRightSawTooth, 200, 0, 100});
        if (mirrored) frame->SendMessage(WM_COMMAND, ID_SYMMETRIC_PALETTE);
        Drag(program.View()->GetWidget(), {from, 10}, {{to, 10}});
        const LOGPALETTE& palette = program.Document()->m_logPalette;
        if (mirrored) {
            // 129 colours four pixels apart, then back down to entry 1.
            for (int k = 0; k <= 128; ++k) QVERIFY(SameColour(palette.palPalEntry[k], program.ColourAt(100 + 4 * k)));
            // The second half mirrors the first: entry 129 repeats 127, and entry 255 repeats 1.
            for (int k = 129; k < 256; ++k) QVERIFY(SameColour(palette.palPalEntry[k], palette.palPalEntry[256 - k]));
        } else {
            // 512 / 255 is about 2.008 pixels per entry, and negative for the right-to-left row.
            const double step = (to - from) / 255.0;
            double x = from;
            for (int k = 0; k < 256; ++k, x += step) QVERIFY(SameColour(palette.palPalEntry[k], program.ColourAt(x)));
            // The last entry must land exactly on the end point, whatever rounding the running sum
            // piles up.
            QVERIFY(SameColour(palette.palPalEntry[255], program.ColourAt(to)));
        }
    }

    void samplingWritesNoMoreThanAPaletteHolds() {
        Program program;
        // 300 slots are offered, but only a palette's worth may be written; the rest keep the
        // guard colour.
        std::array<PALETTEENTRY, 300> out{};
        const PALETTEENTRY guard{1, 2, 3, 4};
        out.fill(guard);
        POINT p0{0, 0};
        POINT p1{500, 0};
        program.View()->SamplePalette(program.Document()->m_pGradient.get(), &p0, &p1, out.data(), 300, 0);
        QVERIFY(SameColour(out[255], program.ColourAt(500)));
        for (std::size_t k = 256; k < out.size(); ++k) QVERIFY(SameColour(out[k], guard));
    }

    void theReadoutShowsTheColourUnderTheMouse() {
        Program program;
        CMainFrame* frame = program.Frame();
        // Before the mouse has moved over the view, the pane shows the unknown readout.
        QCOMPARE(frame->m_wndStatusBar.GetPaneText(kColorPane), CHue_rampView::kUnknownReadout);
        SendMouse(program.View()->GetWidget(), QEvent::MouseMove, {480, 5}, Qt::NoButton);
        // A triangle of ten inches at 96 dpi peaks at 480.
        QCOMPARE(frame->m_wndStatusBar.GetPaneText(kColorPane), QStringLiteral("red= 255 ,  green= 255 ,  blue= 255 "));
    }

    void printingToAPdfFileGivesOnePage() {
        const std::filesystem::path pdf = m_env->Root() / "gradient.pdf";
        PdfPrinting printing(pdf);
        Program program;
        program.Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        const Bytes bytes = ReadFixtureFile(pdf);
        QVERIFY(bytes.size() > 100);
        const QString text = QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        QVERIFY(text.startsWith(QStringLiteral("%PDF")));
        // Counts the page objects; the lookahead keeps /Pages, the page tree, out of the count.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 1);
    }

private:
    std::optional<TempEnvironment> m_env;
    FixedScreenMetrics m_screen;
};

QTEST_MAIN(Hue_rampViewTest)
#include "Hue_rampView_qtest.moc"
