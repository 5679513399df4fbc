// Lumimap's full-screen window on an 800 x 600 monitor: where each view mode puts the picture,
// and the grey around it meeting the scaled picture without a seam.
#include "tests/mapper/LumimapWindows.h"

#include "mapper/LumimapFullScreenWnd.h"
#include "platform/mfc/DC.h"

#include <QImage>
#include <QTest>

#include <optional>

class LumimapFullScreenWndTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh LumimapWindows, whose fixed screen metrics give the single 800 x 600
    // monitor used by every row below.
    void init() { m_windows.emplace(); }
    void cleanup() {
        // The open full-screen window is destroyed and its deferred deletes flushed before reset,
        // so it is gone before the frame it was opened over and the application are torn down.
        if (CFullScreenWnd* open = CFullScreenWnd::GetOpen()) open->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_windows.reset();
    }

    void thePictureIsMappedByTheViewMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("onScreen");
        // Each scale is the screen's side over the picture's, with the picture centred. For
        // example, width 400 x 200 scales by 800 / 400 = 2 to 800 x 400, top (600 - 400) / 2 =
        // 100; height 300 x 200 scales by 600 / 200 = 3 to 900 x 600, left (800 - 900) / 2 = -50.
        QTest::newRow("100%: centred") << 0 << QSize(200, 100) << QRect(300, 250, 200, 100);
        QTest::newRow("100%: larger, centred and cropped") << 0 << QSize(1000, 800) << QRect(-100, -100, 1000, 800);
        QTest::newRow("width: centred vertically") << 1 << QSize(400, 200) << QRect(0, 100, 800, 400);
        QTest::newRow("width: taller, cropped top and bottom") << 1 << QSize(400, 400) << QRect(0, -100, 800, 800);
        QTest::newRow("height: centred horizontally") << 2 << QSize(100, 300) << QRect(300, 0, 200, 600);
        QTest::newRow("height: wider, cropped on both sides") << 2 << QSize(300, 200) << QRect(-50, 0, 900, 600);
        QTest::newRow("a stray mode: 1:1 at the corner") << 5 << QSize(200, 100) << QRect(0, 0, 200, 100);
    }
    void thePictureIsMappedByTheViewMode() {
        QFETCH(int, mode);
        QFETCH(QSize, picture);
        QFETCH(QRect, onScreen);
        LumimapWindows& windows = *m_windows;
        windows.Frame()->viewMode = mode;
        windows.SetPicture(picture, [](int, int) { return BYTE{9}; });
        // The monitor rectangle passed here is the area the view mode maps the picture into.
        CFullScreenWnd* window = CFullScreenWnd::Open(new CLumimapFullScreenWnd, windows.Frame(), {0, 0, 800, 600});
        QVERIFY(window);

        QImage surface(800, 600, QImage::Format_RGB32);
        CDC dc(&surface);
        // PrepareDC sets the mapping on the DC, and LPtoDP carries the picture's corners from
        // picture to screen pixels.
        window->PrepareDC(&dc);
        RECT mapped{0, 0, picture.width(), picture.height()};
        dc.LPtoDP(&mapped);
        QCOMPARE(QRect(mapped.left, mapped.top, mapped.right - mapped.left, mapped.bottom - mapped.top), onScreen);
    }

    // Fitted to the width, the picture doubles: grey rows 0 to 99 and 500 to 599, the picture
    // between them, each picture pixel a 2 x 2 square.
    void theWindowShowsGreyBandsAroundThePicture() {
        LumimapWindows& windows = *m_windows;
        // A checkerboard of indices 1 and 2 makes every 2 x 2 square visible. For example, screen
        // (797, 499) is picture (398, 199), and 398 + 199 is odd, so it shows 2.
        windows.SetPicture({400, 200}, [](int x, int y) { return static_cast<BYTE>(1 + (x + y) % 2); });
        CFullScreenWnd* window = CFullScreenWnd::Open(new CLumimapFullScreenWnd, windows.Frame(), {0, 0, 800, 600});
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window->GetWidget()));
        const QImage shown = window->GetWidget()->grab().toImage();
        const QRgb grey = qRgb(192, 192, 192);
        for (const int x : {0, 401, 799}) {
            // Setting the alpha byte makes the comparison ignore whatever alpha the grab carries.
            QCOMPARE(shown.pixel(x, 0) | 0xFF000000U, grey);
            QCOMPARE(shown.pixel(x, 99) | 0xFF000000U, grey);
            QCOMPARE(shown.pixel(x, 500) | 0xFF000000U, grey);
            QCOMPARE(shown.pixel(x, 599) | 0xFF000000U, grey);
        }
        for (const QPoint at : {QPoint(0, 100), QPoint(1, 101), QPoint(798, 498), QPoint(799, 499)}) {
            QCOMPARE(shown.pixel(at) | 0xFF000000U, qRgb(1, 1, 1));
        }
        for (const QPoint at : {QPoint(2, 100), QPoint(0, 102), QPoint(797, 499)}) {
            QCOMPARE(shown.pixel(at) | 0xFF000000U, qRgb(2, 2, 2));
        }
    }

private:
    // The optional lets init and cleanup build and destroy the windows around each test.
    std::optional<LumimapWindows> m_windows;
};

QTEST_MAIN(LumimapFullScreenWndTest)
#include "LumimapFullScreenWnd_qtest.moc"
