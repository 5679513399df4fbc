/*
 * Qt tests of CColorRibbon. The Ribbon helper builds a ribbon with a 256-entry ramp palette and a
 * change counter hooked in through m_pfnChanged and m_pChangedUser before Create. The tests rotate
 * the palette through RotatePalette and through synthetic mouse drags, then read which index entry
 * 1 came from and how often the callback ran. Others check that SetPalette accepts only 1 to 256
 * entries, and grab the widget to see how the strip is drawn and which cursor it shows.
 */
#include "lib/palette/ColorRibbon.h"

#include "tests/support/SendMouse.h"

#include <QApplication>
#include <QTest>

#include <cstring>

namespace {

// Entry i = (i, 255 - i, 7): each entry tells where it came from.
LOGPALETTE Ramp(int count = 256) {
    // Red i records each entry's original index, and every entry is flagged PC_RESERVED.
    LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(count), {}};
    for (int i = 0; i < count; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, PC_RESERVED};
    }
    return palette;
}

QRgb Colour(const PALETTEENTRY& entry) { return qRgb(entry.peRed, entry.peGreen, entry.peBlue); }

struct Counter {
    // The change callback counts each call through the user pointer and returns 0.
    static int Count(void* user) {
        ++static_cast<Counter*>(user)->calls;
        return 0;
    }
    int calls = 0;
};

// A ribbon of the size given, with the ramp palette and a change counter.
struct Ribbon {
    Ribbon(int width, int height, bool fixEntry0 = false, DWORD style = 0) {
        ribbon.m_bFixEntry0 = fixEntry0 ? 1 : 0;
        ribbon.m_pfnChanged = &Counter::Count;
        ribbon.m_pChangedUser = &counter;
        const LOGPALETTE ramp = Ramp();
        ribbon.SetPalette(&ramp);
        ribbon.Create({}, {}, style, {0, 0, width, height}, nullptr, 99);
    }
    // The entry that now sits at index 1 came from this index.
    int SourceOfEntry1() const { return ribbon.GetLogPalette().palPalEntry[1].peRed; }
    QImage Grab() const { return ribbon.GetWidget()->grab().toImage(); }

    Counter counter;
    CColorRibbon ribbon;
};

}  // namespace

class ColorRibbonTest : public QObject {
    Q_OBJECT
private slots:
    // Rotating by n brings the entry from 1 + n to index 1, modulo 256, so -257 acts as 255 steps
    // and entry 1 comes from 0. With entry 0 fixed only 255 entries turn, so -1 brings 255 to
    // index 1 and 255 steps make a full turn.
    void rotatesByOffsetsAndDrags_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("amount");
        QTest::addColumn<bool>("fixEntry0");
        QTest::addColumn<int>("source");  // where entry 1 comes from; 1 means unchanged
        QTest::newRow("offset 1") << "offset" << 1 << false << 2;
        QTest::newRow("offset -1 is 255") << "offset" << -1 << false << 0;
        QTest::newRow("offset 255") << "offset" << 255 << false << 0;
        QTest::newRow("offset 256 is a full turn") << "offset" << 256 << false << 1;
        QTest::newRow("offset -257") << "offset" << -257 << false << 0;
        QTest::newRow("fixed: offset 1") << "offset" << 1 << true << 2;
        QTest::newRow("fixed: offset -1 skips entry 0") << "offset" << -1 << true << 255;
        QTest::newRow("fixed: offset 255 is a full turn") << "offset" << 255 << true << 1;
        // 512 pixels long: 2 pixels are one entry, 1 pixel rounds half up.
        QTest::newRow("drag 2 left") << "horizontal" << 2 << false << 2;
        QTest::newRow("drag 2 right") << "horizontal" << -2 << false << 0;
        QTest::newRow("drag 1 left") << "horizontal" << 1 << false << 2;
        // At 2 pixels per entry, 1 pixel left is half an entry, rounded up to 1, giving source 2.
        // 3 pixels is 1.5 entries, rounded up to 2, giving source 3.
        QTest::newRow("drag 3 left") << "horizontal" << 3 << false << 3;
        QTest::newRow("drag the whole length") << "horizontal" << 512 << false << 1;
        QTest::newRow("fixed: drag 2 right") << "horizontal" << -2 << true << 255;
        QTest::newRow("drag 2 up a vertical strip") << "vertical" << 2 << false << 2;
        // Down 4 pixels is two entries back, so 1 - 2 wraps to 255.
        QTest::newRow("drag 4 down a vertical strip") << "vertical" << -4 << false << 255;
    }

    void rotatesByOffsetsAndDrags() {
        QFETCH(QString, how);
        QFETCH(int, amount);
        QFETCH(bool, fixEntry0);
        QFETCH(int, source);
        const bool vertical = how == QLatin1String("vertical");
        // The strip is 512 by 16 when horizontal and 16 by 512 when vertical, so both give 2
        // pixels per entry.
        Ribbon r(vertical ? 16 : 512, vertical ? 512 : 16, fixEntry0);
        const bool changed = source != 1;
        if (how == QLatin1String("offset")) {
            // RotatePalette reports whether the palette changed, so a full turn reports false.
            QCOMPARE(r.ribbon.RotatePalette(amount, false), changed);
        } else {
            const QPoint anchor(vertical ? 8 : 256, vertical ? 256 : 8);
            // Positive amounts move left or up from the middle of the strip, and the drag must end
            // with the capture released.
            const QPoint to = vertical ? anchor - QPoint(0, amount) : anchor - QPoint(amount, 0);
            Drag(r.ribbon.GetWidget(), anchor, {to});
            QCOMPARE(CWnd::GetCapture(), nullptr);
        }
        QCOMPARE(r.SourceOfEntry1(), source);
        // The callback runs once for a change and not at all for a full turn.
        QCOMPARE(r.counter.calls, changed ? 1 : 0);
        const LOGPALETTE& palette = r.ribbon.GetLogPalette();
        if (fixEntry0) QCOMPARE(palette.palPalEntry[0].peRed, BYTE{0});
        // Every entry moved by the same step, and the strip shows it.
        const int step = (source - 1 + 256) % 256;
        const int rotating = fixEntry0 ? 255 : 256;
        const int first = fixEntry0 ? 1 : 0;
        for (int k = first; k < 256; ++k) {
            QCOMPARE(int{palette.palPalEntry[k].peRed}, first + (k - first + step % rotating) % rotating);
        }
        // Pixels 14 and 15 of a horizontal strip draw entry 7 in its rotated colour.
        if (!vertical) QCOMPARE(r.Grab().pixel(2 * 7, 8), Colour(palette.palPalEntry[7]));
    }

    void aDragRotatesFromThePaletteOfTheButtonDown() {
        Ribbon r(512, 16);
        const LOGPALETTE before = r.ribbon.GetLogPalette();
        QWidget* widget = r.ribbon.GetWidget();
        // Button down captures the mouse. Moving 16 pixels left is 8 entries, so entry 1 comes
        // from 9.
        SendMouse(widget, QEvent::MouseButtonPress, {256, 8});
        QCOMPARE(CWnd::GetCapture(), &r.ribbon);
        SendMouse(widget, QEvent::MouseMove, {240, 8});
        QCOMPARE(r.SourceOfEntry1(), 9);
        // The same offset again changes nothing and calls nothing.
        SendMouse(widget, QEvent::MouseMove, {241, 8});
        // 241 is 15 pixels, 7.5 entries, which rounds half up to the same 8.
        QCOMPARE(r.counter.calls, 1);
        SendMouse(widget, QEvent::MouseButtonRelease, {256, 8}, Qt::NoButton);
        // Releasing back at the button-down point rotates by 0 from the palette held at button
        // down. That restores the palette and counts as a second change.
        QCOMPARE(r.counter.calls, 2);
        QCOMPARE(std::memcmp(&r.ribbon.GetLogPalette(), &before, sizeof before), 0);
        // Without the capture a move does nothing.
        SendMouse(widget, QEvent::MouseMove, {100, 8}, Qt::NoButton);
        QCOMPARE(r.counter.calls, 2);
    }

    void takesOnlyPalettesOf1To256Entries() {
        Ribbon r(512, 16);
        const LOGPALETTE ramp = r.ribbon.GetLogPalette();
        LOGPALETTE other = Ramp();
        other.palPalEntry[3].peRed = 99;
        // Replacing the palette through SetPalette does not call the change callback.
        QCOMPARE(r.ribbon.SetPalette(&other), TRUE);
        QCOMPARE(r.ribbon.GetLogPalette().palPalEntry[3].peRed, BYTE{99});
        QCOMPARE(r.counter.calls, 0);

        // Counts of 0 and 257 are refused, as is a null pointer, and each leaves the 256-entry
        // palette as it was.
        for (const int count : {0, 257}) {
            LOGPALETTE refused = Ramp();
            refused.palNumEntries = static_cast<WORD>(count);
            QCOMPARE(r.ribbon.SetPalette(&refused), FALSE);
            QCOMPARE(r.ribbon.GetLogPalette().palPalEntry[3].peRed, BYTE{99});
            QCOMPARE(r.ribbon.GetLogPalette().palNumEntries, WORD{256});
        }
        QCOMPARE(r.ribbon.SetPalette(nullptr), FALSE);
        QCOMPARE(r.ribbon.SetPalette(&ramp), TRUE);
    }

    void aPaletteWithNothingToRotateStaysAsItIs() {
        Ribbon r(512, 16, true);
        const LOGPALETTE single = Ramp(1);
        QCOMPARE(r.ribbon.SetPalette(&single), TRUE);
        // With entry 0 fixed, a single entry leaves nothing to turn; unfixed, the one entry turns
        // onto itself. Neither reports a change, and the drag calls nothing either.
        QCOMPARE(r.ribbon.RotatePalette(5, false), false);
        r.ribbon.m_bFixEntry0 = 0;
        QCOMPARE(r.ribbon.RotatePalette(-7, false), false);
        Drag(r.ribbon.GetWidget(), {256, 8}, {{100, 8}});
        QCOMPARE(r.counter.calls, 0);
    }

    void aZeroSizedRibbonHasNoStripAndIgnoresDrags() {
        Ribbon r(0, 0);
        // A widget exists even at zero size, and a drag over it neither captures the mouse nor
        // changes the palette.
        QVERIFY(r.ribbon.GetWidget());
        r.ribbon.GetWidget()->resize(0, 0);
        Drag(r.ribbon.GetWidget(), {0, 0}, {{5, 0}});
        QCOMPARE(CWnd::GetCapture(), nullptr);
        QCOMPARE(r.counter.calls, 0);
    }

    void aVerticalStripShowsEntry0AtTheTop() {
        // The strip is stretched over the client area inside the border.
        Ribbon r(100, 514, false, WS_BORDER);
        // The border takes 1 pixel on each side, leaving 98 by 512 inside, 2 rows per entry. Entry
        // e covers rows 1 + 2e and 2 + 2e, and pixel (0, 0) is border, drawn black.
        const QImage image = r.Grab();
        const LOGPALETTE& palette = r.ribbon.GetLogPalette();
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        for (const int entry : {0, 1, 128, 255}) {
            QCOMPARE(image.pixel(50, 1 + 2 * entry), Colour(palette.palPalEntry[entry]));
            QCOMPARE(image.pixel(90, 2 + 2 * entry), Colour(palette.palPalEntry[entry]));
        }
        // The cursor stays an arrow until the mouse moves over the strip; then it shows the
        // strip's direction.
        QCOMPARE(r.ribbon.GetWidget()->cursor().shape(), Qt::ArrowCursor);
        SendMouse(r.ribbon.GetWidget(), QEvent::MouseMove, {50, 50}, Qt::NoButton);
        QCOMPARE(r.ribbon.GetWidget()->cursor().shape(), Qt::SizeVerCursor);

        // A square is vertical too.
        Ribbon square(10, 10);
        const QImage squareImage = square.Grab();
        // The top row is one colour across, while the left column changes downward.
        QCOMPARE(squareImage.pixel(9, 0), squareImage.pixel(0, 0));
        QVERIFY(squareImage.pixel(0, 9) != squareImage.pixel(0, 0));
    }

    void aHorizontalStripShowsEntry0AtTheLeft() {
        // 256 pixels wide gives one pixel per entry.
        Ribbon r(256, 10);
        const QImage image = r.Grab();
        const LOGPALETTE& palette = r.ribbon.GetLogPalette();
        for (const int entry : {0, 77, 255}) QCOMPARE(image.pixel(entry, 5), Colour(palette.palPalEntry[entry]));
        SendMouse(r.ribbon.GetWidget(), QEvent::MouseMove, {50, 5}, Qt::NoButton);
        QCOMPARE(r.ribbon.GetWidget()->cursor().shape(), Qt::SizeHorCursor);
    }
};

QTEST_MAIN(ColorRibbonTest)
#include "ColorRibbon_qtest.moc"
