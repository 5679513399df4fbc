// The controls that dialog templates make: buttons of each kind, drop-down lists and edits,
// and how they tell their parent.
#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Edit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Logs the commands its controls send.
class Parent : public CWnd {
public:
    // One entry per command, "command <id> <code>", taken from the low and high words of wParam in
    // the order the commands arrive.
    QStringList log;
    // The lParam of each command read as the sender's window handle, kept in step with log so the
    // same index names the same command.
    QList<HWND> handles;

protected:
    // Records every WM_COMMAND a child sends and returns TRUE so the command counts as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        log << QStringLiteral("command %1 %2").arg(LOWORD(wParam)).arg(HIWORD(wParam));
        handles << reinterpret_cast<HWND>(lParam);
        return TRUE;
    }
};

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Only user clicks reach the parent. SetCheck from the program sends nothing, so the log ends
    // with exactly three entries, in click order.
    void buttonsTellTheirParentAndAutomaticOnesCheckThemselves() {
        Parent parent;
        QVERIFY(parent.Create({}, {}, 0, {0, 0, 300, 100}, nullptr, 0));
        CButton push;
        CButton first;
        CButton second;
        CButton box;
        QVERIFY(push.Create({}, QStringLiteral("Go"), WS_CHILD | BS_PUSHBUTTON, {0, 0, 50, 20}, &parent, 10));
        QVERIFY(first.Create({}, QStringLiteral("A"), WS_CHILD | BS_AUTORADIOBUTTON, {0, 20, 50, 20}, &parent, 11));
        QVERIFY(second.Create({}, QStringLiteral("B"), WS_CHILD | BS_AUTORADIOBUTTON, {0, 40, 50, 20}, &parent, 12));
        QVERIFY(box.Create({}, QStringLiteral("C"), WS_CHILD | BS_AUTOCHECKBOX, {0, 60, 50, 20}, &parent, 13));
        QCOMPARE(push.GetWindowText(), QStringLiteral("Go"));

        first.SetCheck(BST_CHECKED);
        second.SetCheck(BST_CHECKED);  // a program's check leaves the others alone
        QCOMPARE(first.GetCheck(), BST_CHECKED);
        static_cast<QAbstractButton*>(first.GetWidget())->click();  // a click clears the others
        QCOMPARE(first.GetCheck(), BST_CHECKED);
        QCOMPARE(second.GetCheck(), BST_UNCHECKED);
        first.SetCheck(BST_UNCHECKED);
        QCOMPARE(first.GetCheck(), BST_UNCHECKED);

        // An automatic check box toggles itself on a click, from unchecked to checked here.
        static_cast<QAbstractButton*>(box.GetWidget())->click();
        QCOMPARE(box.GetCheck(), BST_CHECKED);
        // A push button sends its command like the others but never takes a checked state.
        static_cast<QAbstractButton*>(push.GetWidget())->click();
        QCOMPARE(push.GetCheck(), BST_UNCHECKED);
        // Code 0 is BN_CLICKED. The entries are the radio button 11, the box 13 and the push
        // button 10, in the order they were clicked.
        QCOMPARE(parent.log, (QStringList{"command 11 0", "command 13 0", "command 10 0"}));
        // The last handle is that of the last sender, the push button.
        QCOMPARE(parent.handles.last(), push.GetSafeHwnd());
    }

    void aListTellsOnlyTheUsersChoice() {
        Parent parent;
        QVERIFY(parent.Create({}, {}, 0, {0, 0, 300, 100}, nullptr, 0));
        CComboBox list;
        // The 200-pixel height in the rectangle covers the dropped-down list. The widget's own
        // height stays that of the closed box.
        QVERIFY(list.Create({}, {}, WS_CHILD | CBS_DROPDOWNLIST, {0, 0, 100, 200}, &parent, 20));
        QVERIFY(list.GetWidget()->height() < 200);  // the closed list only
        QCOMPARE(list.GetCurSel(), CB_ERR);
        QCOMPARE(list.AddString(QStringLiteral("one")), 0);
        QCOMPARE(list.AddString(QStringLiteral("two")), 1);
        // SetItemData returns 0 on success. GetItemData at index 2 is past the two items and gives
        // CB_ERR.
        QCOMPARE(list.SetItemData(1, 42), 0);
        QCOMPARE(list.GetItemData(1), std::intptr_t{42});
        QCOMPARE(list.GetItemData(2), std::intptr_t{CB_ERR});
        QCOMPARE(list.SetCurSel(1), 1);
        // An out-of-range index fails and also clears the current selection, so the next GetCurSel
        // reads CB_ERR even though 1 was selected before.
        QCOMPARE(list.SetCurSel(5), CB_ERR);
        QCOMPARE(list.GetCurSel(), CB_ERR);
        // Selections the program makes send no command to the parent.
        QVERIFY(parent.log.isEmpty());

        auto* widget = static_cast<QComboBox*>(list.GetWidget());
        widget->setCurrentIndex(1);
        // Setting the index and then emitting activated imitates a user's choice. The parent gets
        // notification code 1 for control 20.
        emit widget->activated(1);
        QCOMPARE(list.GetCurSel(), 1);
        QCOMPARE(parent.log, QStringList{"command 20 1"});
        // ResetContent removes every item, so the count drops from 2 to 0.
        list.ResetContent();
        QCOMPARE(list.GetCount(), 0);
    }

    void editsAndDisabledControls() {
        Parent parent;
        QVERIFY(parent.Create({}, {}, 0, {0, 0, 300, 100}, nullptr, 0));
        CEdit edit;
        // WS_DISABLED and ES_READONLY from the template map to a disabled, read-only line edit
        // that starts with the template text.
        QVERIFY(edit.Create({}, QStringLiteral("start"), WS_CHILD | WS_DISABLED | WS_BORDER | ES_READONLY,
                            {0, 0, 100, 20}, &parent, 30));
        auto* line = static_cast<QLineEdit*>(edit.GetWidget());
        QVERIFY(line->isReadOnly());
        QCOMPARE(edit.GetWindowText(), QStringLiteral("start"));
        edit.SetWindowText(QStringLiteral("leaves1.gif"));
        QCOMPARE(line->text(), QStringLiteral("leaves1.gif"));
        QCOMPARE(edit.IsWindowEnabled(), FALSE);
        // EnableWindow returns whether the window was disabled before the call. It returns TRUE
        // here because the template disabled it, and FALSE on the next call because it was enabled
        // by then.
        QCOMPARE(edit.EnableWindow(TRUE), TRUE);
        QCOMPARE(edit.IsWindowEnabled(), TRUE);
        QCOMPARE(edit.EnableWindow(FALSE), FALSE);
    }

    void anEditTellsEveryChangeAndTakesDigitsWithinItsLimit() {
        Parent parent;
        QVERIFY(parent.Create({}, {}, 0, {0, 0, 300, 100}, nullptr, 0));
        CEdit edit;
        QVERIFY(edit.Create({}, QStringLiteral("7"), WS_CHILD | ES_NUMBER, {0, 0, 100, 20}, &parent, 31));
        QVERIFY(parent.log.isEmpty());  // the template's text is no change
        edit.SetWindowText(QStringLiteral("12"));
        // 768 is 0x0300, the EN_CHANGE code. Text the program sets counts as a change and is
        // reported with the edit's own handle.
        QCOMPARE(parent.log, QStringList{"command 31 768"});
        QCOMPARE(parent.handles.last(), edit.GetSafeHwnd());

        edit.SetLimitText(3);
        QCOMPARE(edit.GetLimitText(), 3u);
        auto* line = static_cast<QLineEdit*>(edit.GetWidget());
        // Clearing first leaves room for the typed keys under the limit of 3.
        line->clear();
        // ES_NUMBER drops the letters and the minus sign, leaving 1, 2, 3, 4. The limit of 3 then
        // refuses the 4, so the text is "123".
        QTest::keyClicks(line, QStringLiteral("1a2-b34"));
        QCOMPARE(line->text(), QStringLiteral("123"));
        int start = -1;
        int end = -1;
        edit.SetSel(1, 1);
        edit.GetSel(start, end);
        QCOMPARE(QPair(start, end), QPair(1, 1));
        // An end of -1 selects to the end of the text, so GetSel reports the length, 3.
        edit.SetSel(0, -1);
        edit.GetSel(start, end);
        QCOMPARE(QPair(start, end), QPair(0, 3));
        // A limit of 0 lifts the limit to a large default rather than allowing no text.
        edit.SetLimitText(0);
        QVERIFY(edit.GetLimitText() > 1000);
    }

    // GetDlgItemInt skips leading spaces and reads the digits that follow, ignoring trailing text.
    // It fails on no digits, on a sign when unsigned, and on values past the range of int or UINT.
    void aWindowReadsTheNumberAControlsTextBeginsWith() {
        CWnd parent;
        QVERIFY(parent.Create({}, {}, 0, {0, 0, 300, 100}, nullptr, 0));
        CEdit edit;
        QVERIFY(edit.Create({}, {}, WS_CHILD, {0, 0, 100, 20}, &parent, 32));
        const struct {
            const char* text;
            BOOL isSigned;
            UINT value;
            BOOL translated;
        } cases[] = {{"  42 ms", TRUE, 42, TRUE},   {"-5", TRUE, static_cast<UINT>(-5), TRUE},
                     {"-5", FALSE, 0, FALSE},       {"", TRUE, 0, FALSE},
                     {"ms", TRUE, 0, FALSE},        {"4294967295", FALSE, 4294967295u, TRUE},
                     {"2147483648", TRUE, 0, FALSE}, {"99999999999", FALSE, 0, FALSE}};
        for (const auto& c : cases) {
            edit.SetWindowText(QString::fromLatin1(c.text));
            // Starting translated at 2, which is neither TRUE nor FALSE, proves that each call
            // writes it.
            BOOL translated = 2;
            QCOMPARE(parent.GetDlgItemInt(32, &translated, c.isSigned), c.value);
            QCOMPARE(translated, c.translated);
        }
        BOOL translated = 2;
        // An id with no control gives 0 and reports the failure through translated.
        QCOMPARE(parent.GetDlgItemInt(99, &translated), 0u);
        QCOMPARE(translated, FALSE);
    }

    void aControlsNotificationReachesItsHandlerAndAClickItsCommand() {
        class Host : public CWnd {
        public:
            Host() {
                // MapControl routes a control's notification by code and id. MapCommand is reached
                // here only by the BN_CLICKED command, so the edit's EN_CHANGE leaves commands at
                // 0.
                MapControl(EN_CHANGE, 33, [this] { ++changes; });
                MapCommand(33, [this] { ++commands; });
            }
            int changes = 0;
            int commands = 0;
        };
        Host host;
        QVERIFY(host.Create({}, {}, 0, {0, 0, 300, 100}, nullptr, 0));
        CEdit edit;
        QVERIFY(edit.Create({}, {}, WS_CHILD, {0, 0, 100, 20}, &host, 33));
        edit.SetWindowText(QStringLiteral("x"));
        QCOMPARE(host.changes, 1);
        QCOMPARE(host.commands, 0);
        // A WM_COMMAND sent by hand with BN_CLICKED from control 33 reaches the MapCommand
        // handler.
        host.SendMessage(WM_COMMAND, MAKEWPARAM(33, BN_CLICKED), reinterpret_cast<LPARAM>(edit.GetSafeHwnd()));
        QCOMPARE(host.commands, 1);
    }
};

QTEST_MAIN(ControlsTest)
#include "Controls_qtest.moc"
