/*
 * Qt tests for ScreenMetrics. One checks that the live screen's measures agree with one another;
 * the others use FixedScreenMetrics with set values. They check how the nearest monitor is chosen,
 * and that Replace makes Current() return the given object until Replace(nullptr).
 */
#include "platform/mfc/ScreenMetrics.h"

#include <QApplication>
#include <QTest>

#include <optional>
#include <vector>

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
        const std::vector<RECT> monitors = metrics.Monitors();
        QCOMPARE(static_cast<int>(monitors.size()), metrics.MonitorCount());
        // The first monitor's width must equal ScreenSize().cx.
        QCOMPARE(monitors.front().right - monitors.front().left, metrics.ScreenSize().cx);
    }

    // The monitor holding the point, else the closest; right and bottom edges are outside.
    void theNearestMonitorHoldsThePointOrIsClosest() {
        FixedScreenMetrics fixed;
        fixed.monitors = {{0, 0, 640, 480}, {640, -100, 1440, 500}};
        const struct {
            POINT point;
            LONG left;
        } cases[] = {{{639, 479}, 0}, {{640, 0}, 640}, {{-50, 600}, 0}, {{2000, -300}, 640}, {{600, 495}, 0},
                     {{700, 495}, 640}};
        for (const auto& [point, left] : cases) {
            const std::optional<RECT> monitor = fixed.MonitorNearest(point);
            QVERIFY(monitor);
            QCOMPARE(monitor->left, left);
        }
        fixed.monitors.clear();
        QVERIFY(!fixed.MonitorNearest({0, 0}));
    }

    void replacementIsUsedUntilRemoved() {
        FixedScreenMetrics fixed;
        fixed.dialogBaseUnits = {8, 16};
        ScreenMetrics::Replace(&fixed);
        // Horizontal units scale by cx / 4 and vertical by cy / 8: 10 * 8 / 4 = 20 and 20 * 16 / 8
        // = 40.
        const POINT pixels = ScreenMetrics::Current().DialogUnitsToPixels({10, 20});
        QCOMPARE(pixels.x, 20);
        QCOMPARE(pixels.y, 40);
        ScreenMetrics::Replace(nullptr);
        QVERIFY(&ScreenMetrics::Current() != &fixed);
    }
};

QTEST_MAIN(ScreenMetricsTest)
#include "ScreenMetrics_qtest.moc"
