/*
 * Drives the swatch picker dialog through whole modal runs. Each test builds the dialog, runs it
 * with RunModal and checks it from inside the run, then checks what it left in the settings key,
 * the shared palette or the session file. init makes a temporary environment, a fixed screen and
 * the application in that order, and cleanup ends the application before dropping all three in
 * reverse, so every test starts with fresh settings and a fresh exchange. Most tests join the
 * exchange with ConnectAndRead before building the dialog, and OtherProgram acts as a second
 * connection to the same shared palette.
 */
#include "holder/SwatchPickerApp.h"
#include "holder/SwatchPickerDlg.h"

#include "lib/system/RegistryHelpers.h"
#include "paint/shell/AboutDlg.h"
#include "platform/mfc/CommandIds.h"
#include "platform/win/RuntimeFolder.h"
#include "tests/support/FixedScreen.h"
#include "tests/support/InstalledHelpViewer.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SendMouse.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/TickCounter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QTest>

#include <filesystem>
#include <optional>

namespace {

// The dialog keeps its settings as values under this key in the current user's hive; the helpers
// below read and write them directly.
const wchar_t* const kSettings = L"Software\\Quillon\\Swatch_Picker";
// Command IDs of the menu items, sent as WM_COMMAND so that the handlers run without a menu being
// opened.
constexpr UINT kLoadPalette = 32771;
constexpr UINT kSavePaletteAs = 32773;
constexpr UINT kVertical = 32776;
constexpr UINT kHorz = 32777;
constexpr UINT kAlwaysOnTop = 32781;

// Returns nullopt when the value cannot be read, so an absent setting is told apart from a stored
// 0.
std::optional<DWORD> Setting(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kSettings, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

QString PaletteFolderSetting() {
    wchar_t folder[1024];
    // The size is passed in bytes, as sizeof yields it. An unreadable value gives an empty string,
    // which the tests take to mean nothing was remembered.
    if (RegReadString(HKEY_CURRENT_USER, kSettings, L"palette_folder", folder, sizeof(folder)) != ERROR_SUCCESS) return {};
    return QString::fromWCharArray(folder);
}

// Entry i is (i x seed, 255 - i, seed), with the first byte wrapping mod 256. Blue equals the seed
// in every entry, so different seeds give different palettes: entry 1 is (3, 254, 3) for seed 3
// and (5, 254, 5) for seed 5.
LOGPALETTE Colours(int seed) {
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(i * seed), static_cast<BYTE>(255 - i), static_cast<BYTE>(seed),
                                  PC_RESERVED};
    }
    return palette;
}

// Compares all 256 entries by colour only and ignores flags.
bool SameColours(const LOGPALETTE& a, const LOGPALETTE& b) {
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& x = a.palPalEntry[i];
        const PALETTEENTRY& y = b.palPalEntry[i];
        if (x.peRed != y.peRed || x.peGreen != y.peGreen || x.peBlue != y.peBlue) return false;
    }
    return true;
}

RECT WindowRect(const CWnd& window) {
    RECT rect;
    window.GetWindowRect(&rect);
    return rect;
}

QSize SizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

// Matches the exact menu text, ampersand included. The dialog must have a menu bar, because the
// search starts from it.
QAction* FindAction(QWidget* dialog, const QString& text) {
    for (QAction* action : dialog->findChild<QMenuBar*>()->findChildren<QAction*>()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// The shared palette as another running program sees it.
struct OtherProgram {
    // Connect returns 0 on success. ReadPalette sets counter to the exchange's change count, which
    // tests compare with the application's own. Destroying the object ends this connection, and
    // the remote-mode tests use that as the other program leaving.
    OtherProgram() { connected = share.Connect(1, 0) == 0; }
    LOGPALETTE Read() {
        LOGPALETTE palette{};
        share.ReadPalette(&palette, &counter, nullptr);
        return palette;
    }
    CPaletteShare share;
    DWORD counter = 0;
    bool connected = false;
};

}  // namespace

class SwatchPickerDlgTest : public QObject {
    Q_OBJECT
private slots:
    // The order matters: the application is made inside the temporary environment and on the fixed
    // screen.
    void init() {
        m_env.emplace();
        m_screen.emplace();
        m_app.emplace();
    }
    void cleanup() {
        // Clears any refusal a test left behind, so later tests can watch the runtime folder
        // again.
        RuntimeFileWatch::RefuseForTesting(false);
        // The application leaves the exchange before the environment it lives in is removed.
        if (m_app) m_app->ExitInstance();
        m_app.reset();
        m_screen.reset();
        m_env.reset();
    }

    // Help Topics, the application's Help and the About box's link, through the installed
    // machine store.
    void helpAndAboutOpenTheirTopicsInTheInstalledManual() {
        m_env->Set("QUILLON_MACHINE_STORE", QUILLON_STAGE_SHARE "/registry.ini");
        const QString manual = QStringLiteral(QUILLON_STAGE_SHARE "/help/swatchPicker.qhc");
        InstalledHelpViewer viewer;
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog* widget) {
            QAction* helpTopics = FindAction(widget, QStringLiteral("&Help Topics"));
            QVERIFY(helpTopics);
            helpTopics->trigger();
            QCOMPARE(viewer.Shown(manual), QStringLiteral("window.html"));
            viewer.Window(manual)->hide();
            // The application's own Help command must open the same topic as the menu item.
            m_app->OnCmdMsg(ID_HELP, nullptr);
            QCOMPARE(viewer.Shown(manual), QStringLiteral("window.html"));
            viewer.Window(manual)->hide();

            // The About box shows the program's icon and an empty line, and its link opens the
            // About topic; the dialog holds the box while it is open.
            bool held = false, icon = false, emptyLine = false, linked = false;
            QString title;
            // Looked at while the box is open; checked once it has gone.
            QTimer::singleShot(0, [&] {
                CAboutDlg* about = dialog.GetAboutDialog();
                held = about != nullptr;
                QWidget* box = QApplication::activeModalWidget();
                if (!box) return;
                title = box->windowTitle();
                for (const QLabel* label : box->findChildren<QLabel*>()) {
                    icon = icon || !label->pixmap().isNull();
                    emptyLine = emptyLine || (label->pixmap().isNull() && label->text().isEmpty());
                }
                CWnd* link = about ? about->GetDlgItem(CAboutDlg::kLinkId) : nullptr;
                // The link is clicked only when it is a button; otherwise linked stays false and
                // the check fails.
                if (auto* button = link ? qobject_cast<QAbstractButton*>(link->GetWidget()) : nullptr) {
                    button->click();
                    linked = true;
                }
                box->close();
            });
            QAction* aboutItem = FindAction(widget, QStringLiteral("A&bout"));
            QVERIFY(aboutItem);
            aboutItem->trigger();
            QVERIFY(held);
            // The dialog drops its hold on the box once the box has closed.
            QVERIFY(!dialog.GetAboutDialog());
            QCOMPARE(title, QStringLiteral("About swatchPicker"));
            QVERIFY(icon);
            QVERIFY(emptyLine);
            QVERIFY(linked);
            QCOMPARE(viewer.Shown(manual), QStringLiteral("about.html"));
            viewer.Window(manual)->hide();
        });
    }

    void orientationAndPlaceRoundTrip() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        CSwatchPickerDlg dialog;
        QSize verticalSize;
        RunModal(dialog, [&](QDialog* widget) {
            // First start: vertical, at the work area's corner (the window's frame inside it),
            // ticking every 35 ms.
            QVERIFY(dialog.IsVertical());
            const RECT first = WindowRect(dialog);
            QVERIFY(first.left >= 0 && first.left < 10);
            QVERIFY(first.top >= 0 && first.top < 40);
            verticalSize = SizeOf(first);
            QVERIFY(verticalSize.height() > verticalSize.width());
            QCOMPARE(dialog.GetTimerInterval(), 35u);
            QAction* vertical = FindAction(widget, QStringLiteral("&Vertical"));
            QVERIFY(vertical);
            QMenu* view = qobject_cast<QMenu*>(vertical->parent());
            // The View menu sets its checks when it is about to show, so the signal is emitted by
            // hand before the checks are read.
            emit view->aboutToShow();
            QVERIFY(vertical->isChecked());

            dialog.MoveWindow({300, 200, 300 + verticalSize.width(), 200 + verticalSize.height()});
            // Switching keeps the top-left corner and stores skinny_flag 0 at once.
            dialog.SendMessage(WM_COMMAND, kHorz);
            QCOMPARE(Setting(L"skinny_flag"), std::optional<DWORD>(0));
            QVERIFY(!dialog.IsVertical());
            const RECT horizontal = WindowRect(dialog);
            QCOMPARE(horizontal.left, 300);
            QCOMPARE(horizontal.top, 200);
            QVERIFY(SizeOf(horizontal).width() > SizeOf(horizontal).height());
            RECT ribbon;
            dialog.GetRibbon()->GetClientRect(&ribbon);
            // The strip turns with the window and is wider than high when horizontal.
            QVERIFY(ribbon.right > ribbon.bottom);
            emit view->aboutToShow();
            QVERIFY(!vertical->isChecked());
            QVERIFY(FindAction(widget, QStringLiteral("&Horz"))->isChecked());

            dialog.SendMessage(WM_COMMAND, kVertical);
            // Going back restores exactly the first vertical size.
            QCOMPARE(SizeOf(WindowRect(dialog)), verticalSize);
            dialog.GetRibbon()->GetClientRect(&ribbon);
            QVERIFY(ribbon.bottom > ribbon.right);
            dialog.SendMessage(WM_COMMAND, kHorz);
            dialog.MoveWindow({400, 100, 400 + SizeOf(horizontal).width(), 100 + SizeOf(horizontal).height()});
            // Leaving by reject still stores the place.
            widget->reject();
        });
        // Stored where the window was, in the system the next start places it in.
        QCOMPARE(Setting(L"left"), std::optional<DWORD>(400));
        QCOMPARE(Setting(L"top"), std::optional<DWORD>(100));

        // A place off every screen (a screen that has gone).
        RegWriteDword(HKEY_CURRENT_USER, kSettings, L"left", static_cast<DWORD>(-500));
        RegWriteDword(HKEY_CURRENT_USER, kSettings, L"top", 5000);

        // The skinny_flag 0 stored above makes this start horizontal. The place off every screen
        // is pulled onto the work area's left and bottom edges, so the bottom falls between 1030
        // and 1040.
        CSwatchPickerDlg again;
        RunModal(again, [&](QDialog*) {
            // Horizontal again, moved back onto the work area: left edge, bottom edge.
            QVERIFY(!again.IsVertical());
            const RECT placed = WindowRect(again);
            QVERIFY(placed.left >= 0 && placed.left < 10);
            QVERIFY(placed.bottom <= 1040 && placed.bottom > 1030);
        });
    }

    void aPlaceIsKeptFromStartToStart() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        RegWriteDword(HKEY_CURRENT_USER, kSettings, L"left", 300);
        RegWriteDword(HKEY_CURRENT_USER, kSettings, L"top", 200);
        // Three starts in a row: any offset between the stored corner and the placed corner would
        // add up from start to start.
        for (int start = 0; start < 3; ++start) {
            CSwatchPickerDlg dialog;
            RunModal(dialog, [&](QDialog*) {
                const RECT place = WindowRect(dialog);
                QCOMPARE(place.left, 300);
                QCOMPARE(place.top, 200);
            });
            QCOMPARE(Setting(L"left"), std::optional<DWORD>(300));
            QCOMPARE(Setting(L"top"), std::optional<DWORD>(200));
        }
    }

    // Dragged by a free part of its client area, beside the strip, the window follows the mouse
    // and the next start finds it there.
    void draggingTheFreeMarginMovesTheWindowAndTheNewPlaceIsKept() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        RegWriteDword(HKEY_CURRENT_USER, kSettings, L"left", 300);
        RegWriteDword(HKEY_CURRENT_USER, kSettings, L"top", 200);
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog* widget) {
            const RECT before = WindowRect(dialog);
            const LOGPALETTE shown = dialog.GetRibbon()->GetLogPalette();
            RECT client;
            dialog.GetClientRect(&client);
            RECT strip;
            dialog.GetRibbon()->GetWindowRect(&strip);
            dialog.ScreenToClient(&strip);
            // The corner beyond the strip's end.
            const QPoint free(client.right - 2, client.bottom - 2);
            QVERIFY(free.x() >= strip.right || free.y() >= strip.bottom);
            // Client coordinates are shifted by the contents rectangle into the widget's own
            // before the mouse events are sent.
            const QPoint from = free + widget->contentsRect().topLeft();
            Drag(widget, from, {from + QPoint(40, 30)});
            const RECT after = WindowRect(dialog);
            QCOMPARE(after.left, before.left + 40);
            QCOMPARE(after.top, before.top + 30);
            QCOMPARE(SizeOf(after), SizeOf(before));
            // The palette is unchanged, so the drag moved the window and nothing in the strip.
            QVERIFY(SameColours(dialog.GetRibbon()->GetLogPalette(), shown));
        });
        // 300 + 40 and 200 + 30, stored at once and used by the next start.
        QCOMPARE(Setting(L"left"), std::optional<DWORD>(340));
        QCOMPARE(Setting(L"top"), std::optional<DWORD>(230));
        CSwatchPickerDlg again;
        RunModal(again, [&](QDialog*) {
            const RECT place = WindowRect(again);
            QCOMPARE(place.left, 340);
            QCOMPARE(place.top, 230);
        });
    }

    // Values a damaged settings file may hold; 0xffffffff reads back as -1.
    void aDamagedPlaceComesBackOnTheWorkArea() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        // 0x7fff0000 and 0x7fffffff lie far to the right, so the window lands at the right edge;
        // 0xffffffff reads as -1 and lands at the left.
        const struct {
            DWORD left;
            DWORD top;
            bool atRight;
        } cases[] = {{0x7fff0000, 200, true}, {0x7fffffff, 0x7fffffff, true}, {0xffffffff, 0xffffffff, false}};
        for (const auto& entry : cases) {
            RegWriteDword(HKEY_CURRENT_USER, kSettings, L"left", entry.left);
            RegWriteDword(HKEY_CURRENT_USER, kSettings, L"top", entry.top);
            CSwatchPickerDlg dialog;
            RunModal(dialog, [&](QDialog*) {
                const RECT placed = WindowRect(dialog);
                // A width over 10 shows the window was moved onto the 1920 x 1040 area, not
                // squeezed into it.
                QVERIFY(SizeOf(placed).width() > 10);
                QVERIFY(placed.left >= 0 && placed.top >= 0 && placed.right <= 1920 && placed.bottom <= 1040);
                QCOMPARE(placed.right > 1900, entry.atRight);
            });
        }
    }

    void alwaysOnTopKeepsTheDialogRunning() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog* widget) {
            QCOMPARE(dialog.GetExStyle(), 0u);
            dialog.SendMessage(WM_COMMAND, kAlwaysOnTop);
            QCOMPARE(dialog.GetExStyle(), WS_EX_TOPMOST);
            QCOMPARE(Setting(L"always_on_top"), std::optional<DWORD>(1));
            QVERIFY(widget->isVisible());
            // The same widget: turning the style on keeps the running dialog rather than building
            // a new one.
            QVERIFY(dialog.GetWidget() == widget);
        });
        CSwatchPickerDlg again;
        RunModal(again, [&](QDialog*) {
            // The stored 1 makes the next start topmost, and turning it off stores 0.
            QCOMPARE(again.GetExStyle(), WS_EX_TOPMOST);
            again.SendMessage(WM_COMMAND, kAlwaysOnTop);
            QCOMPARE(again.GetExStyle(), 0u);
            QCOMPARE(Setting(L"always_on_top"), std::optional<DWORD>(0));
        });
    }

    void dragsReachOtherProgramsAndTheirWritesComeBack() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        OtherProgram paint;
        QVERIFY(paint.connected);
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog*) {
            CColorRibbon* ribbon = dialog.GetRibbon();
            QVERIFY(ribbon);
            const LOGPALETTE before = paint.Read();
            QWidget* strip = ribbon->GetWidget();
            // Up the vertical strip by a quarter of its length: a rotation by 64.
            const int length = strip->height();
            // Two moves of an eighth each. A quarter of 256 entries is 64, so the shared entry 0
            // becomes the old entry 64.
            Drag(strip, {5, length / 2}, {{5, length / 2 - length / 8}, {5, length / 2 - length / 4}});
            const LOGPALETTE after = paint.Read();
            QCOMPARE(after.palPalEntry[0].peRed, before.palPalEntry[64].peRed);
            QVERIFY(SameColours(after, ribbon->GetLogPalette()));
            // The holder's own write is not a change for it.
            QCOMPARE(m_app->m_changeCounter, paint.counter);

            const LOGPALETTE written = Colours(3);
            DWORD counter = 0;
            QVERIFY(paint.share.WritePalette(&written, &counter, 0, 256));
            // QTRY waits until the dialog picks up the other program's write.
            QTRY_VERIFY(SameColours(dialog.GetRibbon()->GetLogPalette(), written));
            // Once the application has taken the write, its counter matches the one the write
            // returned.
            QCOMPARE(m_app->m_changeCounter, counter);
        });
    }

    // Outside remote mode only the watch wakes a resting dialog: with it the dialog rests,
    // without it (no inotify instance left) the dialog ticks on; either way another
    // program's palette reaches the strip.
    void anotherProgramsPaletteReachesTheStripWithOrWithoutAWatch_data() {
        QTest::addColumn<bool>("watched");
        QTest::newRow("watched: rests") << true;
        QTest::newRow("no watch: ticks on") << false;
    }
    void anotherProgramsPaletteReachesTheStripWithOrWithoutAWatch() {
        QFETCH(bool, watched);
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        OtherProgram paint;
        // Set before the dialog is built so its watch cannot be made, and cleared once the dialog
        // runs.
        RuntimeFileWatch::RefuseForTesting(!watched);
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog* widget) {
            RuntimeFileWatch::RefuseForTesting(false);
            TickCounter counter(widget);
            const int period = static_cast<int>(dialog.GetTimerInterval());
            if (watched) {
                QVERIFY(counter.Rests(period));
            } else {
                // Waits twice the quiet ticks that would bring a rest; at least three more ticks
                // then show the timer never stopped.
                QTest::qWait(2 * kQuietTicksBeforeRest * period);
                const int quiet = counter.ticks;
                QTRY_VERIFY(counter.ticks >= quiet + 3);
            }
            const LOGPALETTE written = Colours(3);
            DWORD counterAfter = 0;
            QVERIFY(paint.share.WritePalette(&written, &counterAfter, 0, 256));
            QTRY_VERIFY(SameColours(dialog.GetRibbon()->GetLogPalette(), written));
        });
    }

    // The runtime folder removed while the dialog rests: the dialog makes the block again,
    // its watch follows it there, and a palette another program then writes reaches the strip.
    void aRuntimeFolderRemovedAtRestIsFollowed() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog* widget) {
            TickCounter counter(widget);
            const int period = static_cast<int>(dialog.GetTimerInterval());
            QVERIFY(counter.Rests(period));
            // Removing the folder deletes the shared block's file. The dialog must notice this
            // while at rest and make the block again.
            const std::filesystem::path folder = GetRuntimeFolderPath();
            std::filesystem::remove_all(folder);
            QTRY_VERIFY(std::filesystem::exists(folder / PaletteShareMappingName(kPaletteShareChannel)));
            QVERIFY(counter.Rests(period));

            // Joined only after the block is back, so this connection reaches the new block.
            OtherProgram paint;
            QVERIFY(paint.connected);
            const LOGPALETTE written = Colours(5);
            DWORD counterAfter = 0;
            QVERIFY(paint.share.WritePalette(&written, &counterAfter, 0, 256));
            QTRY_VERIFY(SameColours(dialog.GetRibbon()->GetLogPalette(), written));
        });
    }

    void remoteModeClosesWhenAlone() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        // Remote mode is set directly, without a command line.
        m_app->m_bRemote = 1;
        // in_place makes the other connection now, so the count is two and the dialog must stay
        // open.
        std::optional<OtherProgram> paint(std::in_place);
        CSwatchPickerDlg dialog;
        bool closedByItself = false;
        RunModal(dialog, [&](QDialog* widget) {
            QTest::qWait(150);
            QVERIFY(widget->isVisible());
            // QPointer follows the widget in case closing deletes it.
            const QPointer<QDialog> guard(widget);
            // The other program leaves and one client remains, so the dialog closes itself.
            paint.reset();
            QTRY_VERIFY(!guard || !guard->isVisible());
            closedByItself = true;
        });
        QVERIFY(closedByItself);
    }

    void remoteModeEndsWhileAModalWindowIsOpen() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        m_app->m_bRemote = 1;
        std::optional<OtherProgram> paint(std::in_place);
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog* widget) {
            QDialog over(widget);
            over.setModal(true);
            QTimer::singleShot(0, [&] {
                // The modal child disables the dialog, which is the case where remote mode ends
                // instead of the dialog closing.
                QVERIFY(!dialog.IsWindowEnabled());
                paint.reset();
                // QTRY gives the dialog's timer time to see a count of one.
                QTRY_COMPARE(m_app->m_bRemote, BYTE{0});
                over.reject();
            });
            over.exec();
            // Out of remote mode, the dialog stays open after the child closes.
            QVERIFY(dialog.IsWindowEnabled());
            QTest::qWait(150);
            QVERIFY(widget->isVisible());
        });
    }

    // Leaving last, the holder saves the shared palette for the next session; leaving before
    // another program, nothing.
    void leavingLastItSavesTheSharedPaletteForTheNextSession() {
        // The session file the application writes on leaving. It is checked absent first, so its
        // later presence comes from ExitInstance.
        const std::filesystem::path saved = m_env->DataHome() / "Quillon" / "Quillon_palette_memmap_file00000001.dat";
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        {
            // Written and left before the dialog starts, so the holder alone stays joined.
            OtherProgram paint;
            const LOGPALETTE written = Colours(7);
            DWORD counter = 0;
            QVERIFY(paint.share.WritePalette(&written, &counter, 0, 256));
        }
        // No file yet: the other program left while the holder was still joined.
        QVERIFY(!std::filesystem::exists(saved));
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog*) { QTRY_VERIFY(SameColours(dialog.GetRibbon()->GetLogPalette(), Colours(7))); });
        // Leaving last writes the file, and a new connection then reads Colours(7) from it.
        m_app->ExitInstance();
        QVERIFY(std::filesystem::exists(saved));
        OtherProgram next;
        QVERIFY(next.connected);
        QVERIFY(SameColours(next.Read(), Colours(7)));
    }

    void palettesSaveAndLoadAgain() {
        QCOMPARE(m_app->ConnectAndRead(0), 0);
        OtherProgram paint;
        const LOGPALETTE saved = Colours(5);
        DWORD counter = 0;
        QVERIFY(paint.share.WritePalette(&saved, &counter, 0, 256));
        const std::filesystem::path folder = m_env->Root() / "palettes";
        std::filesystem::create_directory(folder);
        ScriptedFileDialogs files;
        ScriptedMessageBoxes boxes;
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog*) {
            // Each scripted answer is taken, in order, by the next file dialog the command opens.
            files.answers.push_back({folder / "mine.gif", 1});
            dialog.SendMessage(WM_COMMAND, kSavePaletteAs);
            QCOMPARE(files.requests.back().title, QStringLiteral("Save Palette As"));
            QVERIFY(!files.requests.back().open);
            // The folder is stored with a trailing separator, which folder / "" appends.
            QCOMPARE(PaletteFolderSetting(), QString::fromStdString((folder / "").string()));

            const LOGPALETTE other = Colours(9);
            // Another program changes the shared palette, so the load below must bring Colours(5)
            // back.
            QVERIFY(paint.share.WritePalette(&other, &counter, 0, 256));
            files.answers.push_back({folder / "mine.gif", 1});
            dialog.SendMessage(WM_COMMAND, kLoadPalette);
            QCOMPARE(files.requests.back().title, QStringLiteral("Load Palette"));
            // The load dialog opens in the remembered folder.
            QCOMPARE(files.requests.back().initialFolder, folder / "");
            QVERIFY(SameColours(paint.Read(), saved));
            QVERIFY(SameColours(dialog.GetRibbon()->GetLogPalette(), saved));
            // The counters match, so the application does not take its own load as a change.
            QCOMPARE(m_app->m_changeCounter, paint.counter);

            // A picture without a palette, and a save that cannot be written: said, nothing remembered.
            const std::filesystem::path elsewhere = m_env->Root() / "elsewhere";
            std::filesystem::create_directory(elsewhere);
            QImage colour(10, 10, QImage::Format_RGB888);
            colour.fill(Qt::red);
            QVERIFY(colour.save(QString::fromStdString((elsewhere / "square.png").string())));
            // A colour PNG has no palette to extract.
            files.answers.push_back({elsewhere / "square.png", 2});
            dialog.SendMessage(WM_COMMAND, kLoadPalette);
            QCOMPARE(boxes.shown.size(), size_t{1});
            QCOMPARE(boxes.shown.back().text, QStringLiteral("Cannot extract palette from file %1.")
                                                  .arg(QString::fromStdString((elsewhere / "square.png").string())));
            QCOMPARE(boxes.shown.back().caption, QStringLiteral("Swatch Picker Error"));
            // A path inside a folder that does not exist cannot be written.
            files.answers.push_back({elsewhere / "missing" / "x.gif", 1});
            dialog.SendMessage(WM_COMMAND, kSavePaletteAs);
            QCOMPARE(boxes.shown.size(), size_t{2});
            QVERIFY(boxes.shown.back().text.startsWith(QStringLiteral("Cannot save the palette")));
            // Neither failure changes the remembered folder or the shared palette.
            QCOMPARE(PaletteFolderSetting(), QString::fromStdString((folder / "").string()));
            QVERIFY(SameColours(paint.Read(), saved));
        });
    }

    // Without joining the exchange, both file commands show a message box and open no file dialog.
    void withoutTheExchangeTheFileCommandsSaySo() {
        // No ConnectAndRead: the exchange was never joined.
        ScriptedFileDialogs files;
        ScriptedMessageBoxes boxes;
        CSwatchPickerDlg dialog;
        RunModal(dialog, [&](QDialog*) {
            QVERIFY(dialog.GetRibbon());
            dialog.SendMessage(WM_COMMAND, kLoadPalette);
            dialog.SendMessage(WM_COMMAND, kSavePaletteAs);
        });
        QVERIFY(files.requests.empty());
        QCOMPARE(boxes.shown.size(), size_t{2});
        QVERIFY(boxes.shown.front().text.contains(QStringLiteral("could not join the shared palette")));
        // Nothing is remembered: the setting reads back empty.
        QCOMPARE(PaletteFolderSetting(), QString());
    }

private:
    std::optional<TempEnvironment> m_env;
    std::optional<FixedScreen> m_screen;
    std::optional<CSwatchPickerApp> m_app;
};

// QTEST_MAIN makes the QApplication and runs each private slot as a test between init and cleanup.
// The moc include supplies the Q_OBJECT code for a class declared in this .cpp file.
QTEST_MAIN(SwatchPickerDlgTest)
#include "SwatchPickerDlg_qtest.moc"
