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
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/HtmlHelp.h"
#include "platform/win/RegistryStore.h"

#include "tests/support/FixedScreen.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QTest>

#include <optional>

namespace {

const wchar_t* const kSettings = L"Software\\Quillon\\Corvane Paint\\Settings";

std::optional<DWORD> Setting(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kSettings, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

// The strip of the sample palettes: entry 0 not black, so that the program's black shows.
LOGPALETTE FruitPalette() {
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 40, PC_RESERVED};
    }
    return palette;
}

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

const QPair<UINT, WPARAM> kPen{WM_COMMAND, ID_PEN};
const QPair<UINT, WPARAM> kWelcome{WM_SHOW_WELCOME, 0};

class RecordingHelp : public HelpViewer {
public:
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
        m_env.emplace();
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
        QCOMPARE(watcher.Connect(1, 0), 0);
        const LOGPALETTE fruit = FruitPalette();
        {
            Program program;
            QVERIFY(program.started);
            QCOMPARE(Setting(L"AlreadyRanOnceFlag"), std::optional<DWORD>(1));
            // The shared block takes the strip unchanged; the document and the ribbon with black at 0.
            LOGPALETTE shared{};
            DWORD counter = 0;
            QVERIFY(watcher.ReadPalette(&shared, &counter, nullptr));
            QVERIFY(SameColour(shared.palPalEntry[0], fruit.palPalEntry[0]));
            QVERIFY(SameColour(shared.palPalEntry[9], fruit.palPalEntry[9]));
            QVERIFY(program.Document()->m_nSeenChangeCount != counter);
            const LOGPALETTE palette = program.DocumentPalette();
            QVERIFY(SameColour(palette.palPalEntry[0], {0, 0, 0, 0}));
            QVERIFY(SameColour(palette.palPalEntry[9], fruit.palPalEntry[9]));
            const LOGPALETTE& ribbon = program.Frame()->m_wndRibbonBar.m_ribbon.GetLogPalette();
            QVERIFY(SameColour(ribbon.palPalEntry[9], fruit.palPalEntry[9]));
            QCOMPARE(program.posted, (QList<QPair<UINT, WPARAM>>{kPen, kWelcome}));
        }
        // Once only: the second start neither asks for the welcome nor writes the block.
        const DWORD before = watcher.GetChangeCount();
        Program second;
        QVERIFY(second.started);
        QCOMPARE(second.posted, (QList<QPair<UINT, WPARAM>>{kPen}));
        QCOMPARE(watcher.GetChangeCount(), before);
    }

    void aFileOnTheCommandLineLeavesTheExchangeAlone() {
        CPaletteShare watcher;
        QCOMPARE(watcher.Connect(1, 0), 0);
        const DWORD before = watcher.GetChangeCount();
        const std::filesystem::path picture = m_env->Root() / "start.gif";
        const LOGPALETTE grey = GreyRampPalette();
        QVERIFY(SavePaletteStripGif(picture, &grey));

        Program program({QString::fromStdString(picture.string())});
        QVERIFY(program.started);
        QVERIFY(!program.Document()->m_pShare);
        QCOMPARE(watcher.GetChangeCount(), before);
        QVERIFY(SameColour(program.DocumentPalette().palPalEntry[9], FruitPalette().palPalEntry[9]));
        QCOMPARE(program.Frame()->GetWindowText(), QStringLiteral("start.gif - Corvane Paint"));
        QCOMPARE(program.posted.back(), kWelcome);
    }

    void aFileThatDoesNotOpenEndsTheStart() {
        ScriptedMessageBoxes boxes;
        Program program({QString::fromStdString((m_env->Root() / "missing.gif").string())});
        QVERIFY(!program.started);
        QVERIFY(!program.app.m_pMainWnd);
        QVERIFY(!program.app.GetDocTemplate()->GetDocument());
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Corvane Paint"));
    }

    void theStoredFlagChoosesMaximizedOrNormal() {
        const struct {
            std::optional<DWORD> stored;
            bool maximized;
        } cases[] = {{{}, true}, {0, false}, {2, true}};
        for (const auto& [stored, maximized] : cases) {
            if (stored) QCOMPARE(RegWriteDword(HKEY_CURRENT_USER, kSettings, L"MaximizedFlag", *stored), 0);
            Program program;
            QVERIFY(program.Frame()->GetWidget()->isVisible());
            QCOMPARE(program.Frame()->IsZoomed() != FALSE, maximized);
        }
    }

    void anExistingWorkFolderBecomesTheCurrentDirectory() {
        const std::filesystem::path before = m_cwd;
        const std::filesystem::path folder = m_env->Root() / "work";
        std::filesystem::create_directories(folder);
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
        program.app.OnCmdMsg(ID_HELP, nullptr);
        QVERIFY(help.opened.isEmpty());
        {
            RegistryStore store(m_env->MachineStore(), RegistryStore::Access::ReadWrite);
            QCOMPARE(store.Set(QStringLiteral("Software\\Quillon\\Corvane Paint\\Settings"),
                               QStringLiteral("Corvane_Paint_help_path"), QStringLiteral("/opt/help/paint.html")),
                     0);
        }
        program.app.OnCmdMsg(ID_HELP, nullptr);
        QCOMPARE(help.opened, (QList<QPair<QString, DWORD>>{{QStringLiteral("/opt/help/paint.html"), 1000}}));
    }

    void fileOpenStartsWhereTheDialogSaysAndOpensTheChoice() {
        ScriptedFileDialogs dialogs;
        Program program;
        dialogs.answers.push_back({m_strip, 1});
        program.app.OnCmdMsg(ID_FILE_OPEN, nullptr);
        QCOMPARE(dialogs.requests.size(), std::size_t{1});
        QCOMPARE(dialogs.requests[0].initialFolder, GetCorvaneDocumentsFolder());
        QCOMPARE(program.Document()->GetPathName(), m_strip);
        QCOMPARE(program.app.m_nHelpContext, kMainHelpContext);
        // The folder of the file opened is where the next dialog starts.
        program.app.OnCmdMsg(ID_FILE_OPEN, nullptr);
        QCOMPARE(dialogs.requests[1].initialFolder, m_strip.parent_path() / "");
    }

private:
    FixedScreen m_screen;
    const std::filesystem::path m_cwd = std::filesystem::current_path();
    std::optional<TempEnvironment> m_env;
    std::filesystem::path m_strip;
};

QTEST_MAIN(PaintAppTest)
#include "Corvane_paintApp_qtest.moc"
