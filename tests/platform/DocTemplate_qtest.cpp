/*
 * Tests the MFC-style document/view layer built on Qt. A single-document template ties the probe
 * document Doc, a CFrameWnd and the scroll view View to App, and each test drives App through
 * shell commands, File New and Open, command routing, closing, the recent-file list, the settings
 * store, file dialogs and scrolling. Doc records what the framework asked of it: how often it was
 * made, how often it saved and which commands reached it. It also decides whether an open or a
 * save succeeds from the file name and a flag. Each test runs inside its own TempEnvironment, made
 * in init and dropped in cleanup.
 */
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ScrollView.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QFile>
#include <QScrollBar>
#include <QTest>

#include <sys/stat.h>

#include <optional>

namespace {

// A command id that only Doc maps, so the routing test can see whether a command reached the
// document; ID_PROBE + 1 is mapped by none of the shown classes.
constexpr UINT ID_PROBE = 40000;

// Files named "good*" open; saving succeeds unless `saveFails`.
class Doc : public CDocument {
public:
    Doc() {
        // Each handled ID_PROBE appends "document" to route, which the routing test compares
        // against a one-entry list.
        MapCommand(ID_PROBE, [this] { route << QStringLiteral("document"); });
    }
    BOOL OnNewDocument() override {
        // Records the main window at the moment of creation. The first test expects null on the
        // first creation, because the frame becomes the main window only afterwards, and expects
        // the frame on a later File New.
        mainWindowWhileMade = AfxGetMainWnd();
        ++made;
        return CDocument::OnNewDocument();
    }
    BOOL OnOpenDocument(const std::filesystem::path& path) override {
        // Opening succeeds only for file names beginning "good": "/tmp/good.gif" gives TRUE, while
        // "/tmp/bad.gif" and "/tmp/gone3.gif" give FALSE. Nothing is read from disk.
        return path.filename().string().starts_with("good") ? TRUE : FALSE;
    }
    BOOL OnSaveDocument(const std::filesystem::path& /*path*/) override {
        // Counts every save attempt, failing ones included; with saveFails set, each save reports
        // failure.
        ++saves;
        return saveFails ? FALSE : TRUE;
    }
    CWnd* mainWindowWhileMade = nullptr;
    int made = 0;
    int saves = 0;
    bool saveFails = false;
    QStringList route;
};

class View : public CScrollView {
protected:
    // Draws nothing; the tests only look at the view's bars, sizes and scroll position.
    void OnDraw(CDC* /*dc*/) override {}
};

// Writes one DWORD under the current user's Software\Quillon\Probe App\Settings key, the company
// and application names that App sets, and creates the key when it is missing. Returns the first
// failing status, or the status of the set.
LONG WriteSetting(const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    const LONG opened = RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quillon\\Probe App\\Settings", 0, nullptr, 0,
                                        KEY_SET_VALUE, nullptr, &key, nullptr);
    // If the key could not be made, nothing was opened, so the error returns without a close.
    if (opened != ERROR_SUCCESS) return opened;
    const LONG set = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    return set;
}

class App : public CWinApp {
public:
    App() : CWinApp(QStringLiteral("Probe App")) {
        SetRegistryKey(QStringLiteral("Quillon"));
        // Keeps at most three recent files: the recent-files test adds five paths and reads back
        // three.
        LoadStdProfileSettings(3);
        AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(Doc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(View)));
    }
    // Closes the documents first, so the frame and document go while the application object still
    // exists.
    ~App() override { CloseAllDocuments(); }
    // The cast holds because the template was built with RUNTIME_CLASS(Doc); the result is null
    // when no document exists.
    Doc* Document() const { return static_cast<Doc*>(GetDocTemplate()->GetDocument()); }
    CFrameWnd* Frame() const { return GetDocTemplate()->GetFrame(); }
};

}  // namespace

class DocTemplateTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_env.emplace(); }
    void cleanup() { m_env.reset(); }

    void theFrameBecomesTheMainWindowOnlyOnceTheDocumentIsReady() {
        App app;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        // With no arguments the parsed command is File New, which makes the document, the frame
        // and the view.
        QVERIFY(app.ProcessShellCommand(info));
        QVERIFY(!app.Document()->mainWindowWhileMade);
        QCOMPARE(app.m_pMainWnd, app.Frame());
        QVERIFY(app.Frame()->GetActiveView());
        QCOMPARE(app.Frame()->GetActiveView()->GetDocument(), app.Document());
        // The title joins the document title "Untitled" and the application name with " - ".
        QCOMPARE(app.Frame()->GetWindowText(), QStringLiteral("Untitled - Probe App"));
        // A later File New reuses the document.
        Doc* document = app.Document();
        // A single-document template reuses its one document, so made reaches 2 and
        // mainWindowWhileMade now sees the frame.
        app.OnCmdMsg(ID_FILE_NEW, nullptr);
        QCOMPARE(app.Document(), document);
        QCOMPARE(document->made, 2);
        QCOMPARE(document->mainWindowWhileMade, app.Frame());
    }

    void commandsGoToTheViewDocumentFrameAndApplication() {
        App app;
        app.OnFileNew();
        CCmdUI ui(ID_PROBE);
        // Asking with a CCmdUI only checks for a handler: it returns true and enables the item
        // because Doc maps ID_PROBE.
        QVERIFY(app.Frame()->OnCmdMsg(ID_PROBE, &ui));
        QVERIFY(ui.IsEnabled());
        // The WM_COMMAND passes through the frame to the document's handler.
        app.Frame()->SendMessage(WM_COMMAND, ID_PROBE);
        QCOMPARE(app.Document()->route, QStringList{QStringLiteral("document")});
        // The application's own commands come last.
        QVERIFY(app.Frame()->OnCmdMsg(ID_FILE_NEW, nullptr));
        QCOMPARE(app.Document()->made, 2);
        QVERIFY(!app.Frame()->OnCmdMsg(ID_PROBE + 1, nullptr));
    }

    void aFailedOpenLeavesTheDocumentAsItWas() {
        ScriptedMessageBoxes boxes;
        App app;
        app.OnFileNew();
        Doc* document = app.Document();
        document->SetModifiedFlag(TRUE);
        // No at the save prompt discards the changes. The open of a "bad" name then fails, and the
        // document keeps its modified flag, its title and its empty path.
        boxes.answers = {IDNO};
        QVERIFY(!app.OpenDocumentFile("/tmp/bad.gif"));
        QVERIFY(document->IsModified());
        QCOMPARE(document->GetTitle(), QStringLiteral("Untitled"));
        QVERIFY(document->GetPathName().empty());
        // Cancel at the prompt opens nothing; Yes saves, then opens.
        boxes.answers = {IDCANCEL};
        // Cancel at the prompt stops before any open is tried, even for a name that would open.
        QVERIFY(!app.OpenDocumentFile("/tmp/good.gif"));
        // Gives the document a path before the Yes answer, so the save at the prompt has a file to
        // write to.
        document->SetPathName("/tmp/old.gif", FALSE);
        boxes.answers = {IDYES};
        QCOMPARE(app.OpenDocumentFile("/tmp/good.gif"), document);
        QCOMPARE(document->saves, 1);
        QVERIFY(!document->IsModified());
        QCOMPARE(document->GetTitle(), QStringLiteral("good.gif"));
        QCOMPARE(app.Frame()->GetWindowText(), QStringLiteral("good.gif - Probe App"));
        QCOMPARE(app.GetRecentFileList()->GetAt(0), std::filesystem::path("/tmp/good.gif"));
        // One box per prompt: No, Cancel and Yes.
        QCOMPARE(boxes.shown.size(), std::size_t{3});
        QCOMPARE(boxes.shown[0].text, QStringLiteral("Save changes to Untitled?"));
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Probe App"));
    }

    void closingAsksFirstAndTheMainWindowEndsTheProgram() {
        ScriptedMessageBoxes boxes;
        App app;
        app.OnFileNew();
        CFrameWnd* frame = app.Frame();
        app.Document()->SetModifiedFlag(TRUE);
        app.Document()->SetPathName("/tmp/pic.gif", FALSE);
        app.Document()->saveFails = true;
        // A save that fails keeps the window, as does Cancel.
        for (int answer : {IDYES, IDCANCEL}) {
            boxes.answers = {answer};
            QVERIFY(!frame->GetWidget()->close());
            QVERIFY(frame->GetWidget());
            QCOMPARE(app.m_pMainWnd, frame);
        }
        // No discards the changes, so the close goes through; the widget disappears and the main
        // window pointer is cleared.
        boxes.answers = {IDNO};
        frame->GetWidget()->close();
        QVERIFY(!frame->GetWidget());
        QVERIFY(!app.m_pMainWnd);
        // Closing the documents removes both the frame and the document from the template.
        app.CloseAllDocuments();
        QVERIFY(!app.Frame());
        QVERIFY(!app.GetDocTemplate()->GetDocument());
    }

    void aStartWithAFileThatDoesNotOpenLeavesNothing() {
        App app;
        // The Qt option comes before the path and does not take its place: the parsed command is
        // FileOpen with the path as file name.
        app.m_arguments = {QStringLiteral("-style=fusion"), QStringLiteral("/tmp/bad.gif")};
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        QCOMPARE(info.m_nShellCommand, CCommandLineInfo::FileOpen);
        QCOMPARE(info.m_strFileName, std::filesystem::path("/tmp/bad.gif"));
        // The open fails for a "bad" name, and the start leaves no main window, frame or document
        // behind.
        QVERIFY(!app.ProcessShellCommand(info));
        QVERIFY(!app.m_pMainWnd);
        QVERIFY(!app.Frame());
        QVERIFY(!app.Document());
    }

    void theRecentFilesAreKeptInTheSettingsStore() {
        {
            App app;
            // Re-adding a path moves it to the front, and the list keeps three entries: good1,
            // then gone2 good1, then good1 gone2, then gone3 good1 gone2, then good4 gone3 good1.
            for (const char* name : {"/tmp/good1.gif", "/tmp/gone2.gif", "/tmp/good1.gif", "/tmp/gone3.gif",
                                     "/tmp/good4.gif"}) {
                app.AddToRecentFileList(name);
            }
            // ExitInstance stores the list; the second App below reads it back from the settings
            // store.
            app.ExitInstance();
        }
        App app;
        const CRecentFileList* list = app.GetRecentFileList();
        QCOMPARE(list->GetCount(), 3);
        QCOMPARE(list->GetAt(0), std::filesystem::path("/tmp/good4.gif"));
        QCOMPARE(list->GetAt(1), std::filesystem::path("/tmp/gone3.gif"));
        QCOMPARE(list->GetAt(2), std::filesystem::path("/tmp/good1.gif"));
        // A recent file that has gone leaves the list when chosen.
        app.OnFileNew();
        // The second entry is gone3.gif. Doc refuses it, so it leaves the list (count 2) and the
        // document keeps an empty path.
        app.OnCmdMsg(ID_FILE_MRU_FILE1 + 1, nullptr);
        QCOMPARE(list->GetCount(), 2);
        QCOMPARE(app.Document()->GetPathName(), std::filesystem::path());
    }

    // A large settings file makes every write of it cost: the values written as the program
    // closes reach the file together, once ExitInstance has written the recent files.
    void theSettingsOfAClosingProgramAreWrittenOnceAtExit() {
        App app;
        app.OnFileNew();
        QVERIFY(app.m_pMainWnd);
        app.AddToRecentFileList("/tmp/good-closing.gif");
        QCOMPARE(WriteSetting(L"beforeClose", 1), ERROR_SUCCESS);
        const std::filesystem::path file = RegistryStore::UserStoreFile();
        // Returns the inode of the store file, or 0 when stat fails. A new inode means the file
        // was replaced by a fresh write, while the same inode means it was not rewritten.
        const auto inodeOf = [&file] {
            struct stat status {};
            return ::stat(file.c_str(), &status) == 0 ? status.st_ino : ino_t{0};
        };
        const ino_t before = inodeOf();
        // A nonzero inode shows the store file already exists before the window closes.
        QVERIFY(before != 0);

        app.m_pMainWnd->DestroyWindow();
        // As a frame writes its placement while it goes.
        QCOMPARE(WriteSetting(L"left", 12), ERROR_SUCCESS);
        // The write made while the window goes is held back: the file is not yet rewritten.
        QCOMPARE(inodeOf(), before);

        app.ExitInstance();
        // ExitInstance writes the held values and the recent files together, in one replacement of
        // the file.
        QVERIFY(inodeOf() != before);
        QFile written(QString::fromStdString(file.string()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY(text.contains("good-closing.gif"));
        // 12 appears as dword 0000000c in the written text.
        QVERIFY(text.contains("settings\\left=dword:0000000c"));
    }

    // A settings file that cannot be read is left as it is, and told once in the process's life,
    // in a box, once there is a main window.
    void aSettingsFileThatCannotBeReadIsToldOnceTheMainWindowIsThere() {
        const std::filesystem::path file = RegistryStore::UserStoreFile();
        // A folder stands where the settings file belongs, so the store cannot read it.
        std::filesystem::create_directories(file);
        ScriptedMessageBoxes boxes;
        // Two program starts in one process: each write fails with ERROR_BADDB, and processEvents
        // lets any queued box appear.
        for (int start = 0; start < 2; ++start) {
            App app;
            app.OnFileNew();
            QVERIFY(app.m_pMainWnd);
            QCOMPARE(WriteSetting(L"left", 12), ERROR_BADDB);
            QCoreApplication::processEvents();
        }
        // One box over both starts; it names the path and says it is a folder, and the folder is
        // left in place.
        QCOMPARE(boxes.shown.size(), size_t{1});
        QVERIFY(boxes.shown[0].text.contains(QString::fromStdString(file.string())));
        QVERIFY(boxes.shown[0].text.contains(QStringLiteral("folder")));
        QVERIFY(std::filesystem::is_directory(file));
    }

    void saveDialogsGiveANameTheChosenFiltersExtension() {
        ScriptedFileDialogs dialogs;
        // Filter pairs are separated by '|' and the list ends with "||", which gives three
        // filters, numbered from 1.
        const QString filter = QStringLiteral("GIF (*.gif)|*.gif|PNG (*.png)|*.png|All Files (*.*)|*.*||");
        const struct {
            const char* typed;
            int filter;
            const char* expected;
        } cases[] = {{"/p/a", 2, "/p/a.png"}, {"/p/b", 3, "/p/b.gif"}, {"/p/c.bmp", 1, "/p/c.bmp"}};
        for (const auto& [typed, filterIndex, expected] : cases) {
            CFileDialog dialog(FALSE, QStringLiteral("gif"), {}, OFN_OVERWRITEPROMPT, filter);
            dialog.m_ofn.initialDir = "/start";
            dialog.m_ofn.lpstrTitle = QStringLiteral("Save Palette As");
            // Queues the name the scripted dialog types and the filter it picks.
            dialogs.answers.push_back({typed, filterIndex});
            QCOMPARE(dialog.DoModal(), IDOK);
            QCOMPARE(dialog.GetPathName(), std::filesystem::path(expected));
            QCOMPARE(static_cast<int>(dialog.m_ofn.nFilterIndex), filterIndex);
        }
        // Each request records what the dialog was asked to show, so the first request's filters,
        // folder and title can be checked.
        QCOMPARE(dialogs.requests[0].filters.size(), std::size_t{3});
        QCOMPARE(dialogs.requests[0].filters[2].pattern, QStringLiteral("*.*"));
        QCOMPARE(dialogs.requests[0].initialFolder, std::filesystem::path("/start"));
        QCOMPARE(dialogs.requests[0].title, QStringLiteral("Save Palette As"));
        CFileDialog cancelled(TRUE, {}, {}, 0, filter);
        // No answer is queued for this dialog, so it is cancelled.
        QCOMPARE(cancelled.DoModal(), IDCANCEL);
    }

    void theScrollViewShowsBarsOnlyWhereTheDocumentDoesNotFit() {
        App app;
        app.OnFileNew();
        // Gives the frame a real size and shows it, so the view has a client area to compare with.
        app.Frame()->MoveWindow({0, 0, 400, 300});
        app.Frame()->ShowWindow(SW_SHOW);
        auto* view = static_cast<View*>(app.Frame()->GetActiveView());
        const QList<QScrollBar*> bars = view->GetWidget()->findChildren<QScrollBar*>();
        QCOMPARE(bars.size(), 2);
        // The order of findChildren is not fixed, so each bar is picked by its orientation.
        QScrollBar* horizontal = bars[0]->orientation() == Qt::Horizontal ? bars[0] : bars[1];
        QScrollBar* vertical = bars[0]->orientation() == Qt::Horizontal ? bars[1] : bars[0];
        RECT client;
        view->GetClientRect(&client);

        // The width is 100 pixels too large and the height 5 pixels smaller than the client area,
        // so a horizontal bar is needed.
        view->SetScrollSizes(MM_TEXT, {client.right + 100, client.bottom - 5});
        QVERIFY(horizontal->isVisibleTo(view->GetWidget()));
        // The horizontal bar takes more than 5 pixels of height: now the height does not fit either.
        QVERIFY(vertical->isVisibleTo(view->GetWidget()));
        RECT narrowed;
        view->GetClientRect(&narrowed);
        // The vertical bar narrows the client area, so the horizontal range is the full width less
        // the narrowed client width.
        QCOMPARE(horizontal->maximum(), client.right + 100 - narrowed.right);
        // The horizontal position is clamped to the bar maximum; y = 3 lies within range and
        // stays.
        view->ScrollToPosition({1000000, 3});
        QCOMPARE(view->GetScrollPosition(), CPoint(horizontal->maximum(), 3));

        // A tiny size hides both bars, resets the position to the origin and gives back the whole
        // client area.
        view->SetScrollSizes(MM_TEXT, {10, 10});
        QVERIFY(!horizontal->isVisibleTo(view->GetWidget()));
        QVERIFY(!vertical->isVisibleTo(view->GetWidget()));
        QCOMPARE(view->GetScrollPosition(), CPoint(0, 0));
        view->GetClientRect(&narrowed);
        QCOMPARE(CRect(narrowed), CRect(client));
    }

private:
    // Optional, so init can build a fresh environment for each test and cleanup can destroy it.
    std::optional<TempEnvironment> m_env;
};

// Creates the Qt application object the frames and widgets need, then runs every private slot as a
// test.
QTEST_MAIN(DocTemplateTest)
#include "DocTemplate_qtest.moc"
