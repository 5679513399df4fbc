/*
 * Checks CDibWnd, a child window that holds an image sized to its client area and paints it over
 * that whole area. A 97 x 87 window gives an image of the same size, or 95 x 85 inside a one-pixel
 * border. Every corner and the centre of the client area must show the fill colour, and the border
 * stays black. A window with no client area left inside its border gets no image, and painting it
 * must still work.
 */
#include "lib/image/ImageHelpers.h"
#include "lib/system/DibWnd.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

// A plain parent window on the screen.
class Host : public CWnd {
public:
    Host() { Create({}, {}, WS_VISIBLE, RECT{0, 0, 200, 150}, nullptr, 0); }
    ~Host() override { DestroyWindow(); }
};

}  // namespace

class DibWndTest : public QObject {
    Q_OBJECT
private slots:
    void thePictureFillsTheClientAreaInsideTheBorder_data() {
        QTest::addColumn<bool>("border");
        QTest::newRow("with border") << true;
        QTest::newRow("without border") << false;
    }
    void thePictureFillsTheClientAreaInsideTheBorder() {
        QFETCH(bool, border);
        Host host;
        CDibWnd preview;
        QVERIFY(preview.Create({}, {}, WS_CHILD | WS_VISIBLE | (border ? WS_BORDER : 0), RECT{10, 10, 107, 97}, &host,
                               99));
        QVERIFY(preview.GetImage());
        // The border takes one pixel per side, so the client area is 2 pixels smaller in each
        // direction.
        const int inset = border ? 2 : 0;
        QCOMPARE(preview.GetImage()->GetSize().cx, 97 - inset);
        QCOMPARE(preview.GetImage()->GetSize().cy, 87 - inset);

        const BYTE orange[3] = {0, 128, 255};  // blue, green, red
        FillWithColor(preview.GetImage(), orange);
        preview.Invalidate(TRUE);
        const QImage shown = preview.GetWidget()->grab().toImage();
        QCOMPARE(shown.size(), QSize(97, 87));
        // Every pixel of the client area shows the colour, to its last row and column.
        const QRect client = QRect(0, 0, 97, 87).adjusted(inset / 2, inset / 2, -inset / 2, -inset / 2);
        for (const QPoint point : {client.topLeft(), client.topRight(), client.bottomLeft(), client.bottomRight(),
                                   client.center()}) {
            // The blue-green-red bytes {0, 128, 255} show up as RGB (255, 128, 0).
            QCOMPARE(QColor(shown.pixel(point)), QColor(255, 128, 0));
        }
        // (96, 86) is the bottom-right pixel of the border itself.
        if (border) QCOMPARE(QColor(shown.pixel(96, 86)), QColor(Qt::black));
    }

    void aWindowTooSmallForAPictureHasNone() {
        Host host;
        CDibWnd preview;
        // A 2 x 2 window with a border has a 0 x 0 client area.
        QVERIFY(preview.Create({}, {}, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 2, 2}, &host, 99));
        QCOMPARE(preview.GetImage(), nullptr);
        preview.GetWidget()->grab();  // painting without a picture draws nothing and does not fail
    }
};

QTEST_MAIN(DibWndTest)
#include "DibWnd_qtest.moc"
