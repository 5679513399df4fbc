/*
 * Qt Test cases that drive the mapper's frame window through LumimapProgram. They cover its
 * missing status bar and tools, its menu and accelerators, the palette commands (grey, inverse
 * grey, original and background colour), the stored view mode, which commands need a picture, full
 * screen, image properties, WebGL export, and a shared palette arriving while the timer rests. A
 * modal dialog is handled by a lambda queued with QTimer::singleShot(0) before the command is
 * sent; the lambda runs inside the dialog's own event loop while SendMessage waits for the dialog
 * to close. Settings are read and written under the mapper's registry key, and each case gets a
 * fresh temporary environment.
 */
#include "mapper/LumimapFrame.h"

#include "lib/system/RegistryHelpers.h"
#include "mapper/LumimapCommands.h"
#include "mapper/LumimapConstants.h"
#include "lib/palette/PaletteShare.h"
#include "paint/shell/FullScreenWnd.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/PaintToolAccess.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/ResourceLoader.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/RuntimeFolder.h"

#include "tests/mapper/LumimapProgram.h"
#include "tests/support/FixedScreen.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SpareToolBars.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/TickCounter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The mapper's settings key, used for every registry read and write below.
const wchar_t* const kKey = kLumimapConstants.settingsKey;

// Returns nullopt when the read fails, so an absent value can be told from a stored 0.
std::optional<DWORD> Setting(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kKey, name, &value) != 0) return std::nullopt;
    return value;
}

// A photograph of 40 x 30 pixels: a grey ramp from left to right.
std::filesystem::path WritePhoto(const std::filesystem::path& folder) {
    QImage picture(40, 30, QImage::Format_RGB888);
    for (int y = 0; y < 30; ++y) {
        // Grey x * 6 in each column: 0 at x = 0 up to 234 at x = 39.
        for (int x = 0; x < 40; ++x) picture.setPixel(x, y, qRgb(x * 6, x * 6, x * 6));
    }
    const std::filesystem::path path = folder / "photo.png";
    // The save's result is not checked here.
    picture.save(QString::fromStdString(path.string()), "PNG");
    return path;
}

// Only red, green and blue, held in a vector so QCOMPARE can print a mismatch.
std::vector<BYTE> Colour(const PALETTEENTRY& entry) { return {entry.peRed, entry.peGreen, entry.peBlue}; }

// Runs the command's update handler through OnCmdMsg and returns the enabled and check state it
// left.
CCmdUI Update(CWnd* frame, UINT id) {
    CCmdUI ui(id);
    frame->OnCmdMsg(id, &ui);
    return ui;
}

// Every index in row order, used only to compare the picture before and after the palette
// commands.
std::vector<BYTE> Pixels(const CDib8Bit& picture) {
    std::vector<BYTE> pixels;
    const CSize size = picture.GetSize();
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) pixels.push_back(*picture.GetPixelAddress(x, y));
    }
    return pixels;
}

}  // namespace

class LumimapFrameTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_env.emplace();
        RegWriteDword(HKEY_CURRENT_USER, kKey, L"MaximizedFlag", 0);
    }
    void cleanup() {
        std::filesystem::current_path(m_cwd);
        m_env.reset();
    }

    // Lumimap's frame has none of the paint program's status bar or tools.
    void itHasNoStatusBarAndNoTools() {
        LumimapProgram program;
        QVERIFY(program.started);
        // findChild searches the whole widget tree under the frame.
        QVERIFY(!program.Frame()->GetWidget()->findChild<QStatusBar*>());
        // The view finds no tools through the main window, so it leaves the picture alone.
        QVERIFY(!dynamic_cast<PaintToolAccess*>(program.Frame()));
        // The frame itself is the main window's ViewModeSource.
        QCOMPARE(ViewModeSource::MainWindow(), static_cast<ViewModeSource*>(program.Frame()));
    }

    void theToolBarsNoScreenChoosesExistToo() { VerifySpareToolBars(); }

    void theHelpMenuNamesLumimap() {
        const std::optional<MenuTemplate> menu = ResourceLoader::LoadMenu(128);
        QVERIFY(menu);
        QCOMPARE(menu->popups.back().text, QStringLiteral("&Help"));
        QCOMPARE(menu->popups.back().items.back().text, QStringLiteral("&About Lumimap..."));
    }

    // Without a picture the document's palette and the ribbon still become the grey ramp,
    // under the document's own background.
    void grayPaletteWithoutAPictureSetsTheRamp() {
        LumimapProgram program;
        CLumimapDoc* document = program.Document();
        QVERIFY(document && !document->m_pImage);
        LOGPALETTE palette = program.DocumentPalette();
        // Entries 0 and 100 are changed first, so the command's effect on each one shows.
        palette.palPalEntry[0] = {9, 8, 7, 0};
        palette.palPalEntry[100] = {1, 2, 3, 0};
        document->SetDocPalette(&palette);

        program.Frame()->SendMessage(WM_COMMAND, ID_GRAY_PALETTE);
        const LOGPALETTE shown = program.DocumentPalette();
        const LOGPALETTE ribbon = program.Frame()->m_wndRibbonBar.m_ribbon.GetLogPalette();
        // Entry 0 keeps (9, 8, 7) in both the document and the ribbon.
        QCOMPARE(Colour(shown.palPalEntry[0]), std::vector<BYTE>({9, 8, 7}));
        QCOMPARE(Colour(ribbon.palPalEntry[0]), std::vector<BYTE>({9, 8, 7}));
        for (int i = 1; i < 256; ++i) {
            const auto grey = static_cast<BYTE>(i);
            // Every other entry becomes its own grey, so entry 100 turns from (1, 2, 3) into (100,
            // 100, 100).
            QCOMPARE(Colour(shown.palPalEntry[i]), std::vector<BYTE>({grey, grey, grey}));
            QCOMPARE(Colour(ribbon.palPalEntry[i]), std::vector<BYTE>({grey, grey, grey}));
        }
        // Without a picture the palette change does not mark the document.
        QVERIFY(!document->IsModified());
    }

    // Background Color stores every colour chosen with OK; Inverse Gray turns the ramp round
    // under that colour; Original brings back the palette the picture was opened with, its
    // background too, and the picture itself is never touched.
    void originalPaletteUndoesTheGreyRampsAndTheBackgroundColour() {
        RegWriteDword(HKEY_CURRENT_USER, kKey, L"background_color", 0x00302010);
        LumimapProgram program({QString::fromStdString(WritePhoto(m_env->Root()).string())});
        CLumimapDoc* document = program.Document();
        QVERIFY(document && document->m_pImage);
        const LOGPALETTE opened = program.DocumentPalette();
        // 0x00302010 puts 0x10 in red, 0x20 in green and 0x30 in blue of entry 0.
        QCOMPARE(Colour(opened.palPalEntry[0]), std::vector<BYTE>({0x10, 0x20, 0x30}));
        // The indices are kept so the end of the test can show that no palette command touched
        // them.
        const std::vector<BYTE> pixels = Pixels(*document->m_pImage);
        // Cleared so IsModified below reflects only the background change.
        document->SetModifiedFlag(FALSE);

        // Stays -1 if the lambda never found a dialog.
        int checkBoxes = -1;
        // Queued before the command, so it runs once the dialog's modal loop is going.
        QTimer::singleShot(0, [&] {
            auto* widget = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(widget);
            checkBoxes = static_cast<int>(widget->findChildren<QCheckBox*>().size());
            const QList<QScrollBar*> bars = widget->findChildren<QScrollBar*>();
            QCOMPARE(bars.size(), 3);
            bars[0]->triggerAction(QAbstractSlider::SliderPageStepSub);  // red + 10
            QTest::keyClick(widget, Qt::Key_Return);
        });
        program.Frame()->SendMessage(WM_COMMAND, ID_BACKGROUND_COLOR);
        QCOMPARE(checkBoxes, 0);
        // Red went from 0x10 to 0x1A, so the stored value becomes 0x0030201A.
        QCOMPARE(Setting(L"background_color"), std::optional<DWORD>(0x0030201A));
        QCOMPARE(Colour(program.DocumentPalette().palPalEntry[0]), std::vector<BYTE>({0x1A, 0x20, 0x30}));
        QVERIFY(document->IsModified());
        document->SetModifiedFlag(FALSE);

        program.Frame()->SendMessage(WM_COMMAND, ID_INVERSE_GRAY_PALETTE);
        LOGPALETTE shown = program.DocumentPalette();
        QCOMPARE(Colour(shown.palPalEntry[0]), std::vector<BYTE>({0x1A, 0x20, 0x30}));
        // The inverse ramp puts white at 1 and (1, 1, 1) at 255, with entry 0 still the
        // background.
        QCOMPARE(Colour(shown.palPalEntry[1]), std::vector<BYTE>({255, 255, 255}));
        QCOMPARE(Colour(shown.palPalEntry[255]), std::vector<BYTE>({1, 1, 1}));

        program.Frame()->SendMessage(WM_COMMAND, ID_ORIGINAL_PALETTE);
        shown = program.DocumentPalette();
        const LOGPALETTE ribbon = program.Frame()->m_wndRibbonBar.m_ribbon.GetLogPalette();
        for (int i = 0; i < 256; ++i) {
            // Original brings back the palette as opened, so entry 0 returns to 0x10 red despite
            // the stored 0x1A.
            QCOMPARE(Colour(shown.palPalEntry[i]), Colour(opened.palPalEntry[i]));
            QCOMPARE(Colour(ribbon.palPalEntry[i]), Colour(opened.palPalEntry[i]));
        }
        QVERIFY(Pixels(*document->m_pImage) == pixels);
        QVERIFY(!document->IsModified());
        // The undo object holds exactly one entry after these palette commands.
        QCOMPARE(document->m_pUndo->GetCount(), 1);
    }

    // Only OK stores the colour; without a picture there is nothing to save afterwards.
    void backgroundColorStoresOnlyOnOkAndMarksOnlyAPicture_data() {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no picture, OK") << false << true;
        QTest::newRow("picture, Cancel") << true << false;
    }
    void backgroundColorStoresOnlyOnOkAndMarksOnlyAPicture() {
        QFETCH(bool, picture);
        QFETCH(bool, ok);
        // 0x05 means red 5, green 0, blue 0.
        RegWriteDword(HKEY_CURRENT_USER, kKey, L"background_color", 0x00000005);
        QStringList arguments;
        if (picture) arguments << QString::fromStdString(WritePhoto(m_env->Root()).string());
        LumimapProgram program(arguments);
        LOGPALETTE palette = program.DocumentPalette();
        // Entry 0 is set to match the stored colour, so both rows start from the same state.
        palette.palPalEntry[0] = {5, 0, 0, 0};
        program.Document()->SetDocPalette(&palette);
        program.Document()->SetModifiedFlag(FALSE);
        QTimer::singleShot(0, [&] {
            auto* widget = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(widget);
            // The second bar is green: 10 in the second byte turns 0x05 into 0x0A05 when OK is
            // pressed.
            widget->findChildren<QScrollBar*>()[1]->triggerAction(QAbstractSlider::SliderPageStepSub);  // green + 10
            QTest::keyClick(widget, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        program.Frame()->SendMessage(WM_COMMAND, ID_BACKGROUND_COLOR);
        QCOMPARE(Setting(L"background_color"), std::optional<DWORD>(ok ? 0x00000A05 : 0x00000005));
        QCOMPARE(program.DocumentPalette().palPalEntry[0].peGreen, BYTE(ok ? 10 : 0));
        // Neither row is marked: with no picture there is nothing to save, and Cancel changes
        // nothing.
        QVERIFY(!program.Document()->IsModified());
    }

    // The three view modes: checked by the mode, which the frame keeps across its lives; a
    // stored value outside them checks none.
    void theViewModeIsCheckedAndKept_data() {
        QTest::addColumn<std::optional<DWORD>>("stored");
        QTest::addColumn<int>("checked");
        QTest::newRow("none stored: fit to width") << std::optional<DWORD>() << 1;
        QTest::newRow("100%") << std::optional<DWORD>(0) << 0;
        QTest::newRow("fit to width") << std::optional<DWORD>(1) << 1;
        QTest::newRow("fit to height") << std::optional<DWORD>(2) << 2;
        // A stored 7 is not one of the three modes, so no command is checked.
        QTest::newRow("stray value") << std::optional<DWORD>(7) << -1;
    }
    void theViewModeIsCheckedAndKept() {
        QFETCH(std::optional<DWORD>, stored);
        QFETCH(int, checked);
        // Rows without a value leave ViewMode unstored.
        if (stored) RegWriteDword(HKEY_CURRENT_USER, kKey, L"ViewMode", *stored);
        const UINT commands[] = {ID_ZOOM_100, ID_FIT_TO_WIDTH, ID_FIT_TO_HEIGHT};
        {
            LumimapProgram program;
            for (int mode = 0; mode < 3; ++mode) {
                const CCmdUI ui = Update(program.Frame(), commands[mode]);
                QVERIFY(ui.IsEnabled());
                QCOMPARE(ui.GetCheck(), mode == checked ? 1 : 0);
            }
            // The stored mode is reported as it is, even 7; with nothing stored it is 1.
            QCOMPARE(program.Frame()->GetViewMode(), stored ? static_cast<int>(*stored) : 1);
            program.Frame()->SendMessage(WM_COMMAND, ID_FIT_TO_HEIGHT);
            QCOMPARE(Update(program.Frame(), ID_FIT_TO_HEIGHT).GetCheck(), 1);
            QCOMPARE(Update(program.Frame(), ID_FIT_TO_WIDTH).GetCheck(), 0);
        }
        // Fit to height, chosen before the first program ended, is stored as 2 and read back by
        // the next one.
        QCOMPARE(Setting(L"ViewMode"), std::optional<DWORD>(2));
        LumimapProgram again;
        QCOMPARE(again.Frame()->GetViewMode(), 2);
        QCOMPARE(Update(again.Frame(), ID_FIT_TO_HEIGHT).GetCheck(), 1);
    }

    // Commands that work on the picture are enabled with one only.
    void pictureCommandsWaitForAPicture() {
        const UINT commands[] = {ID_FULL_SCREEN, ID_EXPORT_WEBGL, ID_IMAGE_PROPERTIES, ID_MAPPING_FILTER, ID_EDIT_COPY};
        {
            LumimapProgram program;
            for (const UINT id : commands) QVERIFY2(!Update(program.Frame(), id).IsEnabled(), qPrintable(QString::number(id)));
            // The palette commands stay enabled without a picture.
            for (const UINT id : {ID_GRAY_PALETTE, ID_INVERSE_GRAY_PALETTE, ID_ORIGINAL_PALETTE}) {
                QVERIFY(Update(program.Frame(), id).IsEnabled());
            }
        }
        LumimapProgram program({QString::fromStdString(WritePhoto(m_env->Root()).string())});
        // Opening a picture enables every picture command.
        for (const UINT id : commands) QVERIFY2(Update(program.Frame(), id).IsEnabled(), qPrintable(QString::number(id)));
    }

    // F11 opens full screen only with a picture; a second F11 closes it.
    void fullScreenNeedsAPictureAndTogglesWithF11() {
        const std::optional<std::vector<AcceleratorTemplate>> keys = ResourceLoader::LoadAccelerators(128);
        QVERIFY(keys);
        // The accelerator table binds F11 to ID_FULL_SCREEN.
        QVERIFY(std::any_of(keys->begin(), keys->end(), [](const AcceleratorTemplate& entry) {
            return entry.key == QStringLiteral("F11") && entry.id == ID_FULL_SCREEN;
        }));
        {
            LumimapProgram program;
            program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
            // Without a picture the command opens nothing.
            QVERIFY(!CFullScreenWnd::GetOpen());
        }
        LumimapProgram program({QString::fromStdString(WritePhoto(m_env->Root()).string())});
        program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        QVERIFY(CFullScreenWnd::GetOpen());
        program.Frame()->SendMessage(WM_COMMAND, ID_FULL_SCREEN);
        // QTRY waits, as the window closes only after further event processing.
        QTRY_VERIFY(!CFullScreenWnd::GetOpen());
    }

    // The read-only image properties: the picture's size, nothing without one.
    void imagePropertiesShowTheSizeToReadOnly_data() {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QStringList>("edits");
        QTest::newRow("picture") << true << QStringList({"40", "30"});
        QTest::newRow("none") << false << QStringList({"", ""});
    }
    void imagePropertiesShowTheSizeToReadOnly() {
        QFETCH(bool, picture);
        QFETCH(QStringList, edits);
        // A FixedScreen local to this case.
        FixedScreen screen;
        QStringList arguments;
        if (picture) arguments << QString::fromStdString(WritePhoto(m_env->Root()).string());
        LumimapProgram program(arguments);
        QString caption;
        QStringList texts;
        // Starts true and is ANDed with each edit's read-only state.
        bool readOnly = true;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no dialog the caption stays empty and the comparison below fails.
            if (!modal) return;
            caption = modal->windowTitle();
            for (QLineEdit* edit : modal->findChildren<QLineEdit*>()) {
                texts << edit->text();
                readOnly = readOnly && edit->isReadOnly();
            }
            QTest::keyClick(modal, Qt::Key_Return);
        });
        program.Frame()->SendMessage(WM_COMMAND, ID_IMAGE_PROPERTIES);
        QCOMPARE(caption, QStringLiteral("Image Properties"));
        QCOMPARE(texts, edits);
        QVERIFY(readOnly);
    }

    // The installation keeps the page templates under Corvane Paint's key, and Lumimap's
    // export finds them there.
    void exportAsWebGLWritesThePageFromTheInstalledTemplates() {
        const std::filesystem::path templates = m_env->Root() / "webgl";
        // The templates are copied into the environment, and the folder path is stored with a
        // trailing separator under the paint program's settings key in the machine store.
        std::filesystem::copy(QUILLON_WEBGL_TEMPLATES, templates);
        RegistryStore(m_env->MachineStore(), RegistryStore::Access::ReadWrite)
            .Set(QStringLiteral("Software\\Quillon\\Corvane Paint\\Settings"),
                 QStringLiteral("corvane_pal_anim_ref_folder"), QString::fromStdString((templates / "").string()));
        const std::filesystem::path parent = m_env->Root() / "pages";
        std::filesystem::create_directory(parent);
        LumimapProgram program({QString::fromStdString(WritePhoto(m_env->Root()).string())});

        ScriptedMessageBoxes boxes;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            // Title, caption, period, parent, child, preview.
            const QList<QLineEdit*> edits = modal->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
            // Any other layout types nothing and does not close the dialog.
            if (edits.size() != 6) return;
            edits[0]->setText(QStringLiteral("Photo"));
            edits[3]->setText(QString::fromStdString(parent.string()));
            edits[4]->setText(QStringLiteral("Page"));
            QTest::keyClick(modal, Qt::Key_Return);
        });
        program.Frame()->SendMessage(WM_COMMAND, ID_EXPORT_WEBGL);
        // No message box means the export reported no error.
        QVERIFY(boxes.shown.empty());
        // The page is written to a child folder named Page under the parent folder typed in.
        QVERIFY(std::filesystem::exists(parent / "Page" / "index.html"));
        QVERIFY(std::filesystem::exists(parent / "Page" / "palette.gif"));
    }

    // Halted, the timer rests, and another program's palette still arrives: through the
    // watch, which follows the runtime folder when it was removed and Lumimap made it again.
    void atRestAnotherProgramsPaletteArrivesAlsoAfterTheRuntimeFolderWasRemoved() {
        CPaletteShare other;
        // Another program joins the same channel before the mapper starts.
        QCOMPARE(other.Connect(kPaletteShareChannel, 0), 0);
        LumimapProgram program;
        CLumimapFrame* frame = program.Frame();
        // Import Palette also starts the palette holder, which this installation lacks: told.
        ScriptedMessageBoxes boxes;
        // Import on, with the missing holder reported to the scripted boxes.
        frame->SendMessage(WM_COMMAND, ID_IMPORT_PALETTE);
        // Restarting at the default period returns 0.
        QCOMPARE(frame->RestartPaletteTimer(kDefaultFramePeriodMs), 0);
        // Counts the frame widget's ticks.
        TickCounter counter(frame->GetWidget());
        const std::filesystem::path folder = GetRuntimeFolderPath();
        // Two rounds: the second runs after the runtime folder is removed, and its red differs so
        // it cannot pass on the first round's value.
        for (const BYTE red : {BYTE{3}, BYTE{5}}) {
            if (red == 5) {
                std::filesystem::remove_all(folder);
                // Waits until the share's mapping file exists again in the recreated folder.
                QTRY_VERIFY(std::filesystem::exists(folder / PaletteShareMappingName(kPaletteShareChannel)));
            }
            // The timer is checked to rest over one frame period before each write.
            QVERIFY(counter.Rests(static_cast<int>(frame->m_nFramePeriodMs)));
            LOGPALETTE exported{kPaletteVersion, 256, {}};
            // Only entry 9 carries colour; its red tells the rounds apart.
            exported.palPalEntry[9] = {red, 20, 30, 0};
            DWORD written = 0;
            QVERIFY(other.WritePalette(&exported, &written, 0, 256));
            // Waits until the document has seen this write's change count, then reads the red that
            // arrived.
            QTRY_COMPARE(program.Document()->m_nSeenChangeCount, written);
            QCOMPARE(program.DocumentPalette().palPalEntry[9].peRed, red);
        }
    }

private:
    // Captured when the test object is built, before any case moves the directory.
    std::filesystem::path m_cwd = std::filesystem::current_path();
    std::optional<TempEnvironment> m_env;
};

QTEST_MAIN(LumimapFrameTest)
#include "LumimapFrame_qtest.moc"
