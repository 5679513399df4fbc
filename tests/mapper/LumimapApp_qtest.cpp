/*
 * Qt Test cases that start the whole mapper program through LumimapProgram, inside a fresh
 * temporary environment, and check what a user meets. They cover a photograph opened from the
 * command line and renamed to a GIF path, how the first Save treats a GIF that already sits beside
 * it, what the Open dialog is given, opening a picture halting rotation and import, which
 * resources load, and a shared palette taken at a timer tick. init builds the environment before
 * each slot, and cleanup restores the working directory before tearing it down. Message boxes and
 * file dialogs go to scripted objects that record each request and hand out queued answers.
 */
#include "mapper/LumimapApp.h"

#include "lib/image/Dib8Bit.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/palette/PaletteShare.h"
#include "lib/palette/RotationTimerBlock.h"
#include "lib/system/RegistryHelpers.h"
#include "mapper/LumimapConstants.h"
#include "mapper/LumimapDoc.h"
#include "paint/shell/PaintMessages.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/ResourceLoader.h"
#include "platform/mfc/View.h"

#include "tests/mapper/LumimapProgram.h"
#include "tests/support/FixedScreen.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QImage>
#include <QTest>

#include <optional>

namespace {

// Left half black, right half white.
void WriteHalves(const std::filesystem::path& path, const char* format) {
    // 40 x 30 pixels split at x = 20: columns 0 to 19 are black and 20 to 39 white, so a quarter
    // and three quarters of the width land in different halves.
    QImage picture(40, 30, QImage::Format_RGB888);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) picture.setPixel(x, y, x < 20 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    // On failure QVERIFY returns only from this helper; QTest records the failure, and the calling
    // test goes on.
    QVERIFY(picture.save(QString::fromStdString(path.string()), format));
}

}  // namespace

class LumimapAppTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot, so each case starts in its own temporary environment.
    void init() {
        m_env.emplace();
        // Every case starts from the same stored MaximizedFlag of 0.
        RegWriteDword(HKEY_CURRENT_USER, kLumimapConstants.settingsKey, L"MaximizedFlag", 0);
    }
    // Opening and saving move the current directory: it comes back before the folders go.
    void cleanup() {
        std::filesystem::current_path(m_cwd);
        // Destroying the environment only after the directory has moved back out of it.
        m_env.reset();
    }

    // A JPEG given on the command line is opened, converted and shown at startup.
    void startsWithThePictureShownAndNamedAsItsGif() {
        const std::filesystem::path photo = m_env->Root() / "pic.JPG";
        WriteHalves(photo, "jpeg");
        LumimapProgram program({QString::fromStdString(photo.string())});
        QVERIFY(program.started);
        CLumimapDoc* document = program.Document();
        QVERIFY(document && document->m_pImage);
        // The title and path keep the stem and folder and swap the extension for .gif, even when
        // the original extension is in capitals.
        QCOMPARE(document->GetTitle(), QStringLiteral("pic.gif"));
        QCOMPARE(document->GetPathName(), m_env->Root() / "pic.gif");
        // Nothing has been written under the new name yet, so the document starts modified.
        QVERIFY(document->IsModified());
        // The file opened is on the list; the GIF only once it is written.
        QCOMPARE(program.Recent(0), photo);
        // A count of 1 shows the GIF path has not been added.
        QCOMPARE(program.app.GetRecentFileList()->GetCount(), 1);
        QVERIFY(document->m_pShare);

        // The picture fitted to the view's width, through the grey palette.
        const QImage shown = program.Frame()->GetActiveView()->GetWidget()->grab().toImage();
        // The thresholds leave room for small shifts in grey. The sample points fall in the black
        // half and the white half of the fitted picture.
        QVERIFY(qGray(shown.pixel(shown.width() / 4, 5)) < 8);
        QVERIFY(qGray(shown.pixel(shown.width() * 3 / 4, 5)) > 247);
    }

    // pic.gif beside pic.JPG is another picture: the first Save asks for a name instead of
    // writing over it; without such a file Save writes the GIF and lists it.
    void theFirstSaveOfARenamedPictureSparesAnExistingGif() {
        const std::filesystem::path photo = m_env->Root() / "pic.JPG";
        const std::filesystem::path gif = m_env->Root() / "pic.gif";
        WriteHalves(photo, "jpeg");
        // A 22-byte text file, not a picture, whose bytes must survive both save attempts below.
        WriteFixtureFile(gif, "someone else's picture");
        ScriptedMessageBoxes boxes;
        ScriptedFileDialogs dialogs;
        {
            // The inner scope destroys this first program before the second one starts on the same
            // files.
            LumimapProgram program({QString::fromStdString(photo.string())});
            QVERIFY(program.started);
            program.Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
            // Exactly one dialog is asked for, and it is a save dialog with the overwrite prompt
            // set, instead of a direct write over pic.gif.
            QCOMPARE(dialogs.requests.size(), std::size_t{1});
            QVERIFY(!dialogs.requests.front().open);
            QVERIFY(dialogs.requests.front().flags & OFN_OVERWRITEPROMPT);
            QCOMPARE(ReadFixtureFile(gif), Bytes({'s', 'o', 'm', 'e', 'o', 'n', 'e', ' ', 'e', 'l', 's', 'e', '\'', 's',
                                                  ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
            QVERIFY(program.Document()->IsModified());
            // Closing offers the save once more, and again does not write over the file.
            boxes.answers.push_back(IDYES);
            // The yes answer leads to a second save dialog, which has no queued answer.
            // SaveModified reports false, and the file keeps its 22 bytes.
            QVERIFY(!program.Document()->SaveModified());
            QCOMPARE(dialogs.requests.size(), std::size_t{2});
            QCOMPARE(ReadFixtureFile(gif).size(), std::size_t{22});
            // Clearing the flag leaves nothing to offer for saving when the program is destroyed
            // at the end of the scope.
            program.Document()->SetModifiedFlag(FALSE);
        }

        // Without pic.gif the second program's Save has no file to spare.
        std::filesystem::remove(gif);
        LumimapProgram program({QString::fromStdString(photo.string())});
        // The yes answer is queued for any message box this Save shows.
        boxes.answers.push_back(IDYES);
        program.Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        // The count stays at 2: this Save opened no dialog and wrote the file directly.
        QCOMPARE(dialogs.requests.size(), std::size_t{2});
        const Bytes written = ReadFixtureFile(gif);
        // A written GIF starts with the bytes G, I, F.
        QVERIFY(written.size() > 6 && written[0] == 'G' && written[1] == 'I' && written[2] == 'F');
        QVERIFY(!program.Document()->IsModified());
        // The recent list is newest first: the written GIF, then the photograph it came from.
        QCOMPARE(program.Recent(0), gif);
        QCOMPARE(program.Recent(1), photo);
    }

    void theOpenDialogOffersEveryFileAndRenamesOnlyOtherKinds() {
        const std::filesystem::path gif = m_env->Root() / "x.GIF";
        const std::filesystem::path png = m_env->Root() / "y.png";
        WriteHalves(png, "png");
        const LOGPALETTE grey = GreyRampPalette();
        CDib8Bit palettePicture;
        // CreateDib and SaveImageFile return 0 on success.
        QCOMPARE(palettePicture.CreateDib(8, 8, 5906, 5906, &grey), 0);
        QCOMPARE(palettePicture.SaveImageFile(gif, 2), 0);
        ScriptedMessageBoxes boxes;
        ScriptedFileDialogs dialogs;
        // Started without a file, the document has no picture until one is opened.
        LumimapProgram program;
        QVERIFY(program.started);
        QVERIFY(!program.Document()->m_pImage);
        // The queued answer is the chosen path together with a filter index.
        dialogs.answers.push_back({gif, 2});
        program.Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        QCOMPARE(dialogs.requests.size(), std::size_t{1});
        // The request records the filter index and the empty default extension the Open dialog was
        // given.
        QCOMPARE(dialogs.requests.front().filterIndex, 2);
        QVERIFY(dialogs.requests.front().defaultExt.isEmpty());
        QCOMPARE(program.Document()->GetPathName(), gif);
        // A GIF keeps its own name, capital extension included.
        QCOMPARE(program.Document()->GetTitle(), QStringLiteral("x.GIF"));

        dialogs.answers.push_back({png, 2});
        program.Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        // A file of another kind is renamed to a .gif beside it.
        QCOMPARE(program.Document()->GetPathName(), m_env->Root() / "y.gif");
    }

    // Opening a picture halts the rotation and ends the import, whatever they were before.
    void openingAPictureHaltsRotationAndEndsImport_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<uint>("rotation");  // the command that set it going; 0: none
        QTest::addColumn<bool>("importing");
        QTest::newRow("a GIF, rotating forward and importing") << "x.gif" << uint{ID_ROTATE_PALETTE_FORWARD} << true;
        QTest::newRow("a photograph, rotating backward and importing")
            << "y.png" << uint{ID_ROTATE_PALETTE_BACKWARD} << true;
        QTest::newRow("a photograph, rotating only") << "y.png" << uint{ID_ROTATE_PALETTE_FORWARD} << false;
        // A rotation of 0 sends no rotation command, so this row only imports.
        QTest::newRow("a GIF, importing only") << "x.gif" << 0u << true;
    }
    void openingAPictureHaltsRotationAndEndsImport() {
        QFETCH(QString, file);
        QFETCH(uint, rotation);
        QFETCH(bool, importing);
        // Both files are written for every row, so the file column only chooses which one is
        // opened.
        WriteHalves(m_env->Root() / "y.png", "png");
        const LOGPALETTE grey = GreyRampPalette();
        CDib8Bit palettePicture;
        QCOMPARE(palettePicture.CreateDib(8, 8, 5906, 5906, &grey), 0);
        QCOMPARE(palettePicture.SaveImageFile(m_env->Root() / "x.gif", 2), 0);
        ScriptedMessageBoxes boxes;
        ScriptedFileDialogs dialogs;
        LumimapProgram program;
        QVERIFY(program.started);
        CLumimapFrame* frame = program.Frame();
        if (rotation != 0) frame->SendMessage(WM_COMMAND, rotation);
        if (importing) frame->SendMessage(WM_COMMAND, ID_IMPORT_PALETTE);
        // A nonzero step means rotating; the commands above must have set both states as the row
        // asks.
        QCOMPARE(frame->m_nRotationStep != 0, rotation != 0);
        QCOMPARE(frame->m_bImportPalette, importing);

        // Import asks for the palette holder, which this installation lacks: that is told now.
        const std::size_t told = boxes.shown.size();
        dialogs.answers.push_back({m_env->Root() / file.toStdString(), 2});
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        QVERIFY(program.Document()->m_pImage);
        // The title is the file's first letter plus .gif: x.gif stays x.gif, and y.png becomes
        // y.gif.
        QCOMPARE(program.Document()->GetTitle(), QStringLiteral("%1.gif").arg(file.left(1)));
        QCOMPARE(frame->m_nRotationStep, 0);
        QVERIFY(!frame->m_bImportPalette);
        // No box was added by the open itself, so ending the import shows nothing new.
        QCOMPARE(boxes.shown.size(), told);
    }

    // Lumimap's own About box and menu, without tools; the shell's dialogs from the shell's table.
    void itsResourcesAreItsOwnAndTheShellsDialogsComeWithTheShell() {
        QCOMPARE(ResourceLoader::LoadDialog(100)->caption, QStringLiteral("About Lumimap"));
        QCOMPARE(ResourceLoader::LoadDialog(136)->caption, QStringLiteral("Background Color"));
        const std::optional<MenuTemplate> menu = ResourceLoader::LoadMenu(128);
        QVERIFY(menu);
        QStringList popups;
        for (const MenuPopupTemplate& popup : menu->popups) popups << popup.text;
        // The menu has exactly these five popups, in this order.
        QCOMPARE(popups, QStringList({"&File", "&Edit", "&View", "&Palette", "&Help"}));
        QCOMPARE(ResourceLoader::LoadString(57344), QStringLiteral("Lumimap"));
    }

    // Started with a file, Lumimap is still on the exchange: with Import Palette on it takes
    // what another program shares, its own background entry kept.
    void startedWithAFileItTakesTheSharedPalette() {
        const std::filesystem::path photo = m_env->Root() / "photo.png";
        WriteHalves(photo, "png");
        // Red sits in the low byte, so 0xC8 makes background entry 0 red 200 with green 0.
        RegWriteDword(HKEY_CURRENT_USER, kLumimapConstants.settingsKey, L"background_color", 0x000000C8);
        LumimapProgram program({QString::fromStdString(photo.string())});
        QVERIFY(program.started);
        CLumimapFrame* frame = program.Frame();
        // After a start with a file, import is off and rotation is halted.
        QVERIFY(!frame->m_bImportPalette);
        QCOMPARE(frame->m_nRotationStep, 0);
        // Set directly rather than through ID_IMPORT_PALETTE.
        frame->m_bImportPalette = true;

        CPaletteShare other;
        // Another connection on channel 1; Connect returns 0 on success.
        QCOMPARE(other.Connect(1, 0), 0);
        LOGPALETTE shared{kPaletteVersion, 256, {}};
        // Shared entry i is (i, 7, 255 - i), so entry 0 would be (0, 7, 255) if the background
        // were not kept.
        for (int i = 0; i < 256; ++i) shared.palPalEntry[i] = {static_cast<BYTE>(i), 7, static_cast<BYTE>(255 - i), 0};
        DWORD counter = 0;
        // Writes all 256 entries from index 0; counter receives the change count of the write.
        QVERIFY(other.WritePalette(&shared, &counter, 0, 256));
        RotationTimerBlock block;
        block.busy = 1;
        // The tick message carries a pointer to the timer block in its LPARAM.
        frame->SendMessage(WM_PALETTE_TICK, 0, reinterpret_cast<LPARAM>(&block));

        LOGPALETTE palette{};
        program.Document()->GetDocPalette(&palette);
        // Entry 0 still holds the stored background (200, 0, ...) instead of the shared (0, 7,
        // 255).
        QCOMPARE(palette.palPalEntry[0].peRed, BYTE{200});
        QCOMPARE(palette.palPalEntry[0].peGreen, BYTE{0});
        for (int i = 1; i < 256; ++i) {
            // Entries 1 to 255 took the shared red and blue.
            QCOMPARE(palette.palPalEntry[i].peRed, BYTE(i));
            QCOMPARE(palette.palPalEntry[i].peBlue, BYTE(255 - i));
        }
    }

private:
    // Captured when the test object is built, before any case moves the directory.
    std::filesystem::path m_cwd = std::filesystem::current_path();
    // Held in an optional so that init and cleanup can build and destroy a fresh environment
    // around each case.
    std::optional<TempEnvironment> m_env;
    // A FixedScreen held for the whole life of the test object, and so across every case.
    FixedScreen m_screen;
};

QTEST_MAIN(LumimapAppTest)
#include "LumimapApp_qtest.moc"
