/*
 * Runs hue_ramp inside the test process through Program, each slot in a fresh TempEnvironment with
 * screen metrics replaced by fixed ones, which init installs and cleanup removes. A test first
 * writes parameter files or registry values, then builds a Program, drives its frame with
 * WM_COMMAND and WM_CLOSE messages, and checks the channels, the registry, and what the scripted
 * message boxes, file dialogs, clipboard and help viewer recorded. A second CPaletteShare,
 * connected in the test, reads what the program shares. Program's destructor runs ExitInstance, so
 * values stored on exit are read back only after a Program's scope closes.
 */
#include "tests/gradient/HueRampFixture.h"
#include "tests/gradient/HueRampProgram.h"

#include "gradient/HueRampSettings.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/palette/PaletteShare.h"
#include "lib/system/RegistryHelpers.h"
#include "lib/system/WorkFolder.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/win/RegistryStore.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/RecordingClipboard.h"
#include "tests/support/RecordingHelpViewer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstring>

#include <optional>

namespace {

// Returns nullopt when the value cannot be read, so a comparison tells an absent value from a
// stored 0.
std::optional<DWORD> Stored(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kHueRampSettingsKey, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

// Differs from kKeptChannels in every channel, so a test can tell which file was loaded; its red
// left saw tooth gives entry 0 a red of 255.
const std::array<WaveformParameters, kChannelCount> kNamedChannels{
    WaveformParameters{kLeftSawTooth, 480, 0, 100}, {kSinusoid, 960, 0, 100}, {kTriangle, 720, 90, 50}};
const std::array<WaveformParameters, kChannelCount> kKeptChannels{
    WaveformParameters{kRightSawTooth, 300, 10, 80}, {kTriangle, 400, 20, 70}, {kSinusoid, 500, 30, 60}};

// Red, green, blue: the order in which ParameterFileBytes writes the channels.
std::array<WaveformParameters, kChannelCount> Channels(const CMainFrame& frame) {
    return {frame.m_pRedDlg->GetWaveform(), frame.m_pGreenDlg->GetWaveform(), frame.m_pBlueDlg->GetWaveform()};
}

// Compares all kMaxPaletteEntries entries by red, green and blue only, so palettes that differ
// only in peFlags count as the same.
bool SameColours(const LOGPALETTE& a, const LOGPALETTE& b) {
    return std::equal(a.palPalEntry, a.palPalEntry + kMaxPaletteEntries, b.palPalEntry,
                      [](const PALETTEENTRY& x, const PALETTEENTRY& y) {
                          return x.peRed == y.peRed && x.peGreen == y.peGreen && x.peBlue == y.peBlue;
                      });
}

}  // namespace

class Hue_rampAppTest : public QObject {
    Q_OBJECT
private slots:
    // Metrics are replaced before any Program is built; the working folder is saved because
    // opening a file changes it.
    void init() {
        m_env.emplace();
        m_screen = FixedScreenMetrics();
        m_screen.dialogBaseUnits = {8, 16};
        ScreenMetrics::Replace(&m_screen);
        m_cwd = std::filesystem::current_path();
    }
    // The working folder is restored before the environment is reset, because the file-open test
    // leaves it inside the environment's folders.
    void cleanup() {
        std::filesystem::current_path(m_cwd);
        ScreenMetrics::Replace(nullptr);
        m_env.reset();
    }

    // Two starts: without arguments the kept file loads and the title stays Untitled; with a file
    // named, that file's channels and name win over the kept file.
    void theKeptParametersComeBackUnlessAFileIsNamed() {
        ScriptedMessageBoxes boxes;
        const std::filesystem::path kept = m_env->DataHome() / "Quillon" / "def.hrpparms";
        std::filesystem::create_directories(kept.parent_path());
        WriteFixtureFile(kept, ParameterFileBytes(kKeptChannels, GreyRampPalette()));
        const std::filesystem::path named = m_env->Root() / "named.hrpparms";
        WriteFixtureFile(named, ParameterFileBytes(kNamedChannels, GreyRampPalette()));
        {
            Program program;
            QVERIFY(Channels(*program.Frame()) == kKeptChannels);
            QCOMPARE(program.Document()->GetTitle(), QStringLiteral("Untitled"));
        }
        {
            // Connected before the program starts, so its ReadPalette shows what the program wrote
            // into the exchange.
            CPaletteShare other;
            QCOMPARE(other.Connect(1, 0), 0);
            Program program({QString::fromStdString(named.string())});
            QVERIFY(Channels(*program.Frame()) == kNamedChannels);
            QCOMPARE(program.Document()->GetTitle(), QStringLiteral("named.hrpparms"));
            // Joined all the same: its palette is the shared one.
            QVERIFY(program.Document()->m_pPaletteShare);
            LOGPALETTE shared{};
            DWORD counter = 0;
            QVERIFY(other.ReadPalette(&shared, &counter, nullptr));
            QCOMPARE(shared.palPalEntry[0].peRed, program.Document()->m_logPalette.palPalEntry[0].peRed);
            QCOMPARE(shared.palPalEntry[0].peRed, BYTE{255});  // the named file's left saw tooth
            // Closed through WM_CLOSE, not only the destructor, so the close path writes the kept
            // file checked below.
            program.Frame()->SendMessage(WM_CLOSE);
        }
        QVERIFY(boxes.shown.empty());
        // Closing kept the parameters it had, the named file's, and left the named file alone.
        QCOMPARE(ReadFixtureFile(named), ParameterFileBytes(kNamedChannels, GreyRampPalette()));
        Bytes keptNow = ReadFixtureFile(kept);
        // Trimmed to 68 bytes: 8 for magic and version plus 3 channels of five DWORDs (20 bytes),
        // so the palette part is not compared.
        QCOMPARE(keptNow.size(), std::size_t{kParameterFileBytes});
        keptNow.resize(8 + 3 * 20);
        Bytes expected = ParameterFileBytes(kNamedChannels, GreyRampPalette());
        expected.resize(8 + 3 * 20);
        QCOMPARE(keptNow, expected);
    }

    // Flipping the first magic byte damages the file. Exactly one box comes, naming the file, with
    // MB_ICONWARNING in the icon bits (type & 0xF0), and every channel keeps its default value.
    void aDamagedKeptFileIsToldAndTheDefaultsStay() {
        ScriptedMessageBoxes boxes;
        const std::filesystem::path kept = m_env->DataHome() / "Quillon" / "def.hrpparms";
        std::filesystem::create_directories(kept.parent_path());
        Bytes bytes = ParameterFileBytes(kKeptChannels, GreyRampPalette());
        bytes[0] ^= 0xFF;
        WriteFixtureFile(kept, bytes);
        Program program;
        QVERIFY(program.started);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(boxes.shown[0].text.contains(QStringLiteral("def.hrpparms")));
        QCOMPARE(boxes.shown[0].type & 0xF0, UINT{MB_ICONWARNING});
        for (const WaveformParameters& channel : Channels(*program.Frame())) QVERIFY(channel == WaveformParameters{});
    }

    // Closing a modified document writes the kept file without asking; bytes[8] is the first DWORD
    // after the header, the red channel's type.
    void closingKeepsTheParametersAndAsksOnlyWhenTheyCouldNotBeKept() {
        const std::filesystem::path kept = m_env->DataHome() / "Quillon" / "def.hrpparms";
        {
            ScriptedMessageBoxes boxes;
            Program program;
            program.Frame()->m_pRedDlg->SetWaveform(kNamedChannels[0]);
            program.Document()->SetModifiedFlag(TRUE);
            program.Frame()->SendMessage(WM_CLOSE);
            QVERIFY(boxes.shown.empty());
            QVERIFY(!program.app.m_pMainWnd);
            Bytes bytes = ReadFixtureFile(kept);
            QCOMPARE(bytes.size(), std::size_t{kParameterFileBytes});
            QCOMPARE(bytes[8], BYTE{kLeftSawTooth});
        }
        // A folder where the file should be: it cannot be written, so the user is asked.
        std::filesystem::remove(kept);
        // A folder at the file's path makes the write fail; the single answer, IDCANCEL, leaves
        // the window open.
        std::filesystem::create_directories(kept);
        ScriptedMessageBoxes boxes;
        boxes.answers.push_back(IDCANCEL);
        Program program;
        program.Document()->SetModifiedFlag(TRUE);
        program.Frame()->SendMessage(WM_CLOSE);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(program.app.m_pMainWnd);  // cancelled: still open
        // Cleared so the teardown in Program's destructor does not meet a modified document with
        // no answers left.
        program.Document()->SetModifiedFlag(FALSE);
    }

    void fileOpenStartsInTheWorkFolderAndExportsAfterEveryOpen_data() {
        // An empty name leaves the dialog with no answer, which counts as cancelled; the damaged
        // file is chosen but fails to open.
        QTest::addColumn<QString>("chosen");  // empty: cancelled
        QTest::addColumn<bool>("opens");
        QTest::newRow("a parameter file") << "named.hrpparms" << true;
        QTest::newRow("a damaged file") << "damaged.hrpparms" << false;
        QTest::newRow("cancelled") << "" << false;
    }
    void fileOpenStartsInTheWorkFolderAndExportsAfterEveryOpen() {
        QFETCH(QString, chosen);
        QFETCH(bool, opens);
        const std::filesystem::path work = m_env->Root() / "work";
        const std::filesystem::path files = m_env->Root() / "files";
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(files);
        WriteFixtureFile(files / "named.hrpparms", ParameterFileBytes(kNamedChannels, GreyRampPalette()));
        Bytes damaged = ParameterFileBytes(kNamedChannels, GreyRampPalette());
        damaged[0] ^= 0xFF;
        WriteFixtureFile(files / "damaged.hrpparms", damaged);
        ScriptedMessageBoxes boxes;
        ScriptedFileDialogs dialogs;
        CPaletteShare other;
        QCOMPARE(other.Connect(1, 0), 0);
        Program program;
        // Remembering work/any makes the dialog start in work/, the path's folder with a trailing
        // separator.
        RememberWorkFolder(kHueRampSettingsKey, work / "any");
        // Unlocked, an update of the view neither samples nor shares a palette of its own.
        program.Frame()->SendMessage(WM_COMMAND, ID_LOCK_PALETTE_TO_WINDOW);
        // Another program's palette, which only an export replaces.
        LOGPALETTE others = GreyRampPalette();
        // Colours no sampling of the channels gives, so any change by the program shows.
        for (PALETTEENTRY& entry : others.palPalEntry) entry = {1, 2, 3, PC_RESERVED};
        DWORD counter = 0;
        QVERIFY(other.WritePalette(&others, &counter, 0, kMaxPaletteEntries));

        if (!chosen.isEmpty()) dialogs.answers.push_back({files / chosen.toStdString(), 1});
        program.Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        QCOMPARE(dialogs.requests.size(), std::size_t{1});
        const FileDialogRequest& request = dialogs.requests[0];
        QVERIFY(request.open);
        QCOMPARE(request.title, QStringLiteral("Open"));
        QCOMPARE(request.filters.size(), std::size_t{1});
        QCOMPARE(request.filters[0].pattern, QStringLiteral("*.hrpparms"));
        QCOMPARE(request.initialFolder, work / "");

        LOGPALETTE shared{};
        QVERIFY(other.ReadPalette(&shared, &counter, nullptr));
        // Cancelled: the shared palette and the work folder stay as they were.
        if (chosen.isEmpty()) {
            QVERIFY(SameColours(shared, others));
            QCOMPARE(ReadWorkFolder(kHueRampSettingsKey), std::optional(work / ""));
            return;
        }
        // Opened or not, the chosen file's folder is the work folder and the ribbon's palette is shared.
        const LOGPALETTE& ribbon = program.Frame()->m_wndRibbonBar.m_ribbon.GetLogPalette();
        QVERIFY(!SameColours(ribbon, others));
        QVERIFY(SameColours(shared, ribbon));
        QCOMPARE(ReadWorkFolder(kHueRampSettingsKey), std::optional(files / ""));
        // The working folder follows the chosen file's folder; cleanup puts it back.
        QVERIFY(std::filesystem::equivalent(std::filesystem::current_path(), files));
        QCOMPARE(boxes.shown.size(), std::size_t{opens ? 0u : 1u});
        QCOMPARE(Channels(*program.Frame()) == kNamedChannels, opens);
    }

    // The work area runs from y 40 to 1080. The default band is 1920 - 20 = 1900 wide, with its
    // frame's last row at 1079. One toggle of each switch reads back as mirrored 1 and lock 0, so
    // their starting values were 0 and 1.
    void placementAndSwitchesComeBackWhereTheyWere() {
        // A panel along the top: the work area starts below the screen's top.
        m_screen.workArea = {0, 40, 1920, 1080};
        {
            Program program;
            RECT rect{};
            program.Frame()->GetWindowRect(&rect);
            // The default band along the bottom of the work area, 20 pixels narrower, its frame
            // on the work area.
            QCOMPARE(rect.right - rect.left, LONG{1900});
            QTRY_COMPARE(program.Frame()->GetWidget()->frameGeometry().bottom() + 1, 1080);
            program.Frame()->MoveWindow({100, 200, 1300, 600});
            program.Frame()->SendMessage(WM_COMMAND, ID_SYMMETRIC_PALETTE);
            program.Frame()->SendMessage(WM_COMMAND, ID_LOCK_PALETTE_TO_WINDOW);
            program.Frame()->m_bExportPalette = 0;
        }
        QCOMPARE(Stored(L"top"), std::optional<DWORD>(200));
        QCOMPARE(Stored(L"exportPaletteFlag"), std::optional<DWORD>(0));
        Program program;
        RECT rect{};
        program.Frame()->GetWindowRect(&rect);
        QCOMPARE(rect.left, LONG{100});
        QCOMPARE(rect.top, LONG{200});
        QCOMPARE(rect.right, LONG{1300});
        QCOMPARE(rect.bottom, LONG{600});
        QCOMPARE(program.Frame()->m_bMirroredPalette, BYTE{1});
        QCOMPARE(program.Frame()->m_bLockPaletteToClientArea, BYTE{0});
        QCOMPARE(program.Frame()->m_bExportPalette, BYTE{0});
    }

    // Values a damaged settings file may hold, read back as LONGs (0xffffffff is -1).
    void aDamagedStoredPlacementComesBackOnTheWorkArea_data() {
        // Every row uses the default work area 0, 0, 1920 x 1040. "far right" ends at 1920, so it
        // starts at 1920 - 1200 = 720. The largest values are cut to the whole work area, and a
        // left and top of -1 become 0. A width of -1 or the lowest height gives the default band.
        QTest::addColumn<QList<DWORD>>("stored");  // left, top, width, height
        QTest::addColumn<QRect>("placed");          // none: the default band
        QTest::newRow("far right") << QList<DWORD>{0x7fff0000, 200, 1200, 400} << QRect(720, 200, 1200, 400);
        QTest::newRow("all the largest") << QList<DWORD>{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff}
                                         << QRect(0, 0, 1920, 1040);
        QTest::newRow("left and top -1") << QList<DWORD>{0xffffffff, 0xffffffff, 1200, 400} << QRect(0, 0, 1200, 400);
        QTest::newRow("width -1") << QList<DWORD>{100, 200, 0xffffffff, 400} << QRect();
        QTest::newRow("height the lowest") << QList<DWORD>{100, 200, 1200, 0x80000000} << QRect();
    }
    void aDamagedStoredPlacementComesBackOnTheWorkArea() {
        QFETCH(QList<DWORD>, stored);
        QFETCH(QRect, placed);
        const wchar_t* const names[] = {L"left", L"top", L"width", L"height"};
        for (int i = 0; i < 4; ++i) RegWriteDword(HKEY_CURRENT_USER, kHueRampSettingsKey, names[i], stored[i]);
        Program program;
        QWidget* window = program.Frame()->GetWidget();
        const QRect work(0, 0, 1920, 1040);
        QTRY_VERIFY(work.contains(window->frameGeometry()));
        if (placed.isNull()) {
            QCOMPARE(window->frameGeometry().bottom(), work.bottom());  // the band along the bottom
            QCOMPARE(window->width(), 1900);
        } else {
            // Moved in with its frame, the size kept unless larger than the work area.
            const QRect frame = window->frameGeometry();
            // The client width is the stored width, or the work width less the frame's side
            // borders when that is smaller; for 1200 within 1920 it stays 1200.
            QCOMPARE(window->width(), std::min(placed.width(), work.width() - (frame.width() - window->width())));
            // Only the edges are compared, since the frame's borders shift the exact position.
            QCOMPARE(frame.right() == work.right(), placed.right() == work.right());
            QCOMPARE(frame.left() == work.left(), placed.left() == work.left());
        }
    }

    void theToolbarFollowsTheScreensDotsPerInch() {
        // The toolbar steps up at 120, 144 and 192 dots per inch: 119 still gives 128, 120 gives
        // 129, and 288 stays at 131.
        const struct {
            int dpi;
            UINT toolbar;
        } cases[] = {{96, 128}, {119, 128}, {120, 129}, {143, 129}, {144, 130}, {191, 130}, {192, 131}, {288, 131}};
        for (const auto& entry : cases) QCOMPARE(GradientToolbarForDpi(entry.dpi), entry.toolbar);
        m_screen.logicalDpi = 192;
        Program program;
        // At 192 dots per inch the toolbar has 11 items, the fifth of which launches the palette
        // holder.
        QCOMPARE(program.Frame()->m_wndToolBar.GetCount(), 11);
        QCOMPARE(program.Frame()->m_wndToolBar.GetItemID(4), ID_LAUNCH_PALETTE_HOLDER);
    }

    void aboutShowsTheProgramsOwnBox() {
        Program program;
        QString caption;
        // Fires inside the modal loop that ID_APP_ABOUT starts, reads the box's title and closes
        // it, so SendMessage returns; with no modal box the caption stays empty and the comparison
        // fails.
        QTimer::singleShot(0, [&caption] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            caption = box->windowTitle();
            box->close();
        });
        program.Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
        QCOMPARE(caption, QStringLiteral("About Hue Ramp"));
        QVERIFY(QFile::exists(QStringLiteral(":/icons/128.png")));
    }

    void theViewMenuShowsAndHidesTheBars() {
        Program program;
        CMainFrame* frame = program.Frame();
        QVERIFY(frame->m_wndStatusBar.IsWindowVisible());
        // Each command toggles its bar, and the unchecked state then reads 0; the toolbar command
        // leaves the ribbon's dock shown.
        frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
        frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
        QVERIFY(!frame->m_wndStatusBar.IsWindowVisible());
        QVERIFY(frame->m_wndToolBar.GetDockHost()->isHidden());
        CCmdUI ui(ID_VIEW_TOOLBAR);
        QVERIFY(frame->OnCmdMsg(ID_VIEW_TOOLBAR, &ui));
        QCOMPARE(ui.GetCheck(), 0);
        frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
        QVERIFY(!frame->m_wndToolBar.GetDockHost()->isHidden());
        QVERIFY(!frame->m_wndRibbonBar.GetDockHost()->isHidden());
    }

    void copyPutsAPictureOfTheViewsSizeOnTheClipboard() {
        RecordingClipboard clipboard;
        Program program;
        program.Frame()->GetWidget()->resize(800, 300);
        QCoreApplication::processEvents();
        RECT client{};
        program.View()->GetClientRect(&client);
        program.Frame()->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        QVERIFY(clipboard.bytes.size() > sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header{};
        std::memcpy(&header, clipboard.bytes.data(), sizeof header);
        QCOMPARE(header.biBitCount, WORD{24});
        QCOMPARE(header.biWidth, client.right - client.left);
        QCOMPARE(header.biHeight, client.bottom - client.top);
        // Every row is the gradient's: the ten-inch triangle peaks at pixel 480.
        const int rowBytes = (header.biWidth * 3 + 3) & ~3;
        // Past the header, skipping biHeight - 1 rows, to the last row stored.
        const BYTE* lastRow = clipboard.bytes.data() + sizeof header + rowBytes * (header.biHeight - 1);
        QCOMPARE(lastRow[3 * 480], BYTE{255});
        QCOMPARE(lastRow[0], BYTE{0});
    }

    void helpOpensTheManualAtTheWindowsTopic() {
        {
            // Written in its own scope, so the store is closed before the program reads the help
            // path.
            RegistryStore store(m_env->MachineStore(), RegistryStore::Access::ReadWrite);
            QCOMPARE(store.Set(QString::fromWCharArray(kHueRampSettingsKey), QStringLiteral("hue_ramp_help_path"),
                               QStringLiteral("/manual.qhc")),
                     0);
        }
        RecordingHelpViewer viewer;
        Program program;
        program.Frame()->SendMessage(WM_COMMAND, ID_HELP_TOPICS);
        program.app.OnCmdMsg(ID_HELP, nullptr);
        // Both ways of asking for help, the frame's ID_HELP_TOPICS and the application's ID_HELP,
        // open topic 1004 of that file.
        QCOMPARE(viewer.shown, QStringList({"/manual.qhc 1004", "/manual.qhc 1004"}));
    }

private:
    std::optional<TempEnvironment> m_env;
    FixedScreenMetrics m_screen;
    std::filesystem::path m_cwd;
};

// Builds the application and runs each slot between init and cleanup.
QTEST_MAIN(Hue_rampAppTest)
#include "Hue_rampApp_qtest.moc"
