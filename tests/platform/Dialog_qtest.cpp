#include "platform/mfc/AppHelp.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/Static.h"

#include "tests/support/FixedScreen.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/SendMouse.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

constexpr UINT kProbeTemplate = 510;

// Writes down what the framework calls; its scroll handlers move the bars as asked.
class ProbeDialog : public CDialog {
public:
    explicit ProbeDialog(UINT templateId = kProbeTemplate) : CDialog(templateId) {}

    QStringList log;
    bool endInInit = false;
    bool refuseCancel = false;

protected:
    BOOL OnInitDialog() override {
        log << QStringLiteral("init");
        if (endInInit) EndDialog(7);
        return TRUE;
    }
    void OnOK() override {
        log << QStringLiteral("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        log << QStringLiteral("cancel");
        if (!refuseCancel) CDialog::OnCancel();
    }
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override { Scroll("h", code, position, bar); }
    void OnVScroll(UINT code, UINT position, CScrollBar* bar) override { Scroll("v", code, position, bar); }

private:
    void Scroll(const char* which, UINT code, UINT position, CScrollBar* bar) {
        log << QStringLiteral("%1 %2 %3 bar %4").arg(which).arg(code).arg(position).arg(bar ? bar->GetDlgCtrlID() : 0);
    }
};

QScrollBar* BarOf(CDialog& dialog, int id) { return qobject_cast<QScrollBar*>(dialog.GetDlgItem(id)->GetWidget()); }

}  // namespace

class DialogTest : public QObject {
    Q_OBJECT
private slots:
    void laysOutTheTemplateInDialogUnits() {
        FixedScreen screen;  // base units 8 x 16: a dialog unit is 2 pixels each way
        ProbeDialog dialog;
        QRect dialogRect;
        QRect okRect;
        QRect bitmapRect;
        QString caption;
        QString text;
        RunModal(dialog, [&](QDialog* widget) {
            dialogRect = widget->geometry();
            caption = widget->windowTitle();
            okRect = dialog.GetDlgItem(IDOK)->GetWidget()->geometry();
            bitmapRect = dialog.GetDlgItem(35)->GetWidget()->geometry();
            text = dialog.GetDlgItem(34)->GetWindowText();
            QVERIFY(dialog.GetDlgItem(36) != nullptr);
            QVERIFY(!dynamic_cast<CStatic*>(dialog.GetDlgItem(36))->GetBitmap());
        });
        QCOMPARE(dialogRect.size(), QSize(240, 120));
        QCOMPARE(caption, QStringLiteral("Probe"));
        QCOMPARE(okRect, QRect(8, 88, 60, 24));
        QCOMPARE(text, QStringLiteral("Text"));
        // A picture control takes its bitmap's size (131 is 2 x 1); a missing bitmap leaves it empty.
        QCOMPARE(bitmapRect, QRect(120, 32, 2, 1));
        QCOMPARE(dialog.GetWidget(), nullptr);
    }

    void endsThroughOkCancelEscAndTheCloseBox_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("handler");
        QTest::newRow("OK button") << "ok" << IDOK << "ok";
        QTest::newRow("Enter") << "enter" << IDOK << "ok";
        QTest::newRow("Cancel button") << "cancel" << IDCANCEL << "cancel";
        QTest::newRow("Esc") << "esc" << IDCANCEL << "cancel";
        QTest::newRow("close box") << "close" << IDCANCEL << "cancel";
    }
    void endsThroughOkCancelEscAndTheCloseBox() {
        QFETCH(QString, action);
        QFETCH(int, result);
        QFETCH(QString, handler);
        ProbeDialog dialog;
        const INT_PTR ended = RunModal(dialog, [&](QDialog* widget) {
            if (action == "ok") qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDOK)->GetWidget())->click();
            if (action == "enter") QTest::keyClick(widget, Qt::Key_Return);
            if (action == "cancel") qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDCANCEL)->GetWidget())->click();
            if (action == "esc") QTest::keyClick(widget, Qt::Key_Escape);
            if (action == "close") widget->close();
        });
        QCOMPARE(ended, INT_PTR{result});
        QCOMPARE(dialog.log, QStringList({"init", handler}));
    }

    void aCancelThatDoesNotEndKeepsTheDialogOpen() {
        ProbeDialog dialog;
        dialog.refuseCancel = true;
        bool stillOpen = false;
        RunModal(dialog, [&](QDialog* widget) {
            QTest::keyClick(widget, Qt::Key_Escape);
            stillOpen = widget->isVisible();
            dialog.EndDialog(5);
        });
        QVERIFY(stillOpen);
    }

    void endingInInitReturnsWithoutShowingAndMissingTemplatesFail() {
        ProbeDialog early;
        early.endInInit = true;
        QCOMPARE(early.DoModal(), INT_PTR{7});
        ProbeDialog missing(4242);
        QCOMPARE(missing.DoModal(), INT_PTR{-1});
        ProbeDialog unknownKind(501);  // its control is of a class there is none of
        QCOMPARE(unknownKind.DoModal(), INT_PTR{-1});
        QVERIFY(missing.log.isEmpty());
    }

    void aModelessDialogIsCarriedByItsOwnerAndOnlyHiddenWhenClosed() {
        CWnd owner;
        QVERIFY(owner.Create({}, QStringLiteral("Owner"), WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0));
        ProbeDialog dialog;
        QVERIFY(dialog.Create(kProbeTemplate, &owner));
        QCOMPARE(dialog.log, QStringList{"init"});
        QWidget* widget = dialog.GetWidget();
        QVERIFY(widget->isWindow());
        QCOMPARE(widget->parentWidget(), owner.GetWidget());  // above its owner, no task-bar entry
        QVERIFY(!widget->isModal());
        QVERIFY(!widget->isVisible());  // the template is not visible
        dialog.ShowWindow(SW_SHOW);
        QVERIFY(!dialog.Create(kProbeTemplate, &owner));  // it exists already

        // The close box and Esc come to Cancel, which hides the dialog; the window stays.
        QVERIFY(!widget->close());
        QCOMPARE(dialog.log, QStringList({"init", "cancel"}));
        QVERIFY(!widget->isVisible());
        dialog.ShowWindow(SW_SHOW);
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(!widget->isVisible());
        QCOMPARE(dialog.GetWidget(), widget);

        // It goes with its owner.
        owner.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog.GetWidget());
        ProbeDialog missing(4242);
        QVERIFY(!missing.Create(4242, nullptr));
    }

    void scrollBarsReportEveryActionWithoutMovingThemselves() {
        ProbeDialog dialog;
        QStringList reports;
        int positionAfterStep = -1;
        RunModal(dialog, [&](QDialog*) {
            auto* horizontal = dynamic_cast<CScrollBar*>(dialog.GetDlgItem(31));
            horizontal->SetScrollRange(0, 50);
            horizontal->SetScrollPos(20);
            QScrollBar* bar = BarOf(dialog, 31);
            for (auto action : {QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd,
                                QAbstractSlider::SliderPageStepSub, QAbstractSlider::SliderPageStepAdd,
                                QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum}) {
                bar->triggerAction(action);
            }
            positionAfterStep = horizontal->GetScrollPos();
            // A dragged thumb reports where it is, then its release.
            bar->setSliderDown(true);
            bar->setSliderPosition(33);
            bar->setSliderDown(false);
            BarOf(dialog, 32)->triggerAction(QAbstractSlider::SliderSingleStepSub);
            reports = dialog.log;
        });
        QCOMPARE(positionAfterStep, 20);
        QCOMPARE(reports, QStringList({"init", "h 0 0 bar 31", "h 1 0 bar 31", "h 2 0 bar 31", "h 3 0 bar 31",
                                       "h 6 0 bar 31", "h 7 0 bar 31", "h 5 33 bar 31", "h 4 33 bar 31",
                                       "h 8 0 bar 31", "v 0 0 bar 32"}));
    }

    void scrollPositionsAreClampedToTheRange() {
        ProbeDialog dialog;
        RunModal(dialog, [&](QDialog*) {
            auto* bar = dynamic_cast<CScrollBar*>(dialog.GetDlgItem(32));
            int minimum = -1;
            int maximum = -1;
            bar->GetScrollRange(&minimum, &maximum);
            QCOMPARE(maximum, 0);  // a new bar's range is empty
            bar->SetScrollRange(30, 150);
            QCOMPARE(bar->SetScrollPos(500), 30);
            QCOMPARE(bar->GetScrollPos(), 150);
            bar->SetScrollPos(-4);
            QCOMPARE(bar->GetScrollPos(), 30);
        });
    }

    void checkBoxesAndTextsAreReachedById() {
        ProbeDialog dialog;
        RunModal(dialog, [&](QDialog*) {
            QCOMPARE(dialog.IsDlgButtonChecked(33), UINT{BST_UNCHECKED});
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(33)->GetWidget())->click();
            QCOMPARE(dialog.IsDlgButtonChecked(33), UINT{BST_CHECKED});
            dialog.CheckDlgButton(33, BST_UNCHECKED);
            QCOMPARE(dialog.IsDlgButtonChecked(33), UINT{BST_UNCHECKED});
            QCOMPARE(dialog.IsDlgButtonChecked(34), UINT{BST_UNCHECKED});  // not a button
            dialog.SetDlgItemText(34, QStringLiteral("42 & more"));
            QCOMPARE(qobject_cast<QLabel*>(dialog.GetDlgItem(34)->GetWidget())->text(), QStringLiteral("42 & more"));
            dialog.SetDlgItemText(77, QStringLiteral("nobody"));  // no such control: nothing happens

            // A right-aligned line too long for its control grows leftwards and is shown whole.
            auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(34)->GetWidget());
            const int right = label->geometry().right();
            const QString line = QStringLiteral("a line of text far longer than its control");
            dialog.SetDlgItemText(34, line);
            QCOMPARE(label->geometry().right(), right);
            QVERIFY(label->width() > label->fontMetrics().horizontalAdvance(line));
        });
    }

    void f1AndTheHelpButtonReachTheApplicationsHelp() {
        int requests = 0;
        SetAppHelpHandler([&requests] { ++requests; });
        ProbeDialog dialog;
        RunModal(dialog, [&](QDialog* widget) {
            QTest::keyClick(widget, Qt::Key_F1);
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDHELP)->GetWidget())->click();
            QVERIFY(widget->isVisible());
        });
        SetAppHelpHandler(nullptr);
        QCOMPARE(requests, 2);
    }

    void f1InAFileDialogReachesTheApplicationsHelp() {
        int requests = 0;
        SetAppHelpHandler([&requests] { ++requests; });
        for (const BOOL open : {TRUE, FALSE}) {
            QTimer::singleShot(0, [] {
                QWidget* widget = QApplication::activeModalWidget();
                QVERIFY(widget && QTest::qWaitForWindowActive(widget));
                QTest::keyClick(widget, Qt::Key_F1);
                qobject_cast<QDialog*>(widget)->reject();
            });
            CFileDialog dialog(open, QStringLiteral("gif"), {}, OFN_EXPLORER, QStringLiteral("GIF files (*.gif)|*.gif||"));
            QCOMPARE(dialog.DoModal(), IDCANCEL);
        }
        SetAppHelpHandler(nullptr);
        QCOMPARE(requests, 2);
    }
};

QTEST_MAIN(DialogTest)
#include "Dialog_qtest.moc"
