#include "platform/mfc/ScreenMetrics.h"

#include <QApplication>
#include <QTest>

class ScreenMetricsTest : public QObject {
    Q_OBJECT
private slots:
    void realScreenHasSensibleMeasures() {
        const ScreenMetrics& metrics = ScreenMetrics::Current();
        QVERIFY(metrics.MonitorCount() >= 1);
        const RECT work = metrics.WorkArea();
        QVERIFY(work.right > work.left && work.bottom > work.top);
        QVERIFY(metrics.LogicalDpi() > 0);
        const SIZE base = metrics.DialogBaseUnits();
        QVERIFY(base.cx > 0 && base.cy > base.cx);
    }

    void replacementIsUsedUntilRemoved() {
        FixedScreenMetrics fixed;
        fixed.dialogBaseUnits = {8, 16};
        ScreenMetrics::Replace(&fixed);
        const POINT pixels = ScreenMetrics::Current().DialogUnitsToPixels({10, 20});
        QCOMPARE(pixels.x, 20);
        QCOMPARE(pixels.y, 40);
        ScreenMetrics::Replace(nullptr);
        QVERIFY(&ScreenMetrics::Current() != &fixed);
    }
};

QTEST_MAIN(ScreenMetricsTest)
#include "ScreenMetrics_qtest.moc"
