/*
 * Tests the background colour dialog alone, run modally with its members preset, and through the
 * frame's ID_BACKGROUND_COLOR command in a running paint program. Each of the red, green and blue
 * bars runs upside down, its position being 255 minus the component. Arrows step 1, pages step 10
 * and the ends clamp, and each move updates the member, the number beside the bar and the preview.
 * Through the frame, OK writes the colour into entry 0 of the document palette, marks the document
 * modified and updates the ribbon; it stores the colour as the default setting only when the box
 * is checked, and Cancel changes none of these.
 */
#include "tests/paint/shell/PaintProgram.h"
#include "tests/support/PaintSettings.h"

#include "paint/shell/BackgroundColorDlg.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/ShellHelp.h"
#include "platform/mfc/AppHelp.h"
#include "platform/mfc/ScrollBar.h"

#include "tests/support/ModalDialog.h"
#include "tests/support/TempEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QTest>

namespace {

QScrollBar* Bar(CDialog& dialog, UINT id) {
    // Null if the control is not a scroll bar.
    return qobject_cast<QScrollBar*>(dialog.GetDlgItem(static_cast<int>(id))->GetWidget());
}

QString Text(CDialog& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->GetWindowText(); }

// The colour the preview shows in its client area's corner pixels.
QList<QColor> PreviewCorners(const CBackgroundColorDlg& dialog) {
    const QImage shown = dialog.GetPreview()->GetWidget()->grab().toImage();
    // Inset by one pixel on each side; the inset rectangle's top-left and bottom-right pixels are
    // the ones sampled.
    const QRect client = QRect(QPoint(0, 0), shown.size()).adjusted(1, 1, -1, -1);
    QList<QColor> corners;
    for (const QPoint point : {client.topLeft(), client.bottomRight()}) corners << QColor(shown.pixel(point));
    return corners;
}

}  // namespace

class BackgroundColorDlgTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnThePresetColour() {
        CBackgroundColorDlg dialog;
        dialog.m_nRed = 0;
        dialog.m_nGreen = 0;
        // Set before RunModal, so the dialog opens on these values.
        dialog.m_nBlue = 200;
        RunModal(dialog, [&](QDialog*) {
            // Black components sit at the bottom of their bars, which is 255.
            QCOMPARE(Bar(dialog, CBackgroundColorDlg::kRedBar)->value(), 255);
            // Blue 200 sits at 255 - 200 = 55.
            QCOMPARE(Bar(dialog, CBackgroundColorDlg::kBlueBar)->value(), 55);
            QCOMPARE(Text(dialog, CBackgroundColorDlg::kRedText), QStringLiteral("0"));
            QCOMPARE(Text(dialog, CBackgroundColorDlg::kGreenText), QStringLiteral("0"));
            QCOMPARE(Text(dialog, CBackgroundColorDlg::kBlueText), QStringLiteral("200"));
            QCOMPARE(dialog.IsDlgButtonChecked(CBackgroundColorDlg::kDefaultBox), UINT{BST_UNCHECKED});
            QCOMPARE(PreviewCorners(dialog), QList<QColor>({QColor(0, 0, 200), QColor(0, 0, 200)}));
            // While the dialog is open, its help context is the current one.
            QCOMPARE(GetHelpContext(), CBackgroundColorDlg::kHelpContext);
        });
    }

    void theBarsAreUpsideDownStepByOneAndTenAndStopAtTheEnds_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("expected");
        // Qt's Sub actions lower the bar's value, which raises the component: from 100 the bar
        // stands at 155, one up arrow takes it to 154, so green becomes 101.
        QTest::newRow("up arrow") << 100 << int{QAbstractSlider::SliderSingleStepSub} << 101;
        QTest::newRow("down arrow") << 100 << int{QAbstractSlider::SliderSingleStepAdd} << 99;
        QTest::newRow("page up") << 100 << int{QAbstractSlider::SliderPageStepSub} << 110;
        QTest::newRow("page down") << 100 << int{QAbstractSlider::SliderPageStepAdd} << 90;
        // 250 + 10 would pass the top, so the component stops at 255; likewise, 4 - 10 stops at 0.
        QTest::newRow("page up near the top") << 250 << int{QAbstractSlider::SliderPageStepSub} << 255;
        QTest::newRow("up arrow at the top") << 255 << int{QAbstractSlider::SliderSingleStepSub} << 255;
        QTest::newRow("page down near the bottom") << 4 << int{QAbstractSlider::SliderPageStepAdd} << 0;
        QTest::newRow("down arrow at the bottom") << 0 << int{QAbstractSlider::SliderSingleStepAdd} << 0;
        // SliderToMinimum puts the bar at 0, which is component 255.
        QTest::newRow("home") << 100 << int{QAbstractSlider::SliderToMinimum} << 255;
        QTest::newRow("end") << 100 << int{QAbstractSlider::SliderToMaximum} << 0;
    }
    void theBarsAreUpsideDownStepByOneAndTenAndStopAtTheEnds() {
        QFETCH(int, start);
        QFETCH(int, action);
        QFETCH(int, expected);
        CBackgroundColorDlg dialog;
        dialog.m_nRed = 7;
        dialog.m_nGreen = static_cast<BYTE>(start);
        dialog.m_nBlue = 9;
        RunModal(dialog, [&](QDialog*) {
            // Acts as the user would, on the green bar alone.
            Bar(dialog, CBackgroundColorDlg::kGreenBar)->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
            QCOMPARE(int{dialog.m_nGreen}, expected);
            QCOMPARE(Bar(dialog, CBackgroundColorDlg::kGreenBar)->value(), 255 - expected);
            QCOMPARE(Text(dialog, CBackgroundColorDlg::kGreenText), QString::number(expected));
            QCOMPARE(PreviewCorners(dialog).first(), QColor(7, expected, 9));
        });
        // The other two components are untouched.
        QCOMPARE(int{dialog.m_nRed}, 7);
        QCOMPARE(int{dialog.m_nBlue}, 9);
    }

    void aDraggedThumbSetsTheComponentAndThePreview() {
        CBackgroundColorDlg dialog;
        RunModal(dialog, [&](QDialog*) {
            QScrollBar* red = Bar(dialog, CBackgroundColorDlg::kRedBar);
            // With the slider held down, moving the thumb already sets the component: position 55
            // gives 255 - 55 = 200.
            red->setSliderDown(true);
            red->setSliderPosition(55);
            QCOMPARE(int{dialog.m_nRed}, 200);
            red->setSliderDown(false);
            QCOMPARE(Text(dialog, CBackgroundColorDlg::kRedText), QStringLiteral("200"));
            // Green 128 and blue 0 are what a dialog with nothing preset shows.
            QCOMPARE(PreviewCorners(dialog), QList<QColor>({QColor(200, 128, 0), QColor(200, 128, 0)}));
        });
    }

    void theFramesCommandAppliesOkToTheDocumentAndStoresTheDefaultOnlyWhenAsked_data() {
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK, box unchecked") << false << true;
        QTest::newRow("OK, box checked") << true << true;
        QTest::newRow("Cancel after moving the bars and checking the box") << true << false;
    }
    void theFramesCommandAppliesOkToTheDocumentAndStoresTheDefaultOnlyWhenAsked() {
        QFETCH(bool, check);
        QFETCH(bool, ok);
        TempEnvironment environment;
        StoreQuickStart();
        // A known stored default, so the test can tell whether the dialog overwrote it.
        Store(L"background_color", 0x00123456);
        Program program;
        program.StopPaletteTimer();
        CCorvane_paintDoc* document = program.Document();
        LOGPALETTE palette = program.DocumentPalette();
        // The dialog opens on entry 0, the document's background, and the entry's flags must
        // survive the change.
        palette.palPalEntry[0] = {10, 20, 30, PC_RESERVED};
        document->SetDocPalette(&palette);
        document->SetModifiedFlag(FALSE);

        // The command makes its own dialog: act on it through the widget that comes up.
        QTimer::singleShot(0, [&] {
            auto* widget = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(widget);
            const QList<QScrollBar*> bars = widget->findChildren<QScrollBar*>();
            QCOMPARE(bars.size(), 3);
            QCOMPARE(bars[0]->value(), 255 - 10);  // opened on the document's background
            bars[0]->triggerAction(QAbstractSlider::SliderPageStepSub);  // red + 10
            bars[2]->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // blue - 1
            if (check) widget->findChild<QCheckBox*>()->click();
            QTest::keyClick(widget, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        // SendMessage does not return until the dialog closes, so the actions above were queued to
        // run from inside its modal loop.
        program.Frame()->SendMessage(WM_COMMAND, ID_BACKGROUND_COLOR);
        // The dialog's help context is gone once the command returns.
        QCOMPARE(GetHelpContext(), kMainHelpContext);

        const PALETTEENTRY background = program.DocumentPalette().palPalEntry[0];
        // Worked: red 10 + 10 = 20, green stays 20, blue 30 - 1 = 29, and PC_RESERVED is kept;
        // packed red lowest with the flags on top, that is the setting 0x011D1414, which is stored
        // only after OK with the box checked.
        const PALETTEENTRY expected = ok ? PALETTEENTRY{20, 20, 29, PC_RESERVED} : PALETTEENTRY{10, 20, 30, PC_RESERVED};
        QCOMPARE(std::vector<BYTE>({background.peRed, background.peGreen, background.peBlue, background.peFlags}),
                 std::vector<BYTE>({expected.peRed, expected.peGreen, expected.peBlue, expected.peFlags}));
        QCOMPARE(bool(document->IsModified()), ok);
        if (ok) {
            // The ribbon's palette shows the new background too.
            const PALETTEENTRY shown = program.Frame()->m_wndRibbonBar.m_ribbon.GetLogPalette().palPalEntry[0];
            QCOMPARE(std::vector<BYTE>({shown.peRed, shown.peGreen, shown.peBlue}),
                     std::vector<BYTE>({expected.peRed, expected.peGreen, expected.peBlue}));
        }
        // Red lowest, then green, blue and the entry's flags.
        QCOMPARE(Setting(L"background_color"), std::optional<DWORD>(ok && check ? 0x011D1414 : 0x00123456));
    }

    void f1OpensTheDialogsHelpContext() {
        QList<int> contexts;
        // The handler records the help context that is current when help is asked for.
        SetAppHelpHandler([&contexts] { contexts << GetHelpContext(); });
        CBackgroundColorDlg dialog;
        RunModal(dialog, [&](QDialog* widget) { QTest::keyClick(widget, Qt::Key_F1); });
        // The handler and the main context are put back so that later tests start as before.
        SetAppHelpHandler(nullptr);
        SetHelpContext(kMainHelpContext);
        // One F1 gives exactly one request, made under the dialog's context.
        QCOMPARE(contexts, QList<int>({CBackgroundColorDlg::kHelpContext}));
    }
};

QTEST_MAIN(BackgroundColorDlgTest)
#include "BackgroundColorDlg_qtest.moc"
