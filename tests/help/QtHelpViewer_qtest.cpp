// The help viewer on Qt's help system: one window per collection, reused and pointed at the
// topic of each request; a collection that cannot be opened is told once and shows nothing.

#include "platform/mfc/HelpCollection.h"
#include "platform/mfc/HelpWindow.h"
#include "platform/mfc/QtHelpViewer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The staged Corvane Paint collection, which the first two tests open directly.
const QString kPaintManual = QStringLiteral(QUILLON_STAGE_SHARE "/help/corvane_paint.qhc");

// File name of the page a window shows, or an empty string when there is no window, so a
// comparison fails instead of dereferencing null.
QString Shown(const HelpWindow* window) { return window ? window->CurrentPage().fileName() : QString(); }

}  // namespace

// Tests QtHelpViewer's one window per collection, its context and topic requests, the contents
// tree, search, and how it handles collections that cannot be opened.
class QtHelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and cleanup after it, so each function runs in
    // a fresh TempEnvironment that is torn down afterwards.
    void init() { m_env.emplace(); }
    void cleanup() { m_env.reset(); }

    void eachRequestShowsItsTopicInTheOneWindowOfTheCollection() {
        QtHelpViewer viewer;
        // Context 1002 leads to nova.html, the first topic shown.
        QVERIFY(viewer.ShowContext(kPaintManual, 1002));
        HelpWindow* window = viewer.Window(kPaintManual);
        QVERIFY(window && window->isVisible());
        QCOMPARE(Shown(window), QStringLiteral("nova.html"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Corvane Paint Help"));

        const struct {
            DWORD context;
            const char* page;
        } requests[] = {{1013, "bucket.html"}, {1010, "files.html"}, {1000, "index.html"}, {1001, "index.html"},
                        {99999, "index.html"}};
        // Contexts 1001 and 99999 have no topic of their own, so they fall back to the contents
        // page index.html.
        for (const auto& request : requests) {
            // Hiding the window first means the visibility check proves that each request shows it
            // again.
            window->hide();
            QVERIFY(viewer.ShowContext(kPaintManual, request.context));
            // The pointer is the same each time: a request reuses the collection's window instead
            // of opening another.
            QCOMPARE(viewer.Window(kPaintManual), window);
            QVERIFY(window->isVisible());
            QCOMPARE(Shown(window), QString::fromLatin1(request.page));
        }
        QVERIFY(viewer.ShowTopic(kPaintManual, QStringLiteral("about.html")));
        QCOMPARE(Shown(window), QStringLiteral("about.html"));
        // A page that is not in the collection still succeeds but falls back to index.html.
        QVERIFY(viewer.ShowTopic(kPaintManual, QStringLiteral("gone.html")));
        QCOMPARE(Shown(window), QStringLiteral("index.html"));

        const auto* tabs = window->findChild<QTabWidget*>();
        QVERIFY(tabs);
        // Contents, index and search, in that order.
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0) + ' ' + tabs->tabText(1) + ' ' + tabs->tabText(2),
                 QStringLiteral("Contents Index Search"));
    }

    // The search index is the engine's own, kept beside the user's copy of the collection:
    // the installed tree is never written.
    // One click on a contents entry opens its topic; the arrow keys only move, Enter opens.
    void oneClickOrEnterOpensAContentsEntry() {
        QtHelpViewer viewer;
        QVERIFY(viewer.ShowTopic(kPaintManual, QStringLiteral("index.html")));
        HelpWindow* window = viewer.Window(kPaintManual);
        // Waits until the window is on screen so the contents view has geometry for the click
        // below.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* contents = window->findChild<QHelpContentWidget*>();
        QVERIFY(contents);
        const auto* model = qobject_cast<QHelpContentModel*>(contents->model());
        // Polls, because the contents model may fill only after the window appears.
        QTRY_VERIFY(model->rowCount() > 0);
        const auto pageAt = [model](const QModelIndex& entry) {
            const QHelpContentItem* item = model->contentItemAt(entry);
            return item ? item->url().fileName() : QString();
        };
        // The entry below the top one, and the one below that; the top entry itself is not used.
        const QModelIndex first = contents->indexBelow(model->index(0, 0));
        const QModelIndex second = contents->indexBelow(first);
        // The two entries must lead to different pages and neither to index.html, or the checks
        // below could not tell whether a click or a key opened anything.
        QVERIFY(second.isValid() && pageAt(first) != pageAt(second) && pageAt(first) != QStringLiteral("index.html"));

        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualRect(first).center());
        QCOMPARE(Shown(window), pageAt(first));
        QCOMPARE(contents->currentIndex(), first);
        // Down moves the current entry only; the page shown is still the first entry's.
        QTest::keyClick(contents, Qt::Key_Down);
        QCOMPARE(contents->currentIndex(), second);
        QCOMPARE(Shown(window), pageAt(first));
        // Return opens the entry under the cursor.
        QTest::keyClick(contents, Qt::Key_Return);
        QCOMPARE(Shown(window), pageAt(second));
    }

    void searchFindsTopicsThroughTheUsersCopyOfTheCollection() {
        // Copies both collection files into a folder of the temporary environment, so whatever the
        // engine writes stays out of the staged tree.
        const fs::path installed = m_env->Root() / "installed";
        fs::create_directories(installed);
        fs::copy_file(QUILLON_STAGE_SHARE "/help/corvane_paint.qhc", installed / "corvane_paint.qhc");
        fs::copy_file(QUILLON_STAGE_SHARE "/help/corvane_paint.qch", installed / "corvane_paint.qch");

        QString error;
        auto collection = HelpCollection::Open(QString::fromStdString((installed / "corvane_paint.qhc").string()), &error);
        QVERIFY2(collection, qPrintable(error));
        QHelpSearchEngine* search = collection->Engine().searchEngine();
        QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
        // Indexing and searching run in the background; each spy waits up to twenty seconds for
        // its signal.
        search->reindexDocumentation();
        QVERIFY(indexed.wait(20000));
        QSignalSpy found(search, &QHelpSearchEngine::searchingFinished);
        search->search(QStringLiteral("hyperbolic"));
        QVERIFY(found.wait(20000));
        QVERIFY(search->searchResultCount() >= 1);
        // The best match for the word is nova.html, the topic of context 1002.
        QCOMPARE(search->searchResults(0, 1).first().url().fileName(), QStringLiteral("nova.html"));

        // Still only the two copied files: indexing and searching added nothing to their folder.
        QCOMPARE(std::distance(fs::directory_iterator(installed), fs::directory_iterator()), 2);
    }

    // Three ways to fail: no file at all, a file of 5000 filler bytes, and a collection file
    // without its documentation file beside it.
    void aCollectionThatCannotBeOpenedIsToldOnceAndShowsNothing_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a collection") << "garbage";
        QTest::newRow("documentation missing") << "collection only";
    }

    void aCollectionThatCannotBeOpenedIsToldOnceAndShowsNothing() {
        QFETCH(QString, what);
        const fs::path file = m_env->Root() / "help" / "corvane_paint.qhc";
        fs::create_directories(file.parent_path());
        if (what == "garbage") {
            QFile bad(QString::fromStdString(file.string()));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write(QByteArray(5000, '\x5a'));
        } else if (what == "collection only") {
            fs::copy_file(QUILLON_STAGE_SHARE "/help/corvane_paint.qhc", file);
        }
        // Records message boxes instead of showing them, so the number of warnings can be counted.
        ScriptedMessageBoxes boxes;
        QtHelpViewer viewer;
        const QString path = QString::fromStdString(file.string());
        QVERIFY(!viewer.ShowContext(path, 1002));
        QVERIFY(!viewer.ShowContext(path, 1000));
        QVERIFY(!viewer.ShowTopic(path, QStringLiteral("about.html")));
        // Three failed requests on the same path raise only one warning.
        QCOMPARE(boxes.shown.size(), size_t{1});
        QVERIFY(boxes.shown.front().text.contains(path));
        QCOMPARE(boxes.shown.front().type, UINT{MB_OK | MB_ICONWARNING});
        // A failed open leaves no window behind.
        QVERIFY(!viewer.Window(path));
    }

private:
    // Optional, so init and cleanup can build and destroy one environment per test function.
    std::optional<TempEnvironment> m_env;
};

QTEST_MAIN(QtHelpViewerTest)
#include "QtHelpViewer_qtest.moc"
