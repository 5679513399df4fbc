/*
 * Exercises the WebGL export dialog under Qt Test by driving its MFC-style controls through the Qt
 * widgets behind them, from callbacks that RunModal runs while the dialog is shown. Each test gets
 * a fresh temporary environment, a fixed screen and an existing "exports" folder to use as the
 * parent, all made in init and torn down in cleanup. Scripted message boxes and folder pickers
 * record what the dialog shows instead of waiting for a user. The tests cover the presets shown on
 * opening, the order in which OK checks the fields and where it puts the focus, making the child
 * folder and remembering the parent, browsing, help and Cancel. The last tests run the frame's
 * export command from start to end.
 */
#include "tests/paint/shell/PaintProgram.h"

#include "lib/image/Dib8Bit.h"
#include "lib/system/RegistryHelpers.h"
#include "lib/system/SampleData.h"
#include "paint/shell/ExportAsWebGLDlg.h"
#include "paint/shell/ShellHelp.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Edit.h"
#include "platform/win/RegistryStore.h"
#include "paint/shell/PaintMessages.h"

#include "tests/support/FixedScreen.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingHelpViewer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace fs = std::filesystem;

namespace {

// Registry key under HKEY_CURRENT_USER where the dialog remembers the parent folder; the tests
// read it back to tell whether OK stored anything.
const wchar_t* const kSettings = L"Software\\Quillon\\Corvane Paint\\Settings";

// Returns nullopt when the value cannot be read, which the tests take to mean that no parent was
// stored; sizeof hands over the buffer's size in bytes, not in characters.
std::optional<QString> StoredParent() {
    wchar_t buffer[1024] = {};
    if (RegReadString(HKEY_CURRENT_USER, kSettings, L"WebGL_parent_folder", buffer, sizeof buffer) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return QString::fromWCharArray(buffer);
}

// The UINT ids are cast because GetDlgItem takes an int; the same cast appears in the other
// helpers.
QString Text(CDialog& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->GetWindowText(); }
void Type(CDialog& dialog, UINT id, const QString& text) { dialog.SetDlgItemText(static_cast<int>(id), text); }
// Goes through QAbstractButton::click so the dialog's handlers run as for a real press; the
// control must be a button, or the cast yields null.
void Click(CDialog& dialog, int id) { qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id)->GetWidget())->click(); }
// Returns null when the control is not a CEdit.
CEdit* Edit(CDialog& dialog, UINT id) { return dynamic_cast<CEdit*>(dialog.GetDlgItem(static_cast<int>(id))); }
// Puts a path in the QString form that the edits show, so it can be compared with their text.
QString Folder(const fs::path& path) { return QString::fromStdString(path.string()); }

// The control that has the focus inside the dialog, by id; 0 when none of its controls has it.
UINT FocusedId(CDialog& dialog, QDialog* widget) {
    // Only these five edits are looked at, so focus on the preview edit, a list or a button also
    // reports 0.
    for (const UINT id : {CExportAsWebGLDlg::kTitleEdit, CExportAsWebGLDlg::kCaptionEdit,
                          CExportAsWebGLDlg::kPeriodEdit, CExportAsWebGLDlg::kParentEdit,
                          CExportAsWebGLDlg::kChildEdit}) {
        if (widget->focusWidget() == dialog.GetDlgItem(static_cast<int>(id))->GetWidget()) return id;
    }
    return 0;
}

// Writes a DWORD under the same settings key; used to set up settings before a Program starts.
void StoreDword(const wchar_t* name, DWORD value) { RegWriteDword(HKEY_CURRENT_USER, kSettings, name, value); }

// Fills in the export dialog that the command opened, by the order of its edits in the
// template (title, caption, period, parent, child, preview), and presses OK.
void AnswerExportDialog(const QString& parent, const QString& child, int* direction) {
    // Runs from a zero-delay timer inside the command's modal loop, so the export dialog is the
    // active modal widget; if nothing is modal, *direction keeps the caller's -1 and the test
    // fails.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    const QList<QLineEdit*> edits = modal->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    const QList<QComboBox*> lists = modal->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly);
    // The indexes below are positions, so anything other than six direct edits and two lists
    // leaves the dialog unanswered rather than filling in the wrong fields.
    if (edits.size() != 6 || lists.size() != 2) return;
    *direction = lists[0]->currentIndex();
    // Edits 0, 3 and 4 are the title, parent and child; the period keeps its preset value.
    edits[0]->setText(QStringLiteral("Waves"));
    edits[3]->setText(parent);
    edits[4]->setText(child);
    // Clicks every direct or nested button labelled "OK".
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("OK")) button->click();
    }
}

}  // namespace

class ExportAsWebGLDlgTest : public QObject {
    Q_OBJECT
private slots:
    // A new environment and screen for each test; the parent folder exists from the start, so the
    // validation rows can refer to a real folder.
    void init() {
        m_env.emplace();
        m_screen.emplace();
        m_parent = m_env->Root() / "exports";
        fs::create_directories(m_parent);
    }
    // Puts the main help context back, because opening a dialog changes it; the screen is released
    // before the environment, in the reverse of creation order.
    void cleanup() {
        SetHelpContext(kMainHelpContext);
        m_screen.reset();
        m_env.reset();
    }

    void opensWithTheCallersPresetsAndFollowsTheFolderNames() {
        CExportAsWebGLDlg dialog;
        dialog.m_nImageWidth = 640;
        dialog.m_nRotationDirection = 1;
        dialog.m_nFramePeriodMs = 60;
        // The callback runs while the dialog is shown; nothing in it presses OK, so the presets
        // set above are only compared, never validated.
        RunModal(dialog, [&](QDialog*) {
            QCOMPARE(GetHelpContext(), CExportAsWebGLDlg::kHelpContext);
            const auto* directions = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CExportAsWebGLDlg::kDirectionList));
            QCOMPARE(directions->GetCurSel(), 1);
            QCOMPARE(qobject_cast<QComboBox*>(directions->GetWidget())->itemText(1), QStringLiteral("Backward"));
            const auto* sizes = qobject_cast<QComboBox*>(dialog.GetDlgItem(CExportAsWebGLDlg::kSizeList)->GetWidget());
            // The size mode was not set, so the first size entry stays selected, while the second
            // entry's text carries the 640 preset.
            QCOMPARE(sizes->currentIndex(), 0);
            QCOMPARE(sizes->itemText(1), QStringLiteral("100% Zoom ( 640 pixels wide )"));
            QCOMPARE(Text(dialog, CExportAsWebGLDlg::kPeriodEdit), QStringLiteral("60"));
            QCOMPARE(Edit(dialog, CExportAsWebGLDlg::kTitleEdit)->GetLimitText(), 100u);
            QCOMPARE(Edit(dialog, CExportAsWebGLDlg::kPeriodEdit)->GetLimitText(), 3u);
            QCOMPARE(Edit(dialog, CExportAsWebGLDlg::kChildEdit)->GetLimitText(), 50u);
            // Without a stored parent: the documents folder's "WebGL".
            QCOMPARE(Text(dialog, CExportAsWebGLDlg::kParentEdit), Folder(GetCorvaneDocumentsFolder() / "WebGL"));
            // The child name is still empty, so no preview path is formed.
            QCOMPARE(Text(dialog, CExportAsWebGLDlg::kPreviewEdit), QString());

            // Spaces around the names change nothing; clearing either name empties the preview.
            Type(dialog, CExportAsWebGLDlg::kParentEdit, QStringLiteral("  /srv/pages/ "));
            Type(dialog, CExportAsWebGLDlg::kChildEdit, QStringLiteral(" Waves  "));
            // "  /srv/pages/ " and " Waves  " are trimmed to "/srv/pages/" and "Waves"; the
            // trailing slash of the parent does not turn into a doubled separator.
            QCOMPARE(Text(dialog, CExportAsWebGLDlg::kPreviewEdit), QStringLiteral("/srv/pages/Waves/index.html"));
            Type(dialog, CExportAsWebGLDlg::kParentEdit, QStringLiteral("/srv/my.pages"));
            // A dot in the parent is kept as it is and not taken for an extension.
            QCOMPARE(Text(dialog, CExportAsWebGLDlg::kPreviewEdit), QStringLiteral("/srv/my.pages/Waves/index.html"));
            Type(dialog, CExportAsWebGLDlg::kParentEdit, QStringLiteral("   "));
            QCOMPARE(Text(dialog, CExportAsWebGLDlg::kPreviewEdit), QString());
            // The period takes three digits at most.
            auto* period = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CExportAsWebGLDlg::kPeriodEdit)->GetWidget());
            period->clear();
            // "1x2345" becomes "123": the letter is rejected, and the digits after the third are
            // dropped by the three-character limit.
            QTest::keyClicks(period, QStringLiteral("1x2345"));
            QCOMPARE(period->text(), QStringLiteral("123"));
        });
    }

    // The rows follow the order of the checks: title, then period, then parent, then child. Each
    // row breaks only the first field that should fail, with the fields before it valid, so the
    // focus shows which check stopped OK.
    void okChecksTheFieldsInOrder_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("parent");  // "@" stands for the existing parent folder
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("message");  // empty: a beep
        QTest::addColumn<uint>("focus");
        QTest::addColumn<int>("caret");  // -1: not checked
        const QString range = QStringLiteral("Period must be in the range 30 to 150 milliseconds.");
        const QString invalid = QStringLiteral("Invalid character in folder name.");
        const QString mustExist = QStringLiteral("Parent output folder must exist.");
        const uint title = CExportAsWebGLDlg::kTitleEdit;
        const uint period = CExportAsWebGLDlg::kPeriodEdit;
        const uint parent = CExportAsWebGLDlg::kParentEdit;
        const uint child = CExportAsWebGLDlg::kChildEdit;
        // Without a title, OK only beeps and puts the focus on the title, before the invalid
        // period gets checked.
        QTest::newRow("no title") << "" << "29" << "" << "" << "" << title << -1;
        // 29 and 151 lie just outside the allowed range; the later rows use 30 and 150 as valid
        // bounds.
        QTest::newRow("period 29") << "T" << "29" << "@" << "c" << range << period << -1;
        QTest::newRow("period 151") << "T" << "151" << "@" << "c" << range << period << -1;
        QTest::newRow("no period") << "T" << "" << "@" << "c" << range << period << -1;
        // A parent made only of spaces counts as empty, so it beeps instead of showing a message.
        QTest::newRow("spaces for a parent") << "T" << "30" << "   " << "c" << "" << parent << -1;
        // "exports" does exist under the environment root, but a relative parent is still
        // rejected.
        QTest::newRow("relative parent") << "T" << "30" << "exports" << "c" << mustExist << parent << -1;
        QTest::newRow("missing parent") << "T" << "30" << "@/missing" << "c" << mustExist << parent << -1;
        QTest::newRow("parent is a file") << "T" << "30" << "@/file" << "c" << mustExist << parent << -1;
        QTest::newRow("no child") << "T" << "150" << "@" << "  " << "" << child << -1;
        // The caret goes to the first offending character in the text as typed: " a/b" has its
        // slash at index 2, and "why?" has its question mark at 3.
        QTest::newRow("separator in the child") << "T" << "150" << "@" << " a/b" << invalid << child << 2;
        QTest::newRow("backslash in the child") << "T" << "150" << "@" << "a\\b" << invalid << child << 1;
        QTest::newRow("colon in the child") << "T" << "150" << "@" << "c:" << invalid << child << 1;
        QTest::newRow("question mark in the child") << "T" << "150" << "@" << "why?" << invalid << child << 3;
        // After trimming, " ." names the parent itself; the caret points at index 1, which is the
        // dot's place in the untrimmed text.
        QTest::newRow("the child is the parent") << "T" << "150" << "@" << " ." << invalid << child << 1;
        QTest::newRow("the child is above") << "T" << "150" << "@" << ".." << invalid << child << 0;
        // "file" is the plain file written by the test, so the child folder cannot be made at that
        // path.
        QTest::newRow("a file in the child's place") << "T" << "150" << "@" << "file"
                                                     << "Cannot create new child output folder. Please select "
                                                        "another location or folder name."
                                                     << child << -1;
    }
    void okChecksTheFieldsInOrder() {
        QFETCH(QString, title);
        QFETCH(QString, period);
        QFETCH(QString, parent);
        QFETCH(QString, child);
        QFETCH(QString, message);
        QFETCH(uint, focus);
        QFETCH(int, caret);
        // A plain file in the parent gives the "@/file" and "file" rows a path that is not a
        // folder; it is also the single entry that the final count expects.
        WriteFixtureFile(m_parent / "file", "not a folder");
        // Records message boxes and beeps instead of showing them, so the test can tell a beep
        // from a warning.
        ScriptedMessageBoxes boxes;
        CExportAsWebGLDlg dialog;
        bool stayedOpen = false;
        const INT_PTR result = RunModal(dialog, [&](QDialog* widget) {
            Type(dialog, CExportAsWebGLDlg::kTitleEdit, title);
            Type(dialog, CExportAsWebGLDlg::kPeriodEdit, period);
            // "@" becomes the existing parent folder, so "@/missing" names a folder that does not
            // exist under it.
            Type(dialog, CExportAsWebGLDlg::kParentEdit, QString(parent).replace(QStringLiteral("@"), Folder(m_parent)));
            Type(dialog, CExportAsWebGLDlg::kChildEdit, child);
            Click(dialog, IDOK);
            // Visibility is sampled just after OK, because the IDCANCEL result alone would not
            // show whether OK tried to close the dialog.
            stayedOpen = widget->isVisible();
            QCOMPARE(FocusedId(dialog, widget), focus);
            if (caret >= 0) {
                int start = -1;
                int end = -1;
                Edit(dialog, focus)->GetSel(start, end);
                QCOMPARE(start, caret);
                QCOMPARE(end, caret);
            }
        });
        QVERIFY(stayedOpen);
        QCOMPARE(result, INT_PTR{IDCANCEL});
        if (message.isEmpty()) {
            QVERIFY(boxes.shown.empty());
            // A beep, and no box, for the blank-field rows.
            QCOMPARE(boxes.beeps, std::vector<UINT>{0xFFFFFFFF});
        } else {
            QCOMPARE(boxes.shown.size(), std::size_t{1});
            QCOMPARE(boxes.shown[0].text, message);
            QCOMPARE(boxes.shown[0].caption, QStringLiteral("Corvane Paint"));
            QCOMPARE(boxes.shown[0].type, UINT{MB_ICONWARNING});
            QVERIFY(boxes.beeps.empty());
        }
        // No failing row stores the parent, and the parent folder still holds only the test's
        // file, so no child folder was made.
        QCOMPARE(StoredParent(), std::nullopt);
        QCOMPARE(std::distance(fs::directory_iterator(m_parent), fs::directory_iterator()), 1);
    }

    void okMakesTheChildFolderAndRemembersTheParent() {
        ScriptedMessageBoxes boxes;
        const fs::path dotted = m_parent / "my.pages";
        fs::create_directories(dotted);
        CExportAsWebGLDlg dialog;
        const INT_PTR result = RunModal(dialog, [&](QDialog*) {
            Type(dialog, CExportAsWebGLDlg::kTitleEdit, QStringLiteral("Waves"));
            Type(dialog, CExportAsWebGLDlg::kCaptionEdit, QStringLiteral("Under the sea"));
            Type(dialog, CExportAsWebGLDlg::kPeriodEdit, QStringLiteral("30"));
            // The spaces around the parent are trimmed before it is used and stored.
            Type(dialog, CExportAsWebGLDlg::kParentEdit, QStringLiteral(" %1 ").arg(Folder(dotted)));
            // A comma and a space are allowed in a child name.
            Type(dialog, CExportAsWebGLDlg::kChildEdit, QStringLiteral("Blue, green"));
            dynamic_cast<CComboBox*>(dialog.GetDlgItem(CExportAsWebGLDlg::kDirectionList))->SetCurSel(1);
            dynamic_cast<CComboBox*>(dialog.GetDlgItem(CExportAsWebGLDlg::kSizeList))->SetCurSel(1);
            Click(dialog, IDOK);
        });
        QCOMPARE(result, INT_PTR{IDOK});
        QVERIFY(boxes.shown.empty());
        QVERIFY(fs::is_directory(dotted / "Blue, green"));
        // Appending "" gives the output folder a trailing separator.
        QCOMPARE(dialog.m_strOutputFolder, dotted / "Blue, green" / "");
        // The child did not exist before, so the dialog reports that it made it.
        QVERIFY(dialog.m_bCreatedOutputFolder);
        QCOMPARE(dialog.m_strHtmlTitle, QStringLiteral("Waves"));
        QCOMPARE(dialog.m_strCaption, QStringLiteral("Under the sea"));
        QCOMPARE(dialog.m_nFramePeriodMs, 30);
        QCOMPARE(dialog.m_nRotationDirection, 1);
        QCOMPARE(dialog.m_nImageSizeMode, 1);
        QCOMPARE(StoredParent(), Folder(dotted));

        // The next opening starts with the parent used last.
        CExportAsWebGLDlg again;
        // A new dialog reads the stored parent when it opens.
        RunModal(again, [&](QDialog*) { QCOMPARE(Text(again, CExportAsWebGLDlg::kParentEdit), Folder(dotted)); });
    }

    void anExistingChildFolderNeedsTheUsersYes() {
        fs::create_directories(m_parent / "Waves");
        WriteFixtureFile(m_parent / "Waves" / "index.html", "earlier");
        // No is answered first, so the Yes pass still finds the same folder and earlier file.
        for (const int answer : {IDNO, IDYES}) {
            ScriptedMessageBoxes boxes;
            boxes.answers.push_back(answer);
            CExportAsWebGLDlg dialog;
            const INT_PTR result = RunModal(dialog, [&](QDialog* widget) {
                Type(dialog, CExportAsWebGLDlg::kTitleEdit, QStringLiteral("Waves"));
                Type(dialog, CExportAsWebGLDlg::kParentEdit, Folder(m_parent));
                Type(dialog, CExportAsWebGLDlg::kChildEdit, QStringLiteral("Waves"));
                Click(dialog, IDOK);
                // After No the dialog stays open and puts the focus back on the child name, which
                // is why the result is IDCANCEL.
                if (answer == IDNO) QCOMPARE(FocusedId(dialog, widget), uint{CExportAsWebGLDlg::kChildEdit});
            });
            QCOMPARE(result, INT_PTR{answer == IDYES ? IDOK : IDCANCEL});
            QCOMPARE(boxes.shown.size(), std::size_t{1});
            QVERIFY(boxes.shown[0].text.startsWith(QStringLiteral("The child output folder already exists.")));
            QCOMPARE(boxes.shown[0].type, UINT{MB_ICONQUESTION | MB_YESNO});
            // The folder already existed, so neither answer counts as having made it.
            QVERIFY(!dialog.m_bCreatedOutputFolder);
            QCOMPARE(StoredParent(), answer == IDYES ? std::optional(Folder(m_parent)) : std::nullopt);
        }
        // Yes only accepts the folder; the dialog itself leaves the earlier index.html unchanged.
        const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
        QCOMPARE(ReadFixtureFile(m_parent / "Waves" / "index.html"), earlier);
    }

    void browseOffersTheFolderPickerFromTheParentOrHome() {
        ScriptedFileDialogs pickers;
        // Only one answer is queued, so the second browse gets none and counts as cancelled.
        pickers.answers.push_back({m_parent / "chosen", 1});
        CExportAsWebGLDlg dialog;
        RunModal(dialog, [&](QDialog*) {
            Type(dialog, CExportAsWebGLDlg::kParentEdit, Folder(m_parent));
            Click(dialog, CExportAsWebGLDlg::kBrowseButton);
            QCOMPARE(Text(dialog, CExportAsWebGLDlg::kParentEdit), Folder(m_parent / "chosen"));
            Type(dialog, CExportAsWebGLDlg::kParentEdit, QStringLiteral("/no/such/folder"));
            Click(dialog, CExportAsWebGLDlg::kBrowseButton);  // cancelled: the text stays
            QCOMPARE(Text(dialog, CExportAsWebGLDlg::kParentEdit), QStringLiteral("/no/such/folder"));
        });
        QCOMPARE(pickers.requests.size(), std::size_t{2});
        for (const FileDialogRequest& request : pickers.requests) {
            QVERIFY(request.folder);
            QCOMPARE(request.title, QStringLiteral("Select Parent Output Folder"));
        }
        QCOMPARE(pickers.requests[0].initialFolder, m_parent);
        // When the typed parent does not exist, the picker starts at the home directory instead.
        QCOMPARE(pickers.requests[1].initialFolder, fs::path(QDir::homePath().toStdString()));
    }

    // The help file path is set in the machine store, and the viewer records the file and context
    // that were asked for.
    void theHelpButtonOpensTheExportTopic() {
        RecordingHelpViewer viewer;
        RegistryStore(m_env->MachineStore(), RegistryStore::Access::ReadWrite)
            .Set("Software\\Quillon\\Corvane Paint\\Settings", "Corvane_Paint_help_path",
                 QStringLiteral("/opt/help/corvane.chm"));
        CExportAsWebGLDlg dialog;
        RunModal(dialog, [&](QDialog*) { Click(dialog, IDHELP); });
        QCOMPARE(viewer.shown, QStringList({"/opt/help/corvane.chm 1010"}));
    }

    // Cancel with valid fields makes no folder and stores no parent.
    void cancelMakesAndStoresNothing() {
        ScriptedMessageBoxes boxes;
        CExportAsWebGLDlg dialog;
        const INT_PTR result = RunModal(dialog, [&](QDialog*) {
            Type(dialog, CExportAsWebGLDlg::kTitleEdit, QStringLiteral("Waves"));
            Type(dialog, CExportAsWebGLDlg::kParentEdit, Folder(m_parent));
            Type(dialog, CExportAsWebGLDlg::kChildEdit, QStringLiteral("Waves"));
            Click(dialog, IDCANCEL);
        });
        QCOMPARE(result, INT_PTR{IDCANCEL});
        QVERIFY(fs::is_empty(m_parent));
        QCOMPARE(StoredParent(), std::nullopt);
    }

    void theCommandExportsThePictureWithTheDocumentPalette_data() {
        // A named template file is removed to make writing the export fail.
        QTest::addColumn<QString>("damage");  // a reference file taken away, or nothing
        QTest::addColumn<bool>("exported");
        QTest::newRow("complete templates") << QString() << true;
        QTest::newRow("a script missing") << QStringLiteral("webgl-debug.js") << false;
    }
    void theCommandExportsThePictureWithTheDocumentPalette() {
        QFETCH(QString, damage);
        QFETCH(bool, exported);
        const fs::path reference = m_env->Root() / "webgl";
        // A full copy of the templates under the environment root, so removing a file changes no
        // shared folder.
        fs::copy(QUILLON_WEBGL_TEMPLATES, reference);
        if (!damage.isEmpty()) fs::remove(reference / damage.toStdString());
        // Points the program at the copy; appending "" gives the stored folder a trailing
        // separator.
        RegistryStore(m_env->MachineStore(), RegistryStore::Access::ReadWrite)
            .Set("Software\\Quillon\\Corvane Paint\\Settings", "corvane_pal_anim_ref_folder",
                 Folder(reference / ""));
        // Settings stored before the Program starts, so that it begins with a 200 by 120 image
        // that is not full screen.
        StoreDword(L"AlreadyRanOnceFlag", 1);
        StoreDword(L"bFileNewImageIsFullscreen", 0);
        StoreDword(L"FileNewImageWidth", 200);
        StoreDword(L"FileNewImageHeight", 120);
        Program program;
        // Stopping the timer keeps the palette still, so the exported colours can be compared with
        // the document's.
        program.StopPaletteTimer();
        CMainFrame* frame = program.Frame();
        // Sets the rotation direction that the command should preset in the dialog as index 1.
        frame->SendMessage(WM_COMMAND, ID_ROTATE_PALETTE_BACKWARD);
        LOGPALETTE shown = program.DocumentPalette();
        // Gives entry 7 its own colour, so its place in the exported palette can be found.
        shown.palPalEntry[7] = {1, 2, 3, PC_RESERVED};
        program.Document()->SetDocPalette(&shown);

        ScriptedMessageBoxes boxes;
        int direction = -1;
        // The zero-delay timer fires once the command's dialog loop is running, so it answers that
        // dialog.
        QTimer::singleShot(0, [&] { AnswerExportDialog(Folder(m_parent), QStringLiteral("Page"), &direction); });
        frame->SendMessage(WM_COMMAND, ID_EXPORT_WEBGL);
        QCOMPARE(direction, 1);  // rotating backward
        // The command puts the main help context back after the dialog closes.
        QCOMPARE(GetHelpContext(), kMainHelpContext);
        if (!exported) {
            QCOMPARE(boxes.shown.size(), std::size_t{1});
            QCOMPARE(boxes.shown[0].text, QStringLiteral("Export failed to write output files!"));
            // The folder made for the export goes with it.
            QVERIFY(fs::is_empty(m_parent));
            return;
        }
        QVERIFY(boxes.shown.empty());
        CDib8Bit strip;
        // A return of 0 means that palette.gif was loaded.
        QCOMPARE(strip.LoadImageFile(m_parent / "Page" / "palette.gif"), 0);
        LOGPALETTE colours{};
        strip.GetPalette(&colours);
        // The palette as shown (a tick queued before the timer stopped may have moved it once).
        const LOGPALETTE now = program.DocumentPalette();
        // Red and blue are compared for all 256 entries; green is not checked.
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(colours.palPalEntry[i].peRed, now.palPalEntry[i].peRed);
            QCOMPARE(colours.palPalEntry[i].peBlue, now.palPalEntry[i].peBlue);
        }
        // Entry 7's blue value of 3 may show up at index 6 if a tick queued before the timer
        // stopped moved the palette once.
        QVERIFY(colours.palPalEntry[6].peBlue == 3 || colours.palPalEntry[7].peBlue == 3);
        QVERIFY(fs::exists(m_parent / "Page" / "index.html"));
    }

    // Without a templates folder in the settings, the command reports an error and never opens the
    // dialog.
    void theCommandNeedsTheInstalledTemplatesBeforeItAsks() {
        StoreDword(L"AlreadyRanOnceFlag", 1);
        StoreDword(L"bFileNewImageIsFullscreen", 0);
        StoreDword(L"FileNewImageWidth", 200);
        StoreDword(L"FileNewImageHeight", 120);
        Program program;
        ScriptedMessageBoxes boxes;
        bool asked = false;
        // If a dialog does appear, it is noted and closed with Esc, so the test fails instead of
        // hanging.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                asked = true;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        program.Frame()->SendMessage(WM_COMMAND, ID_EXPORT_WEBGL);
        QVERIFY(!asked);
        QCOMPARE(boxes.shown.size(), std::size_t{1});
        QVERIFY(boxes.shown[0].text.startsWith(QStringLiteral("The HTML/WebGL export cannot run")));
        QVERIFY(fs::is_empty(m_parent));
    }

private:
    // Held in optionals so that init and cleanup can make and destroy them around each test.
    std::optional<TempEnvironment> m_env;
    std::optional<FixedScreen> m_screen;
    fs::path m_parent;
};

QTEST_MAIN(ExportAsWebGLDlgTest)
#include "ExportAsWebGLDlg_qtest.moc"
