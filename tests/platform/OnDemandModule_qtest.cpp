/*
 * Checks that the help viewer, the print service and the printer are made by entry points looked
 * up by name in separately loaded modules. A failed lookup returns null and shows a message box,
 * counted by ScriptedMessageBoxes.
 */
#include "platform/mfc/HtmlHelp.h"
#include "platform/mfc/OnDemandModule.h"
#include "platform/mfc/PrintService.h"

#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QPrinter>
#include <QTest>

// Casts the looked-up entry to a function that takes no arguments and returns Object*, then calls
// it; a failed lookup gives nullptr rather than a call through a null pointer.
template <typename Object>
Object* Made(const char* module, const char* entry) {
    const auto make = reinterpret_cast<Object* (*)()>(OnDemandModuleEntry(module, entry));
    return make ? make() : nullptr;
}

// The help viewer and printing come from the modules staged beside the programs, loaded at
// their first use; a missing module is told to the user once, and the program goes on.
class OnDemandModuleTest : public QObject {
    Q_OBJECT
private slots:
    void theDesktopServicesComeFromTheirModules() {
        HelpViewer* viewer = Made<HelpViewer>("quillon_help", "QuillonHelpViewer");
        QVERIFY(viewer);
        // Making the viewer is enough to make it the one that Current returns.
        QCOMPARE(&HelpViewer::Current(), viewer);
        PrintService* printing = Made<PrintService>("quillon_printing", "QuillonPrintService");
        QVERIFY(printing);
        QCOMPARE(&PrintService::Current(), printing);
        QPrinter* printer = AfxGetPrinter();
        QVERIFY(printer);
        // The printer entry returns the very object that AfxGetPrinter already gave, not a new
        // printer.
        QCOMPARE(printer, Made<QPrinter>("quillon_printing", "QuillonPrinter"));
    }

    void aMissingModuleIsToldOnce() {
        ScriptedMessageBoxes boxes;
        QVERIFY(!OnDemandModuleEntry("quillon_missing", "Entry"));
        // The second lookup of the same missing module fails without a new box, so the count stays
        // at 1.
        QVERIFY(!OnDemandModuleEntry("quillon_missing", "Entry"));
        QCOMPARE(boxes.shown.size(), 1U);
        QVERIFY(boxes.shown[0].text.contains(QStringLiteral("quillon_missing")));
    }

    void aMissingEntryIsRefused() {
        ScriptedMessageBoxes boxes;
        QVERIFY(!OnDemandModuleEntry("quillon_help", "NoSuchEntry"));
        // An unknown entry in a module that exists shows one box, yet the module stays usable: the
        // real entry is still found on the next line.
        QCOMPARE(boxes.shown.size(), 1U);
        QVERIFY(OnDemandModuleEntry("quillon_help", "QuillonHelpViewer"));
    }
};

QTEST_MAIN(OnDemandModuleTest)
#include "OnDemandModule_qtest.moc"
