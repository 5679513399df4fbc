// The four manuals as the build stages them: every context number a program opens has a
// topic in that program's collection, the machine store's help paths find the collections,
// and a moved installation still opens them.

#include "lib/system/RegistryHelpers.h"
#include "platform/mfc/HelpCollection.h"
#include "tests/support/TempEnvironment.h"

#include <QRegularExpression>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path kShare = QUILLON_STAGE_SHARE;

struct Manual {
    const char* collection;
    const wchar_t* settingsKey;
    const wchar_t* helpPathValue;
    QList<DWORD> contexts;
};

// The contexts each program's windows, dialogs and Help buttons open.
const Manual kManuals[] = {
    {"corvane_paint.qhc", L"Software\\Quillon\\Corvane Paint\\Settings", L"Corvane_Paint_help_path",
     {1000, 1002, 1003, 1004, 1005, 1006, 1009, 1010, 1011, 1012, 1013}},
    {"lumimap.qhc", L"Software\\Quillon\\Lumimap\\Settings", L"Lumimap_help_path", {1000, 1001, 1009, 1010, 1011}},
    {"swatchPicker.qhc", L"Software\\Quillon\\Swatch_Picker", L"swatch_picker_help_path", {1004}},
    {"hue_ramp.qhc", L"Software\\Quillon\\Hue_Ramp", L"hue_ramp_help_path", {1004}},
};

QString MachineString(const wchar_t* key, const wchar_t* name) {
    wchar_t buffer[4096];
    if (RegReadString(HKEY_LOCAL_MACHINE, key, name, buffer, sizeof buffer) != ERROR_SUCCESS) return {};
    return QString::fromWCharArray(buffer);
}

QString PageTitle(const HelpCollection& collection, const QUrl& page) {
    static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    return title.match(QString::fromUtf8(collection.FileData(page))).captured(1);
}

}  // namespace

class ManualsTest : public QObject {
    Q_OBJECT
private slots:
    void everyContextOpensATopicOfItsProgramsManual_data() {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QList<DWORD>>("contexts");
        for (const Manual& manual : kManuals) {
            QTest::newRow(manual.collection) << QString::fromUtf8(manual.collection) << manual.contexts;
        }
    }

    void everyContextOpensATopicOfItsProgramsManual() {
        QFETCH(QString, collection);
        QFETCH(QList<DWORD>, contexts);
        TempEnvironment environment;
        QString error;
        const auto manual = HelpCollection::Open(QString::fromStdString((kShare / "help").string()) + '/' + collection, &error);
        QVERIFY2(manual, qPrintable(error));
        QVERIFY(!PageTitle(*manual, manual->ContentsPage()).isEmpty());
        for (DWORD context : contexts) {
            QVERIFY2(manual->HasContext(context), qPrintable(QString::number(context)));
            const QUrl topic = manual->TopicForContext(context);
            QVERIFY2(!PageTitle(*manual, topic).isEmpty(), qPrintable(topic.toString()));
        }
        // Numbers no window opens lead to the title page, never to nothing.
        for (DWORD unknown : {DWORD{0}, DWORD{1007}, DWORD{4242}}) {
            if (contexts.contains(unknown)) continue;
            QVERIFY(!manual->HasContext(unknown));
            QCOMPARE(manual->TopicForContext(unknown), manual->ContentsPage());
        }
        QVERIFY(!PageTitle(*manual, manual->Page(QStringLiteral("about.html"))).isEmpty());
        QVERIFY(!manual->Page(QStringLiteral("no-such-page.html")).isValid());
    }

    // The store names each collection relative to itself: the staged tree and a copy of it
    // elsewhere (as `cmake --install` makes one) both find and open their own.
    void theMachineStoreFindsTheCollectionsInTheStagedAndAMovedTree() {
        TempEnvironment environment;
        const fs::path moved = environment.Root() / "opt" / "quillon" / "share" / "quillon";
        fs::create_directories(moved);
        fs::copy(kShare / "help", moved / "help", fs::copy_options::recursive);
        fs::copy_file(kShare / "registry.ini", moved / "registry.ini");
        for (const fs::path& share : {kShare, moved}) {
            environment.Set("QUILLON_MACHINE_STORE", (share / "registry.ini").string());
            for (const Manual& manual : kManuals) {
                const QString path = MachineString(manual.settingsKey, manual.helpPathValue);
                QCOMPARE(path, QString::fromStdString((share / "help" / manual.collection).string()));
                QString error;
                const auto collection = HelpCollection::Open(path, &error);
                QVERIFY2(collection, qPrintable(error));
                QVERIFY(!collection->FileData(collection->TopicForContext(manual.contexts.first())).isEmpty());
            }
        }
    }
};

QTEST_MAIN(ManualsTest)
#include "Manuals_qtest.moc"
