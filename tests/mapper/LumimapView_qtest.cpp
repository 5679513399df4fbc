// Lumimap's view: the size the picture is drawn at in each view mode, with the scroll bars
// that size brings, and what the window shows: the picture scaled by the nearest pixel and
// light grey where it leaves the client area; in the program, the frame's modes and full screen.
#include "tests/mapper/LumimapWindows.h"

#include "lib/system/RegistryHelpers.h"
#include "mapper/LumimapCommands.h"
#include "mapper/LumimapConstants.h"
#include "mapper/LumimapFullScreenWnd.h"
#include "paint/shell/PaintMessages.h"

#include "tests/mapper/LumimapProgram.h"

#include <QImage>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(CSize)

namespace {

const QRgb kGrey = qRgb(192, 192, 192);

}  // namespace

class LumimapViewTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { m_windows.reset(); }

    // A 600 x 400 window with 17-pixel scroll bars.
    void thePictureIsSizedByTheViewMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<bool>("horizontalBar");
        QTest::addColumn<bool>("verticalBar");
        QTest::newRow("width: wide") << 1 << QSize(1000, 500) << QSize(600, 300) << false << false;
        QTest::newRow("width: exactly the window") << 1 << QSize(1200, 800) << QSize(600, 400) << false << false;
        // 402 rows at full width, 390 at the width a bar would leave: it fills the window.
        QTest::newRow("width: just too tall") << 1 << QSize(1000, 670) << QSize(600, 400) << false << false;
        QTest::newRow("width: too tall with a bar") << 1 << QSize(1000, 700) << QSize(583, 408) << false << true;
        QTest::newRow("height: tall") << 2 << QSize(500, 1000) << QSize(200, 400) << false << false;
        // 620 columns at full height, 593 at the height a bar would leave.
        QTest::newRow("height: just too wide") << 2 << QSize(1550, 1000) << QSize(600, 400) << false << false;
        QTest::newRow("height: too wide with a bar") << 2 << QSize(2000, 1000) << QSize(766, 383) << true << false;
        QTest::newRow("100%: larger") << 0 << QSize(1000, 700) << QSize(1000, 700) << true << true;
        QTest::newRow("a stray mode is 100%") << 7 << QSize(300, 200) << QSize(300, 200) << false << false;
        QTest::newRow("no picture: the virtual screen and 10") << 1 << QSize() << QSize(1930, 1090) << true << true;
    }
    void thePictureIsSizedByTheViewMode() {
        QFETCH(int, mode);
        QFETCH(QSize, picture);
        QFETCH(QSize, drawn);
        QFETCH(bool, horizontalBar);
        QFETCH(bool, verticalBar);
        LumimapWindows& windows = Windows();
        windows.SetViewWindowSize({600, 400});
        QCOMPARE(windows.View()->GetWidget()->size(), QSize(600, 400));
        windows.Frame()->viewMode = mode;
        windows.SetPicture(picture, [](int, int) { return BYTE{9}; });

        CLumimapView& view = *windows.View();
        QCOMPARE(view.GetTotalSize(), CSize(drawn.width(), drawn.height()));
        BOOL horizontal = FALSE;
        BOOL vertical = FALSE;
        view.CheckScrollBars(horizontal, vertical);
        QCOMPARE(horizontal != FALSE, horizontalBar);
        QCOMPARE(vertical != FALSE, verticalBar);
        // The bars it brought change nothing: the size is the same the next time.
        QCOMPARE(view.ComputeViewSize(), CSize(drawn.width(), drawn.height()));

        // Back to a small picture, the bars go again whatever was shown before.
        windows.SetPicture({60, 40}, [](int, int) { return BYTE{9}; });
        view.CheckScrollBars(horizontal, vertical);
        QVERIFY(!horizontal && !vertical);
    }

    // The window's size counts, not the picture's: a larger window draws the picture larger.
    void aResizedWindowSizesThePictureAgain() {
        LumimapWindows& windows = Windows();
        windows.SetViewWindowSize({600, 400});
        windows.SetPicture({1000, 500}, [](int, int) { return BYTE{9}; });
        windows.SetViewWindowSize({500, 400});
        QCOMPARE(windows.View()->GetTotalSize(), CSize(500, 250));
    }

    // Blocks of 100 x 100 picture pixels, each its own grey, fitted to the width: 60-pixel
    // squares of exactly the picture's greys, and 100 grey rows below them.
    void theWindowShowsTheScaledPictureAndGreyBelowIt() {
        LumimapWindows& windows = Windows();
        windows.SetViewWindowSize({600, 400});
        const auto block = [](int x, int y) { return static_cast<BYTE>(10 + (y / 100) * 20 + (x / 100) * 2); };
        windows.SetPicture({1000, 500}, block);
        const QImage shown = windows.View()->GetWidget()->grab().toImage();
        QCOMPARE(shown.size(), QSize(600, 400));

        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 10; ++x) {
                const int index = block(x * 100, y * 100);
                QCOMPARE(shown.pixel(30 + x * 60, 30 + y * 60) | 0xFF000000U, qRgb(index, index, index));
            }
        }
        // Nearest pixel: no colour in the picture that is not one of its own.
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 600; ++x) {
                const int grey = qGray(shown.pixel(x, y));
                if (grey < 10 || grey > 108 || grey % 2 != 0) QFAIL(qPrintable(QStringLiteral("blended at %1, %2").arg(x).arg(y)));
            }
        }
        for (const QPoint band : {QPoint(0, 300), QPoint(599, 300), QPoint(300, 350), QPoint(599, 399)}) {
            QCOMPARE(shown.pixel(band) | 0xFF000000U, kGrey);
        }
        QCOMPARE(shown.pixel(599, 299) | 0xFF000000U, qRgb(108, 108, 108));
    }

    // At 100% a repaint without erasing paints the bands itself: from the column just right
    // of the picture and the row just below it, also when the picture is one pixel short.
    void at100PercentARepaintWithoutEraseDrawsTheBands_data() {
        QTest::addColumn<QSize>("picture");
        QTest::newRow("small") << QSize(60, 40);
        QTest::newRow("one pixel short of the window") << QSize(599, 399);
    }
    void at100PercentARepaintWithoutEraseDrawsTheBands() {
        QFETCH(QSize, picture);
        LumimapWindows& windows = Windows();
        windows.SetViewWindowSize({600, 400});
        windows.Frame()->viewMode = kViewModeZoom100;
        windows.SetPicture(picture, [](int, int) { return BYTE{9}; });
        QWidget* view = windows.View()->GetWidget();
        view->grab();
        windows.View()->InvalidateRect(nullptr, FALSE);
        const QImage shown = view->grab().toImage();
        const int right = picture.width();
        const int below = picture.height();
        QCOMPARE(shown.pixel(right - 1, below - 1) | 0xFF000000U, qRgb(9, 9, 9));
        for (const QPoint band : {QPoint(right, 0), QPoint(right, below - 1), QPoint(0, below), QPoint(right - 1, below),
                                  QPoint(right, below), QPoint(599, 399)}) {
            QCOMPARE(shown.pixel(band) | 0xFF000000U, kGrey);
        }
    }

    // Without a picture the whole window is grey and scrolls over the virtual screen.
    void withoutAPictureTheWindowIsGrey() {
        LumimapWindows& windows = Windows();
        windows.SetViewWindowSize({600, 400});
        windows.View()->ScrollToPosition({500, 300});
        windows.SetPicture({}, {});
        const QImage shown = windows.View()->GetWidget()->grab().toImage();
        QCOMPARE(shown.pixel(10, 10) | 0xFF000000U, kGrey);
        QCOMPARE(shown.pixel(570, 370) | 0xFF000000U, kGrey);
    }

    // The program's view follows the frame's mode commands, and F11 shows Lumimap's full screen.
    void inTheProgramTheFrameDrivesTheViewAndFullScreen() {
        TempEnvironment env;
        RegWriteDword(HKEY_CURRENT_USER, kLumimapConstants.settingsKey, L"MaximizedFlag", 0);
        const std::filesystem::path photo = env.Root() / "photo.png";
        QVERIFY(QImage(40, 30, QImage::Format_RGB888).save(QString::fromStdString(photo.string()), "PNG"));
        LumimapProgram program({QString::fromStdString(photo.string())});
        QVERIFY(program.started);
        auto* view = dynamic_cast<CLumimapView*>(program.Frame()->GetActiveView());
        QVERIFY(view);
        program.Frame()->SendMessage(WM_COMMAND, ID_ZOOM_100);
        QCOMPARE(view->GetTotalSize(), CSize(40, 30));
        program.Frame()->SendMessage(WM_COMMAND, ID_FIT_TO_HEIGHT);
        QVERIFY(view->GetTotalSize().cy > 30);
        QCOMPARE(view->GetTotalSize(), view->ComputeViewSize());

        program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QVERIFY(dynamic_cast<CLumimapFullScreenWnd*>(CFullScreenWnd::GetOpen()));
        program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QTRY_VERIFY(!CFullScreenWnd::GetOpen());
    }

private:
    LumimapWindows& Windows() {
        if (!m_windows) m_windows.emplace();
        return *m_windows;
    }

    std::optional<LumimapWindows> m_windows;
};

QTEST_MAIN(LumimapViewTest)
#include "LumimapView_qtest.moc"
