/*
 * Qt tests that open the image properties dialog modally through RunModal, type into its edits,
 * click its boxes and OK, and then check the document's picture, its undo history, the message
 * boxes shown and the stored File New settings. Each test gets a fresh TempEnvironment and a fixed
 * 1920 x 1080 screen from init. Tests that build a Program open the dialog on that program's
 * picture. The others open it with no picture, so only the File New group matters. The small
 * helpers below reach each control through its id.
 */
#include "tests/paint/shell/PaintProgram.h"

#include "lib/system/RegistryHelpers.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/FilePropertiesDlg.h"
#include "paint/shell/PaintMessages.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/win/GlobalBlock.h"

#include "tests/support/ModalDialog.h"
#include "tests/support/PaintSettings.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QAbstractButton>
#include <QTest>

#include <array>
#include <optional>

namespace {

// File New makes pictures of this size, not of the screen's.
void StoreFileNewSize(DWORD width, DWORD height) {
    // The flag is written as 0, so the width and height that follow are the size File New uses; a
    // test that wants a flag stores it again afterwards.
    Store(L"bFileNewImageIsFullscreen", 0);
    Store(L"FileNewImageWidth", width);
    Store(L"FileNewImageHeight", height);
}

// The stored File New settings: the full-screen flag, the width and the height.
using FileNewSettings = std::array<std::optional<DWORD>, 3>;
// Each entry is an optional, so a setting that was never written differs from one stored as 0; the
// order matches the FileNewSettings literals compared against it.
FileNewSettings StoredFileNew() {
    return {Setting(L"bFileNewImageIsFullscreen"), Setting(L"FileNewImageWidth"), Setting(L"FileNewImageHeight")};
}

// The helpers cast the UINT control ids to the int that the dialog calls take, and they
// dereference GetDlgItem's result, so every id passed must name an existing control.
QString Text(CDialog& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->GetWindowText(); }
void Type(CDialog& dialog, UINT id, const QString& text) { dialog.SetDlgItemText(static_cast<int>(id), text); }
bool Enabled(CDialog& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
bool Checked(CDialog& dialog, UINT id) { return dialog.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
void Click(CDialog& dialog, UINT id) {
    // Clicking the Qt widget itself runs the dialog's own handlers, as a user's click would; the
    // qobject_cast means the id must name a button or check box.
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(static_cast<int>(id))->GetWidget())->click();
}

using Dlg = CFilePropertiesDlg;

}  // namespace

class FilePropertiesDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Screen metrics point at m_metrics, so a test may change the screen size after init as long
    // as it does so before the dialog or Program reads it.
    void init() {
        m_env.emplace();
        m_metrics = FixedScreenMetrics();
        m_metrics.dialogBaseUnits = {8, 16};
        m_metrics.screenSize = {1920, 1080};
        ScreenMetrics::Replace(&m_metrics);
        Store(L"AlreadyRanOnceFlag", 1);
        Store(L"MaximizedFlag", 0);
    }
    // Metrics are unhooked before the environment is dropped, and the working directory captured
    // in m_cwd is put back.
    void cleanup() {
        std::filesystem::current_path(m_cwd);
        ScreenMetrics::Replace(nullptr);
        m_env.reset();
    }

    // With nothing stored the picture comes out at 1920 x 1080 and both boxes are checked. A
    // stored 1920 x 1080 with flag 0 still shows as full screen, because it equals the screen.
    void opensOnThePictureAndTheStoredFileNewSize_data() {
        QTest::addColumn<std::optional<DWORD>>("storedFullScreen");
        QTest::addColumn<QSize>("storedSize");  // empty: none stored
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("currentChecked");
        QTest::addColumn<bool>("newChecked");
        QTest::addColumn<QSize>("newShown");
        using Flag = std::optional<DWORD>;
        QTest::newRow("nothing stored: a full-screen picture, File New full screen")
            << Flag() << QSize() << QSize(1920, 1080) << true << true << QSize(1920, 1080);
        QTest::newRow("a stored size") << Flag(0) << QSize(640, 480) << QSize(640, 480) << false << false
                                       << QSize(640, 480);
        QTest::newRow("a stored size of the screen's counts as full screen")
            << Flag(0) << QSize(1920, 1080) << QSize(1920, 1080) << true << true << QSize(1920, 1080);
        QTest::newRow("full screen without a stored size") << Flag(0) << QSize() << QSize(1920, 1080) << true << true
                                                          << QSize(1920, 1080);
    }
    void opensOnThePictureAndTheStoredFileNewSize() {
        QFETCH(std::optional<DWORD>, storedFullScreen);
        QFETCH(QSize, storedSize);
        QFETCH(QSize, picture);
        QFETCH(bool, currentChecked);
        QFETCH(bool, newChecked);
        QFETCH(QSize, newShown);
        // An empty QSize in a row means no size is stored; QSize() is invalid, so isEmpty is true.
        if (!storedSize.isEmpty()) {
            StoreFileNewSize(static_cast<DWORD>(storedSize.width()), static_cast<DWORD>(storedSize.height()));
        }
        // This runs after StoreFileNewSize, so a row's own flag replaces the 0 that helper writes.
        if (storedFullScreen) Store(L"bFileNewImageIsFullscreen", *storedFullScreen);
        Program program;
        // The picture must already have the expected size, since the current group's expected
        // texts come from it.
        QCOMPARE(program.Document()->m_pImage->GetSize(), CSize(picture.width(), picture.height()));
        Dlg dialog;
        RunModal(dialog, [&](QDialog*) {
            QCOMPARE(Checked(dialog, Dlg::kCurrentFullScreenBox), currentChecked);
            QCOMPARE(Text(dialog, Dlg::kCurrentWidthEdit), QString::number(picture.width()));
            QCOMPARE(Text(dialog, Dlg::kCurrentHeightEdit), QString::number(picture.height()));
            // Each width or height edit is expected to be enabled exactly when its group's
            // full-screen box is unchecked.
            QCOMPARE(Enabled(dialog, Dlg::kCurrentWidthEdit), !currentChecked);
            QCOMPARE(Checked(dialog, Dlg::kNewFullScreenBox), newChecked);
            QCOMPARE(Text(dialog, Dlg::kNewWidthEdit), QString::number(newShown.width()));
            QCOMPARE(Text(dialog, Dlg::kNewHeightEdit), QString::number(newShown.height()));
            QCOMPARE(Enabled(dialog, Dlg::kNewHeightEdit), !newChecked);
        });
    }

    // Each row breaks one side. The sides are checked in the order of the edits, and only the
    // first failure is reported, with its edit focused. The rows show that 100 and 6000 pass, 99
    // and 6001 fail, and an empty edit counts as too small. In the fourth row the current 6000 x
    // 6000 passes, and the File New width 7000 is reported before the height 50.
    void okChecksEverySideInOrder_data() {
        QTest::addColumn<QStringList>("sides");  // current width, height, File New width, height
        QTest::addColumn<QString>("message");
        QTest::addColumn<uint>("focus");
        QTest::newRow("width 99") << QStringList{"99", "200", "300", "300"} << "Width too small!"
                                  << uint{Dlg::kCurrentWidthEdit};
        QTest::newRow("width 6001") << QStringList{"6001", "200", "300", "300"} << "Width too big!"
                                    << uint{Dlg::kCurrentWidthEdit};
        QTest::newRow("empty height") << QStringList{"100", "", "300", "300"} << "Height too small!"
                                      << uint{Dlg::kCurrentHeightEdit};
        QTest::newRow("File New width before its height") << QStringList{"6000", "6000", "7000", "50"}
                                                           << "Width too big!" << uint{Dlg::kNewWidthEdit};
        QTest::newRow("File New height 6001") << QStringList{"100", "100", "6000", "6001"} << "Height too big!"
                                              << uint{Dlg::kNewHeightEdit};
    }
    void okChecksEverySideInOrder() {
        QFETCH(QStringList, sides);
        QFETCH(QString, message);
        QFETCH(uint, focus);
        StoreFileNewSize(200, 120);
        Program program;
        ScriptedMessageBoxes boxes;
        Dlg dialog;
        // The order of this array matches the order of the sides column.
        const UINT edits[] = {Dlg::kCurrentWidthEdit, Dlg::kCurrentHeightEdit, Dlg::kNewWidthEdit, Dlg::kNewHeightEdit};
        const INT_PTR result = RunModal(dialog, [&](QDialog* widget) {
            for (int i = 0; i < 4; ++i) Type(dialog, edits[i], sides[i]);
            Click(dialog, IDOK);
            // A rejected OK leaves the dialog open, with the focus moved to the edit that failed.
            QVERIFY(widget->isVisible());
            QCOMPARE(widget->focusWidget(), dialog.GetDlgItem(static_cast<int>(focus))->GetWidget());
        });
        // IDCANCEL shows that the rejected OK never ended the dialog.
        QCOMPARE(result, INT_PTR{IDCANCEL});
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QCOMPARE(boxes.shown[0].text, message);
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Corvane Paint"));
        QCOMPARE(boxes.shown[0].type, UINT{MB_ICONWARNING});
        // Nothing applied, nothing stored.
        QCOMPARE(program.Document()->m_pImage->GetSize(), CSize(200, 120));
        // The stored File New width is still the 200 written before the dialog opened.
        QCOMPARE(Setting(L"FileNewImageWidth"), std::optional<DWORD>(200));
    }

    // The picture starts at 200 x 120 with pixels at (10, 10) and (150, 100). After the resize to
    // 100 x 6000, (10, 10) keeps its 7 and the added rows read 0.
    void okResizesThePictureWhichStartsANewUndoHistory() {
        StoreFileNewSize(200, 120);
        Program program;
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        CCorvane_paintDoc* document = program.Document();
        *document->m_pImage->GetPixelAddress(10, 10) = 7;
        *document->m_pImage->GetPixelAddress(150, 100) = 9;
        frame->PushUndoSnapshot();
        // The view's pending vertices are set here so the test can show later that the resize
        // clears them.
        dynamic_cast<CCorvane_paintView*>(frame->GetActiveView())->m_nVertices = 2;
        // Two entries: the starting picture plus the snapshot just pushed.
        QCOMPARE(document->m_pUndo->GetCount(), 2);

        ScriptedMessageBoxes boxes;
        Dlg dialog;
        const INT_PTR result = RunModal(dialog, [&](QDialog*) {
            Type(dialog, Dlg::kCurrentWidthEdit, QStringLiteral("100"));
            Type(dialog, Dlg::kCurrentHeightEdit, QStringLiteral("6000"));
            // The stored flag is 0, so this click checks the File New box, which fills in the
            // screen's 1920 x 1080.
            Click(dialog, Dlg::kNewFullScreenBox);
            Click(dialog, IDOK);
        });
        QCOMPARE(result, INT_PTR{IDOK});
        QVERIFY(boxes.shown.empty());
        const CDib8Bit& picture = *document->m_pImage;
        QCOMPARE(picture.GetSize(), CSize(100, 6000));
        QCOMPARE(*picture.GetPixelAddress(10, 10), BYTE{7});
        QCOMPARE(*picture.GetPixelAddress(99, 119), BYTE{0});
        QCOMPARE(*picture.GetPixelAddress(50, 5999), BYTE{0});
        QVERIFY(document->IsModified());
        QCOMPARE(dynamic_cast<CCorvane_paintView*>(frame->GetActiveView())->m_nVertices, 0u);
        // The history starts again at the new size: nothing to undo, and a stroke undoes back to it.
        QCOMPARE(document->m_pUndo->GetCount(), 1);
        // Undo is queried through CCmdUI; it is disabled because the history holds only the
        // resized picture.
        CCmdUI undo(ID_EDIT_UNDO);
        frame->OnCmdMsg(ID_EDIT_UNDO, &undo);
        QVERIFY(!undo.IsEnabled());
        *document->m_pImage->GetPixelAddress(50, 3000) = 5;
        // The snapshot makes a second state, so the undo below goes back to the resized picture.
        // (50, 3000) exists only at the new height and reads 0 again, while (10, 10) still holds
        // 7.
        frame->PushUndoSnapshot();
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        QCOMPARE(*document->m_pImage->GetPixelAddress(50, 3000), BYTE{0});
        QCOMPARE(*document->m_pImage->GetPixelAddress(10, 10), BYTE{7});
        // The File New box filled in the screen's size.
        QCOMPARE(StoredFileNew(), (FileNewSettings{1, 1920, 1080}));
    }

    // Only the File New edits change, so the same image object stays in place, the document stays
    // unmodified, and just the settings 0, 6000, 100 are written.
    void okWithTheSizeUnchangedOnlyStoresTheFileNewSize() {
        StoreFileNewSize(200, 120);
        Program program;
        CCorvane_paintDoc* document = program.Document();
        const CDib8Bit* before = document->m_pImage.get();
        Dlg dialog;
        RunModal(dialog, [&](QDialog*) {
            Type(dialog, Dlg::kNewWidthEdit, QStringLiteral("6000"));
            Type(dialog, Dlg::kNewHeightEdit, QStringLiteral("100"));
            Click(dialog, IDOK);
        });
        QCOMPARE(document->m_pImage.get(), before);
        QVERIFY(!document->IsModified());
        QCOMPARE(StoredFileNew(), (FileNewSettings{0, 6000, 100}));
    }

    void aFailedResizeIsReportedAndKeepsTheDialogOpen() {
        StoreFileNewSize(200, 120);
        Program program;
        CCorvane_paintDoc* document = program.Document();
        ScriptedMessageBoxes boxes;
        Dlg dialog;
        RunModal(dialog, [&](QDialog* widget) {
            Type(dialog, Dlg::kCurrentWidthEdit, QStringLiteral("300"));
            // Allocations are made to fail for the resize, then -1 switches that off again before
            // the dialog closes, so later allocations succeed.
            GlobalBlock::FailAllocationAfterForTesting(0);
            Click(dialog, IDOK);
            GlobalBlock::FailAllocationAfterForTesting(-1);
            QVERIFY(widget->isVisible());
        });
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        // The message quotes the requested size, 300 wide and the unchanged height of 120.
        QCOMPARE(boxes.shown[0].text, QStringLiteral("The picture could not be resized to 300 x 120 pixels."));
        QCOMPARE(document->m_pImage->GetSize(), CSize(200, 120));
        QVERIFY(!document->IsModified());
        QCOMPARE(Setting(L"FileNewImageWidth"), std::optional<DWORD>(200));
    }

    void theFullScreenBoxesFillInAndLockTheirSizes() {
        // A screen larger than a picture may be: "Full screen" stands for the largest picture.
        m_metrics.screenSize = {7680, 4320};
        Dlg dialog;
        const INT_PTR result = RunModal(dialog, [&](QDialog*) {
            // With no stored settings the box starts checked. On a 7680 x 4320 screen the width is
            // cut to 6000, while the height of 4320 is within range and kept.
            QVERIFY(Checked(dialog, Dlg::kNewFullScreenBox));
            QCOMPARE(Text(dialog, Dlg::kNewWidthEdit), QStringLiteral("6000"));
            QCOMPARE(Text(dialog, Dlg::kNewHeightEdit), QStringLiteral("4320"));
            Click(dialog, Dlg::kNewFullScreenBox);
            QVERIFY(!Checked(dialog, Dlg::kNewFullScreenBox));
            QVERIFY(Enabled(dialog, Dlg::kNewWidthEdit));
            QCOMPARE(Text(dialog, Dlg::kNewWidthEdit), QStringLiteral("6000"));
            Type(dialog, Dlg::kNewWidthEdit, QStringLiteral("640"));
            // Checking the box again replaces the typed 640 with the full-screen width and locks
            // the edit.
            Click(dialog, Dlg::kNewFullScreenBox);
            QVERIFY(!Enabled(dialog, Dlg::kNewWidthEdit));
            QCOMPARE(Text(dialog, Dlg::kNewWidthEdit), QStringLiteral("6000"));
            // Without a picture its group is only shown, and OK still stores the File New size.
            QVERIFY(!Enabled(dialog, Dlg::kCurrentFullScreenBox));
            Click(dialog, IDOK);
        });
        QCOMPARE(result, INT_PTR{IDOK});
        // Not the screen's own size: File New makes exactly this one.
        QCOMPARE(StoredFileNew(), (FileNewSettings{0, 6000, 4320}));
    }

    // Without a picture OK stores the File New size: "Full screen" is the screen's size kept
    // within 100 to 6000 pixels a side, and counts as full screen only when it is the screen's.
    void okWithoutAPictureStoresTheFileNewSize_data() {
        // The rows show each side raised to 100 or cut to 6000. The stored flag is 1 only when the
        // stored size equals the screen exactly, even if that size was typed.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("typed");  // empty: "Full screen" left checked
        QTest::addColumn<QSize>("offered");
        QTest::addColumn<DWORD>("storedFullScreen");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("a screen of 80 x 60") << QSize(80, 60) << QSize() << QSize(100, 100) << DWORD{0}
                                            << QSize(100, 100);
        QTest::newRow("a screen of 6001 x 99") << QSize(6001, 99) << QSize() << QSize(6000, 100) << DWORD{0}
                                              << QSize(6000, 100);
        QTest::newRow("a screen of 6000 x 100") << QSize(6000, 100) << QSize() << QSize(6000, 100) << DWORD{1}
                                               << QSize(6000, 100);
        QTest::newRow("a size typed on a small screen") << QSize(80, 60) << QSize(640, 480) << QSize(100, 100)
                                                        << DWORD{0} << QSize(640, 480);
        QTest::newRow("the screen's size typed") << QSize(1920, 1080) << QSize(1920, 1080) << QSize(1920, 1080)
                                                 << DWORD{1} << QSize(1920, 1080);
    }
    void okWithoutAPictureStoresTheFileNewSize() {
        QFETCH(QSize, screen);
        QFETCH(QSize, typed);
        QFETCH(QSize, offered);
        QFETCH(DWORD, storedFullScreen);
        QFETCH(QSize, stored);
        // The screen size is set before the dialog is constructed, so the offered size comes from
        // it.
        m_metrics.screenSize = {screen.width(), screen.height()};
        Dlg dialog;
        const INT_PTR result = RunModal(dialog, [&](QDialog*) {
            QVERIFY(Checked(dialog, Dlg::kNewFullScreenBox));
            QCOMPARE(Text(dialog, Dlg::kNewWidthEdit), QString::number(offered.width()));
            QCOMPARE(Text(dialog, Dlg::kNewHeightEdit), QString::number(offered.height()));
            // The box is unchecked first because its edits are disabled while it is checked.
            if (!typed.isEmpty()) {
                Click(dialog, Dlg::kNewFullScreenBox);
                Type(dialog, Dlg::kNewWidthEdit, QString::number(typed.width()));
                Type(dialog, Dlg::kNewHeightEdit, QString::number(typed.height()));
            }
            Click(dialog, IDOK);
        });
        QCOMPARE(result, INT_PTR{IDOK});
        QCOMPARE(StoredFileNew(), (FileNewSettings{storedFullScreen, static_cast<DWORD>(stored.width()),
                                                    static_cast<DWORD>(stored.height())}));
    }

    void theCommandOpensTheDialog() {
        StoreFileNewSize(200, 120);
        Program program;
        CCmdUI ui(ID_IMAGE_PROPERTIES);
        // OnCmdMsg with a CCmdUI reports whether the frame handles the command and whether it is
        // enabled.
        QVERIFY(program.Frame()->OnCmdMsg(ID_IMAGE_PROPERTIES, &ui));
        QVERIFY(ui.IsEnabled());
        QString caption;
        // WhileModal sends the command and runs the second lambda on the modal window it opens;
        // Esc closes that window so SendMessage can return.
        QVERIFY(WhileModal([&] { program.Frame()->SendMessage(WM_COMMAND, ID_IMAGE_PROPERTIES); },
                           [&](QWidget* modal) {
                               caption = modal->windowTitle();
                               QTest::keyClick(modal, Qt::Key_Escape);
                           }));
        QCOMPARE(caption, QStringLiteral("Image Properties"));
    }

private:
    // The environment is optional so that each init builds a fresh one and each cleanup drops it.
    std::optional<TempEnvironment> m_env;
    // Its address is handed to ScreenMetrics::Replace, so it must stay in place for as long as it
    // is installed.
    FixedScreenMetrics m_metrics;
    // The working directory is captured when the test object is constructed, and cleanup restores
    // it after each test.
    std::filesystem::path m_cwd = std::filesystem::current_path();
};

QTEST_MAIN(FilePropertiesDlgTest)
#include "FilePropertiesDlg_qtest.moc"
