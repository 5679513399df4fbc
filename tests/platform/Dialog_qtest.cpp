/*
 * Tests CDialog and CFileDialog. The areas covered are the layout of template 510 in dialog units,
 * each way a modal dialog ends, modeless dialogs owned by a window, scroll bar reports, check
 * boxes and texts reached by id, help requests, which windows a modal dialog blocks, and the size
 * of the file dialogs. ProbeDialog logs each override the framework calls, so most tests compare
 * its log with the expected sequence. The lambdas given to RunModal act on the open QDialog, and
 * RunModal's return value is checked as the dialog's result. File dialog tests act from a
 * zero-delay timer that fires inside the modal loop.
 */
#include "platform/mfc/AppHelp.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/Static.h"

#include "tests/support/FixedScreen.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/SendMouse.h"
#include "tests/support/TempEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

namespace {

// The template whose controls the tests reach by id: OK, Cancel, Help, scroll bars 31 and 32,
// check box 33, text 34 and picture controls 35 and 36.
constexpr UINT kProbeTemplate = 510;

// Writes down what the framework calls; its scroll handlers move the bars as asked.
class ProbeDialog : public CDialog {
public:
    explicit ProbeDialog(UINT templateId = kProbeTemplate, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    QStringList log;
    bool endInInit = false;
    bool refuseCancel = false;

protected:
    BOOL OnInitDialog() override {
        log << QStringLiteral("init");
        // Ending during initialisation makes DoModal return 7 without the dialog being shown.
        if (endInInit) EndDialog(7);
        return TRUE;
    }
    void OnOK() override {
        log << QStringLiteral("ok");
        // The base OnOK ends the dialog with IDOK.
        CDialog::OnOK();
    }
    void OnCancel() override {
        log << QStringLiteral("cancel");
        // With refuseCancel set, the base handler is skipped and the dialog stays open.
        if (!refuseCancel) CDialog::OnCancel();
    }
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override { Scroll("h", code, position, bar); }
    void OnVScroll(UINT code, UINT position, CScrollBar* bar) override { Scroll("v", code, position, bar); }

private:
    // Only logs, as "<h|v> <code> <position> bar <id>", with id 0 when no bar is passed. It never
    // moves the bar.
    void Scroll(const char* which, UINT code, UINT position, CScrollBar* bar) {
        log << QStringLiteral("%1 %2 %3 bar %4").arg(which).arg(code).arg(position).arg(bar ? bar->GetDlgCtrlID() : 0);
    }
};

// qobject_cast yields nullptr if the control's widget is not a QScrollBar.
QScrollBar* BarOf(CDialog& dialog, int id) { return qobject_cast<QScrollBar*>(dialog.GetDlgItem(id)->GetWidget()); }

// A top-level window of the framework with one button, counting the clicks that reach it.
struct ClickableWindow {
    // A 200 x 100 window at the given left edge, holding one button at (10, 10).
    explicit ClickableWindow(int left) {
        window.Create({}, QStringLiteral("Window"), WS_CAPTION | WS_VISIBLE, RECT{left, 0, left + 200, 100},
                      nullptr, 0);
        button = new QPushButton(QStringLiteral("Click"), window.GetWidget());
        button->setGeometry(10, 10, 80, 30);
        button->show();
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
    // A click as the window system delivers it, which Qt drops for a window a modal one blocks.
    int Click() {
        QWidget* top = window.GetWidget();
        // Clicking through the QWindow takes the window-system path, which modal blocking filters.
        // The return value is the running count of clicks.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
        return clicks;
    }
    CWnd window;
    QPushButton* button = nullptr;
    int clicks = 0;
};

// Whether every column of the file dialog's list is in view, with the size, type and date of
// each of its files whole.
bool ShowsEveryColumn(QFileDialog* dialog) {
    // "treeView" is the object name of the list in Qt's own file dialog widget. Without it, for
    // example in a native dialog, the check fails.
    const auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list) return false;
    const QHeaderView* header = list->header();
    const QAbstractItemModel* model = list->model();
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        // Each visible section's right edge must lie within the viewport.
        const int right = header->sectionViewportPosition(section) + header->sectionSize(section);
        if (right > list->viewport()->width()) return false;
        // Section 0, the name column, is skipped. In every other column, each row's text must be
        // strictly narrower than its section.
        for (int row = 0; section > 0 && row < model->rowCount(list->rootIndex()); ++row) {
            const QString text = model->index(row, section, list->rootIndex()).data().toString();
            if (list->fontMetrics().horizontalAdvance(text) >= header->sectionSize(section)) return false;
        }
    }
    return true;
}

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
        // At 2 pixels per unit, 240 x 120 pixels is 120 x 60 dialog units.
        QCOMPARE(dialogRect.size(), QSize(240, 120));
        QCOMPARE(caption, QStringLiteral("Probe"));
        // (8, 88) at 60 x 24 pixels is (4, 44) at 30 x 12 dialog units.
        QCOMPARE(okRect, QRect(8, 88, 60, 24));
        QCOMPARE(text, QStringLiteral("Text"));
        // A picture control takes its bitmap's size (131 is 2 x 1); a missing bitmap leaves it empty.
        QCOMPARE(bitmapRect, QRect(120, 32, 2, 1));
        // Once DoModal returns, the dialog's widget is gone.
        QCOMPARE(dialog.GetWidget(), nullptr);
    }

    // Each row gives an action, the result DoModal must return, and the handler the log must show
    // after "init".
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
            // Return activates the default button, so it ends through OnOK.
            if (action == "enter") QTest::keyClick(widget, Qt::Key_Return);
            if (action == "cancel") qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDCANCEL)->GetWidget())->click();
            if (action == "esc") QTest::keyClick(widget, Qt::Key_Escape);
            // Closing the window goes through OnCancel.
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
            // OnCancel refuses, so the dialog is still visible. EndDialog(5) is then needed for
            // RunModal to return.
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
        // A missing template makes DoModal return -1 before OnInitDialog runs, so the log stays
        // empty.
        QCOMPARE(missing.DoModal(), INT_PTR{-1});
        ProbeDialog unknownKind(501);  // its control is of a class there is none of
        QCOMPARE(unknownKind.DoModal(), INT_PTR{-1});
        QVERIFY(missing.log.isEmpty());
    }

    void aModelessDialogIsCarriedByItsOwnerAndOnlyHiddenWhenClosed() {
        CWnd owner;
        QVERIFY(owner.Create({}, QStringLiteral("Owner"), WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0));
        ProbeDialog dialog;
        // Create builds the widget and runs OnInitDialog once.
        QVERIFY(dialog.Create(kProbeTemplate, &owner));
        QCOMPARE(dialog.log, QStringList{"init"});
        QWidget* widget = dialog.GetWidget();
        QVERIFY(widget->isWindow());
        QCOMPARE(widget->parentWidget(), owner.GetWidget());  // above its owner, no task-bar entry
        QVERIFY(!widget->isModal());
        QVERIFY(!widget->isVisible());  // the template is not visible
        dialog.ShowWindow(SW_SHOW);
        // A second Create fails while the first one's window exists.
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
        // The owner's destruction removes the dialog's widget by deferred deletion. Posted
        // deletions must be run before the widget is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog.GetWidget());
        ProbeDialog missing(4242);
        // A modeless Create fails on a missing template, as DoModal does.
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
            // The six actions report the Win32 scroll codes 0, 1, 2, 3, 6 and 7 with position 0,
            // all for bar 31.
            for (auto action : {QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd,
                                QAbstractSlider::SliderPageStepSub, QAbstractSlider::SliderPageStepAdd,
                                QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum}) {
                bar->triggerAction(action);
            }
            // The position stays 20 because the handlers only log and never call SetScrollPos.
            positionAfterStep = horizontal->GetScrollPos();
            // A dragged thumb reports where it is, then its release.
            bar->setSliderDown(true);
            bar->setSliderPosition(33);
            bar->setSliderDown(false);
            // Bar 32 is vertical, so its report goes to OnVScroll.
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
            // A new bar's range is empty, so its maximum is 0.
            QCOMPARE(maximum, 0);  // a new bar's range is empty
            bar->SetScrollRange(30, 150);
            // SetScrollPos returns the position before the call. That is 30, because the new
            // range's minimum holds it. The 500 asked for is clamped to 150.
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
            // Control 34 is a text, not a button, so it reads as unchecked.
            QCOMPARE(dialog.IsDlgButtonChecked(34), UINT{BST_UNCHECKED});  // not a button
            dialog.SetDlgItemText(34, QStringLiteral("42 & more"));
            // The & stays in the label's text as written.
            QCOMPARE(qobject_cast<QLabel*>(dialog.GetDlgItem(34)->GetWidget())->text(), QStringLiteral("42 & more"));
            dialog.SetDlgItemText(77, QStringLiteral("nobody"));  // no such control: nothing happens

            // A right-aligned line too long for its control grows leftwards and is shown whole.
            auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(34)->GetWidget());
            const int right = label->geometry().right();
            const QString line = QStringLiteral("a line of text far longer than its control");
            dialog.SetDlgItemText(34, line);
            // The label keeps its right edge and widens to the left.
            QCOMPARE(label->geometry().right(), right);
            QVERIFY(label->width() > label->fontMetrics().horizontalAdvance(line));
        });
    }

    void f1AndTheHelpButtonReachTheApplicationsHelp() {
        int requests = 0;
        // The help handler is global, so it is cleared again once the test is done.
        SetAppHelpHandler([&requests] { ++requests; });
        ProbeDialog dialog;
        RunModal(dialog, [&](QDialog* widget) {
            QTest::keyClick(widget, Qt::Key_F1);
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDHELP)->GetWidget())->click();
            // Neither F1 nor the Help button closes the dialog. The two requests are counted after
            // it ends.
            QVERIFY(widget->isVisible());
        });
        SetAppHelpHandler(nullptr);
        QCOMPARE(requests, 2);
    }

    void f1InAFileDialogReachesTheApplicationsHelp() {
        int requests = 0;
        SetAppHelpHandler([&requests] { ++requests; });
        for (const BOOL open : {TRUE, FALSE}) {
            // A zero-delay timer fires once DoModal's loop runs. It waits for the dialog to be
            // active, presses F1 and rejects the dialog, so DoModal returns IDCANCEL.
            QTimer::singleShot(0, [] {
                QWidget* widget = QApplication::activeModalWidget();
                QVERIFY(widget && QTest::qWaitForWindowActive(widget));
                QTest::keyClick(widget, Qt::Key_F1);
                qobject_cast<QDialog*>(widget)->reject();
            });
            // The filter lists description and pattern pairs separated by |, ended by ||.
            CFileDialog dialog(open, QStringLiteral("gif"), {}, OFN_EXPLORER, QStringLiteral("GIF files (*.gif)|*.gif||"));
            QCOMPARE(dialog.DoModal(), IDCANCEL);
        }
        SetAppHelpHandler(nullptr);
        QCOMPARE(requests, 2);
    }

    // A modal dialog blocks its owner's windows, and those of the dialogs below it when nested,
    // but not a window of its own such as the help window.
    void aModalDialogBlocksItsOwnersWindowsOnly() {
        ClickableWindow owner(0);
        ClickableWindow other(300);
        // The windows must be exposed before clicks can be delivered to them.
        QVERIFY(QTest::qWaitForWindowExposed(owner.window.GetWidget()));
        QVERIFY(QTest::qWaitForWindowExposed(other.window.GetWidget()));
        ProbeDialog dialog(kProbeTemplate, &owner.window);
        RunModal(dialog, [&](QDialog*) {
            // The owner is blocked and disabled, so its click count stays 0.
            QCOMPARE(owner.Click(), 0);
            QCOMPARE(owner.window.IsWindowEnabled(), FALSE);
            QCOMPARE(other.Click(), 1);
            QCOMPARE(other.window.IsWindowEnabled(), TRUE);
            QCOMPARE(dialog.IsWindowEnabled(), TRUE);

            ProbeDialog over(kProbeTemplate, &dialog);
            RunModal(over, [&](QDialog*) {
                // The nested dialog disables the one below it, and the owner stays disabled.
                QCOMPARE(dialog.IsWindowEnabled(), FALSE);
                QCOMPARE(owner.window.IsWindowEnabled(), FALSE);
                QCOMPARE(other.Click(), 2);
                QWidget* ok = dialog.GetDlgItem(IDOK)->GetWidget();
                // A click on the lower dialog's OK button is blocked and never reaches OnOK.
                QTest::mouseClick(dialog.GetWidget()->windowHandle(), Qt::LeftButton, {},
                                  ok->mapTo(dialog.GetWidget(), ok->rect().center()));
                QVERIFY(!dialog.log.contains(QStringLiteral("ok")));
            });
            QCOMPARE(dialog.IsWindowEnabled(), TRUE);
            QCOMPARE(owner.Click(), 0);
        });
        // The outer dialog ended through OnCancel only, never through OnOK.
        QCOMPARE(dialog.log, QStringList({QStringLiteral("init"), QStringLiteral("cancel")}));
        // With the dialog gone, the owner is enabled again and its first click counts.
        QCOMPARE(owner.Click(), 1);
        QCOMPARE(owner.window.IsWindowEnabled(), TRUE);
    }

    // The file dialogs open wide enough for every column of the list, and then at the size the
    // user last gave them.
    void fileDialogsShowEveryColumnAndKeepTheUsersSize() {
        TempEnvironment env;
        const std::filesystem::path folder = env.Root() / "pictures";
        // One subfolder and three files make the 4 rows the list is waited for.
        std::filesystem::create_directories(folder / "older pictures");
        for (const char* name : {"a.gif", "a picture with a long name.bmp", "notes.txt"}) {
            QFile file(QString::fromStdString((folder / name).string()));
            // 1500 bytes gives each file a size text that must fit its column.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(1500, 'x')) == 1500);
        }
        QSize first;
        bool everyColumn = false;
        QTimer::singleShot(0, [&first, &everyColumn] {
            auto* widget = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            const auto* list = widget->findChild<QTreeView*>(QStringLiteral("treeView"));
            // Polls until the list holds all 4 rows and every column fits, or until the wait times
            // out.
            everyColumn = QTest::qWaitFor([&] {
                return list->model()->rowCount(list->rootIndex()) == 4 && ShowsEveryColumn(widget);
            });
            first = widget->size();
            // Enlarges the dialog by 90 x 70 as a user would, before rejecting it.
            widget->resize(first + QSize(90, 70));
            widget->reject();
        });
        CFileDialog open(TRUE, {}, {}, OFN_EXPLORER, QStringLiteral("All files (*.*)|*.*||"));
        open.m_ofn.initialDir = folder;
        QCOMPARE(open.DoModal(), IDCANCEL);
        QVERIFY(everyColumn);

        QSize again;
        QTimer::singleShot(0, [&again] {
            auto* widget = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            again = widget->size();
            widget->reject();
        });
        CFileDialog save(FALSE, QStringLiteral("gif"), {}, OFN_EXPLORER, QStringLiteral("GIF files (*.gif)|*.gif||"));
        QCOMPARE(save.DoModal(), IDCANCEL);
        // The save dialog opens at the size the user left on the open dialog, so the remembered
        // size is shared between the two kinds.
        QCOMPARE(again, first + QSize(90, 70));
    }
};

QTEST_MAIN(DialogTest)
#include "Dialog_qtest.moc"
