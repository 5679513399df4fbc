#include "platform/mfc/HtmlHelp.h"
#include "platform/mfc/OnDemandModule.h"
#include "platform/mfc/PrintService.h"
#include "platform/mfc/QtHelpViewer.h"
#include "platform/mfc/QtPrintService.h"

#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QPrinter>
#include <QTest>

// The help viewer and printing come from the modules staged beside the programs, loaded at
// their first use; a missing module is told to the user once, and the program goes on.
class OnDemandModuleTest : public QObject {
    Q_OBJECT
private slots:
    void theDesktopServicesComeFromTheirModules() {
        QVERIFY(dynamic_cast<QtHelpViewer*>(&HelpViewer::Current()));
        QVERIFY(dynamic_cast<QtPrintService*>(&PrintService::Current()));
        QPrinter* printer = AfxGetPrinter();
        QVERIFY(printer);
        QCOMPARE(AfxGetPrinter(), printer);
    }

    void aMissingModuleIsToldOnce() {
        ScriptedMessageBoxes boxes;
        QVERIFY(!OnDemandModuleEntry("quillon_missing", "Entry"));
        QVERIFY(!OnDemandModuleEntry("quillon_missing", "Entry"));
        QCOMPARE(boxes.shown.size(), 1U);
        QVERIFY(boxes.shown[0].text.contains(QStringLiteral("quillon_missing")));
    }

    void aMissingEntryIsRefused() {
        ScriptedMessageBoxes boxes;
        QVERIFY(!OnDemandModuleEntry("quillon_help", "NoSuchEntry"));
        QCOMPARE(boxes.shown.size(), 1U);
        QVERIFY(OnDemandModuleEntry("quillon_help", "QuillonHelpViewer"));
    }
};

QTEST_MAIN(OnDemandModuleTest)
#include "OnDemandModule_qtest.moc"
