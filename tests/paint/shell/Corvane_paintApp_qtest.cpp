/*
 * Starts the whole paint program, mostly through the Program helper, against a temporary
 * environment and a fixed screen, and checks what a start leaves behind: the first-run flag, the
 * palette shared through the exchange and shown in the document and the ribbon strip, the posted
 * startup messages, window placement, the working folder, help and file opening. init writes a
 * palette strip into the documents folder before each test, and cleanup restores the current
 * directory before dropping the environment. The exit test drives the real message loop with
 * timers, scripted answers and, in one row, a signal.
 */
#include "tests/paint/shell/PaintProgram.h"

#include "paint/shell/Corvane_paintApp.h"

#include "lib/image/ImageFiles.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/system/RegistryHelpers.h"
#include "lib/system/SampleData.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/MainFrame.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/WelcomeDlg.h"
#include "paint/tools/Nova.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/HtmlHelp.h"
#include "platform/mfc/View.h"
#include "platform/win/RegistryStore.h"

#include "tests/support/FixedScreen.h"
#include "tests/support/PaintSettings.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SendMouse.h"
#include "tests/support/TempEnvironment.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <optional>

#include <unistd.h>

namespace {

// The strip of the sample palettes: entry 0 not black, so that the program's black shows.
LOGPALETTE FruitPalette() {
    // Entry i is (255 - i, i / 2, 40): entry 0 is (255, 0, 40) and entry 9 is (246, 4, 40), so
    // comparisons at 0 and 9 tell this strip apart from a grey ramp and from black.
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 40, PC_RESERVED};
    }
    return palette;
}

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    // Compares colour only; peFlags may differ.
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// The messages a start is expected to post, in the form Program records them in posted.
const QPair<UINT, WPARAM> kPen{WM_COMMAND, ID_PEN};
const QPair<UINT, WPARAM> kWelcome{WM_SHOW_WELCOME, 0};

class RecordingHelp : public HelpViewer {
public:
    // Registers itself as the help viewer for its own lifetime, so ID_HELP reaches ShowContext
    // here; only context requests are recorded, and topic requests fail.
    RecordingHelp() { HelpViewer::Replace(this); }
    ~RecordingHelp() override { HelpViewer::Replace(nullptr); }
    bool ShowContext(const QString& file, DWORD context) override {
        opened << qMakePair(file, context);
        return true;
    }
    bool ShowTopic(const QString&, const QString&) override { return false; }
    QList<QPair<QString, DWORD>> opened;
};

}  // namespace

class PaintAppTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Each test gets its own environment: the optional is emplaced here and reset in cleanup,
        // while the test object itself lives across all tests.
        m_env.emplace();
        // The strip that a start looks for is written fresh into the documents folder of that
        // environment.
        m_strip = GetCorvaneDocumentsFolder() / "palettes" / "fruit_icy.gif";
        std::filesystem::create_directories(m_strip.parent_path());
        const LOGPALETTE fruit = FruitPalette();
        QVERIFY(SavePaletteStripGif(m_strip, &fruit));
    }
    // Opening and saving move the current directory: it comes back before the folders go.
    void cleanup() {
        std::filesystem::current_path(m_cwd);
        m_env.reset();
    }

    void theFirstRunSharesTheStripAndAsksForTheWelcome() {
        CPaletteShare watcher;
        // The watcher joins the exchange before the program does, so it can read what the first
        // start writes and later count clients and changes.
        QCOMPARE(watcher.Connect(1, 0), 0);
        const LOGPALETTE fruit = FruitPalette();
        {
            Program program;
            QVERIFY(program.started);
            // The first start records itself in the settings.
            QCOMPARE(Setting(L"AlreadyRanOnceFlag"), std::optional<DWORD>(1));
            // The shared block takes the strip unchanged; the document and the ribbon with black at 0.
            LOGPALETTE shared{};
            DWORD counter = 0;
            QVERIFY(watcher.ReadPalette(&shared, &counter, nullptr));
            QVERIFY(SameColour(shared.palPalEntry[0], fruit.palPalEntry[0]));
            QVERIFY(SameColour(shared.palPalEntry[9], fruit.palPalEntry[9]));
            // The test expects the document's seen change count to differ from the counter just
            // read from the block.
            QVERIFY(program.Document()->m_nSeenChangeCount != counter);
            const LOGPALETTE palette = program.DocumentPalette();
            QVERIFY(SameColour(palette.palPalEntry[0], {0, 0, 0, 0}));
            QVERIFY(SameColour(palette.palPalEntry[9], fruit.palPalEntry[9]));
            const LOGPALETTE& ribbon = program.Frame()->m_wndRibbonBar.m_ribbon.GetLogPalette();
            QVERIFY(SameColour(ribbon.palPalEntry[9], fruit.palPalEntry[9]));
            // Posted in this order: the pen command, then the welcome.
            QCOMPARE(program.posted, (QList<QPair<UINT, WPARAM>>{kPen, kWelcome}));
        }
        // Once only: the second start neither asks for the welcome nor writes the block.
        const DWORD before = watcher.GetChangeCount();
        // The first program was destroyed at the closing brace; the second starts in the same
        // environment, with the flag already set.
        Program second;
        QVERIFY(second.started);
        QCOMPARE(second.posted, (QList<QPair<UINT, WPARAM>>{kPen}));
        // An unchanged change count shows that the second start wrote nothing to the block.
        QCOMPARE(watcher.GetChangeCount(), before);
    }

    // File > Exit or the end of the session asks once, while every window is still there;
    // Cancel keeps them all, the other answers end the program, which leaves the exchange.
    void exitAsksOnceThenEndsOrStays_data() {
        QTest::addColumn<bool>("signal");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Yes") << false << IDYES << true;
        QTest::newRow("No") << false << IDNO << true;
        QTest::newRow("Cancel") << false << IDCANCEL << false;
        // Only the signal row raises SIGTERM instead of sending ID_APP_EXIT; its answer is No.
        QTest::newRow("SIGTERM") << true << IDNO << true;
    }
    void exitAsksOnceThenEndsOrStays() {
        QFETCH(bool, signal);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        CloseMainWindowOnSignals();
        ScriptedFileDialogs dialogs;
        const std::filesystem::path saved = m_env->Root() / "saved.gif";
        // The file dialog's answer is used only if Yes leads to saving the untitled picture, and
        // saved.gif then exists.
        dialogs.answers.push_back({saved, 1});
        CPaletteShare watcher;
        QCOMPARE(watcher.Connect(1, 0), 0);

        // Not the first run: no welcome waits for an answer.
        QCOMPARE(RegWriteDword(HKEY_CURRENT_USER, kSettings, L"AlreadyRanOnceFlag", 1), 0);
        CCorvane_paintApp app(kCorvanePaintConstants);
        QVERIFY(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        // Opens the Nova tool window, whose visibility the questions check; the drag in the view
        // then marks the document modified, so that exiting asks.
        frame->SendMessage(WM_COMMAND, ID_CONFIG_NOVA);
        const QPointer<QWidget> nova = frame->GetToolWindow(TOOL_NOVA)->GetWidget();
        Drag(frame->GetActiveView()->GetWidget(), {20, 20}, {{60, 40}});
        QVERIFY(app.GetDocTemplate()->GetDocument()->IsModified());
        // Two clients: the watcher and this program.
        QCOMPARE(watcher.GetClientCount(), std::optional<DWORD>(2));

        // Each question notes which windows are still shown when it is asked.
        class Questions : public ScriptedMessageBoxes {
        public:
            // Records, at the moment of asking, whether the frame and the Nova window are both
            // still visible, then answers from the scripted queue.
            int Show(QWidget* owner, const QString& text, const QString& caption, UINT type) override {
                windowsShown << (m_frame->IsWindowVisible() && m_nova && m_nova->isVisible());
                return ScriptedMessageBoxes::Show(owner, text, caption, type);
            }
            CMainFrame* m_frame = nullptr;
            QPointer<QWidget> m_nova;
            QList<bool> windowsShown;
        } questions;
        questions.m_frame = frame;
        questions.m_nova = nova;
        questions.answers.push_back(answer);

        bool stayed = false;
        bool timedOut = false;
        QTimer asked;
        // Context of every timer connection below; it is declared after everything the lambdas
        // capture, so it is destroyed first, which disconnects them before those locals go.
        const QObject scope;
        // Runs once app.Run has started the loop, then polls every 20 ms for the question.
        QTimer::singleShot(0, &scope, [&] {
            if (signal) {
                ::kill(::getpid(), SIGTERM);
            } else {
                frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
            }
            asked.start(20);
        });
        // A signal arrives when the machine gets to it: look once the question was asked and
        // the answer had time to take effect.
        QObject::connect(&asked, &QTimer::timeout, &scope, [&] {
            // Nothing to do until a question has been recorded.
            if (questions.windowsShown.isEmpty()) return;
            asked.stop();
            QTimer::singleShot(1000, &scope, [&] {
                // Stayed means that the same frame is still the main window, both windows still
                // show, and the program is still one of two clients.
                stayed = app.m_pMainWnd == frame && frame->IsWindowVisible() && nova && nova->isVisible() &&
                         watcher.GetClientCount() == std::optional<DWORD>(2);
                // The program that stayed is closed for good, so that the loop ends.
                if (app.m_pMainWnd) {
                    // IDNO is queued for a second question, so the row that stayed records two
                    // questions and then ends.
                    questions.answers.push_back(IDNO);
                    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
                }
            });
        });
        // A loop that does not end fails the test instead of hanging it.
        QTimer::singleShot(10000, &scope, [&] {
            timedOut = true;
            // exit(2) ends the loop with a code other than the expected 0 and flags the timeout.
            QCoreApplication::exit(2);
        });
        QCOMPARE(app.Run(), 0);

        QVERIFY(!timedOut);
        QCOMPARE(stayed, !ends);
        // A row that ends is asked once; the Cancel row is asked a second time by the closing
        // exit.
        QCOMPARE(questions.windowsShown, ends ? QList<bool>{true} : (QList<bool>{true, true}));
        // Only the watcher remains in the exchange after Run returns.
        QCOMPARE(watcher.GetClientCount(), std::optional<DWORD>(1));
        QCOMPARE(std::filesystem::exists(saved), answer == IDYES);
    }

    // Opened from the command line, the picture joins the exchange all the same: its palette
    // goes to the other programs on Export.
    void aPictureFromTheCommandLineExportsToTheExchange() {
        ScriptedMessageBoxes boxes;
        CPaletteShare watcher;
        QCOMPARE(watcher.Connect(1, 0), 0);
        const std::filesystem::path picture = m_env->Root() / "start.gif";
        // The file's own palette is a grey ramp, which differs from the strip at entry 9.
        const LOGPALETTE grey = GreyRampPalette();
        QVERIFY(SavePaletteStripGif(picture, &grey));

        Program program({QString::fromStdString(picture.string())});
        QVERIFY(program.started);
        QVERIFY(program.Document()->m_pShare);
        // The document shows the shared strip's entry 9 instead of the grey ramp from the file.
        QVERIFY(SameColour(program.DocumentPalette().palPalEntry[9], FruitPalette().palPalEntry[9]));
        QCOMPARE(program.Frame()->GetWindowText(), QStringLiteral("start.gif - Corvane Paint"));
        // The environment is new, so this is still a first run and the welcome is posted last.
        QCOMPARE(program.posted.back(), kWelcome);

        // Export writes the document palette to the block; the watcher then reads it, and the
        // document's seen count equals the block counter.
        program.Frame()->SendMessage(WM_COMMAND, ID_EXPORT_PALETTE);
        LOGPALETTE shared{};
        DWORD counter = 0;
        QVERIFY(watcher.ReadPalette(&shared, &counter, nullptr));
        const LOGPALETTE shown = program.DocumentPalette();
        for (int i : {0, 9, 255}) QVERIFY(SameColour(shared.palPalEntry[i], shown.palPalEntry[i]));
        QCOMPARE(program.Document()->m_nSeenChangeCount, counter);
    }

    // On a start after the first the strip shows the shared palette the picture uses, not grey.
    void theStripShowsThePicturesPaletteFromTheStart() {
        QCOMPARE(RegWriteDword(HKEY_CURRENT_USER, kSettings, L"AlreadyRanOnceFlag", 1), 0);
        CPaletteShare watcher;
        QCOMPARE(watcher.Connect(1, 0), 0);
        const LOGPALETTE fruit = FruitPalette();
        DWORD counter = 0;
        // The watcher puts the strip into the block before the program starts.
        QVERIFY(watcher.WritePalette(&fruit, &counter, 0, 256));

        Program program;
        const LOGPALETTE document = program.DocumentPalette();
        const LOGPALETTE& strip = program.Frame()->m_wndRibbonBar.m_ribbon.GetLogPalette();
        QVERIFY(SameColour(document.palPalEntry[9], fruit.palPalEntry[9]));
        // All 256 strip entries must match the document; the failure message names the index.
        for (int i = 0; i < 256; ++i) QVERIFY2(SameColour(strip.palPalEntry[i], document.palPalEntry[i]), qPrintable(QString::number(i)));
    }

    void recentFileIsDisabledWhileTheListIsEmpty() {
        Program program;
        CCmdUI empty(ID_FILE_MRU_FILE1);
        // Asked with a CCmdUI, the frame reports whether the first recent-file entry is enabled.
        QVERIFY(program.Frame()->OnCmdMsg(ID_FILE_MRU_FILE1, &empty));
        QVERIFY(!empty.IsEnabled());
        program.app.AddToRecentFileList(m_strip);
        CCmdUI listed(ID_FILE_MRU_FILE1);
        QVERIFY(program.Frame()->OnCmdMsg(ID_FILE_MRU_FILE1, &listed));
        QVERIFY(listed.IsEnabled());
    }

    void aFileThatDoesNotOpenEndsTheStart() {
        ScriptedMessageBoxes boxes;
        // A path to a file that does not exist.
        Program program({QString::fromStdString((m_env->Root() / "missing.gif").string())});
        QVERIFY(!program.started);
        QVERIFY(!program.app.m_pMainWnd);
        QVERIFY(!program.app.GetDocTemplate()->GetDocument());
        // Exactly one message box reports the failure, with the program's name as its caption.
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Corvane Paint"));
    }

    void theStoredFlagChoosesMaximizedOrNormal() {
        // No stored value maximizes, 0 gives a normal window, and any other value, such as 2,
        // maximizes. The cases share one environment, so the case with nothing stored has to come
        // first.
        const struct {
            std::optional<DWORD> stored;
            bool maximized;
        } cases[] = {{{}, true}, {0, false}, {2, true}};
        for (const auto& [stored, maximized] : cases) {
            if (stored) QCOMPARE(RegWriteDword(HKEY_CURRENT_USER, kSettings, L"MaximizedFlag", *stored), 0);
            Program program;
            // Each Program is destroyed at the end of its iteration, before the next one starts.
            QVERIFY(program.Frame()->GetWidget()->isVisible());
            QCOMPARE(program.Frame()->IsZoomed() != FALSE, maximized);
        }
    }

    void anExistingWorkFolderBecomesTheCurrentDirectory() {
        const std::filesystem::path before = m_cwd;
        const std::filesystem::path folder = m_env->Root() / "work";
        std::filesystem::create_directories(folder);
        // A folder that does not exist leaves the current directory as it was, and an existing one
        // becomes it. The missing folder comes first, while the directory is still the one
        // captured at construction.
        for (const auto& [stored, expected] : {std::pair{m_env->Root() / "gone", before}, std::pair{folder, folder}}) {
            const std::wstring text = QString::fromStdString(stored.string()).toStdWString();
            QCOMPARE(RegWriteString(HKEY_CURRENT_USER, kSettings, L"work_folder", text.c_str()), 0);
            Program program;
            QCOMPARE(std::filesystem::current_path(), expected);
        }
    }

    void helpOpensTheInstalledFileAtTheCurrentContext() {
        RecordingHelp help;
        Program program;
        // Without a stored help path nothing opens.
        program.app.OnCmdMsg(ID_HELP, nullptr);
        QVERIFY(help.opened.isEmpty());
        {
            // The machine store is closed at the end of this scope, before help is asked for
            // again.
            RegistryStore store(m_env->MachineStore(), RegistryStore::Access::ReadWrite);
            QCOMPARE(store.Set(QStringLiteral("Software\\Quillon\\Corvane Paint\\Settings"),
                               QStringLiteral("Corvane_Paint_help_path"), QStringLiteral("/opt/help/paint.html")),
                     0);
        }
        program.app.OnCmdMsg(ID_HELP, nullptr);
        // The stored path opens at context 1000.
        QCOMPARE(help.opened, (QList<QPair<QString, DWORD>>{{QStringLiteral("/opt/help/paint.html"), 1000}}));
    }

    void fileOpenStartsWhereTheDialogSaysAndOpensTheChoice() {
        ScriptedFileDialogs dialogs;
        Program program;
        dialogs.answers.push_back({m_strip, 1});
        program.app.OnCmdMsg(ID_FILE_OPEN, nullptr);
        QCOMPARE(dialogs.requests.size(), std::size_t{1});
        // The first dialog starts in the documents folder.
        QCOMPARE(dialogs.requests[0].initialFolder, GetCorvaneDocumentsFolder());
        QCOMPARE(program.Document()->GetPathName(), m_strip);
        // Opening resets the help context to the main one.
        QCOMPARE(program.app.m_nHelpContext, kMainHelpContext);
        // The folder of the file opened is where the next dialog starts.
        program.app.OnCmdMsg(ID_FILE_OPEN, nullptr);
        // Appending an empty component gives the folder a trailing separator.
        QCOMPARE(dialogs.requests[1].initialFolder, m_strip.parent_path() / "");
    }

private:
    // Constructed once with the test object and kept for all tests, as is the directory captured
    // on the next line.
    FixedScreen m_screen;
    const std::filesystem::path m_cwd = std::filesystem::current_path();
    std::optional<TempEnvironment> m_env;
    std::filesystem::path m_strip;
};

QTEST_MAIN(PaintAppTest)
#include "Corvane_paintApp_qtest.moc"
