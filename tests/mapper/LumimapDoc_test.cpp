/*
 * Google Test cases for CLumimapDoc, used on its own without a frame. They cover colour pictures
 * opened as grey indices under the background, palette GIFs opened as they are, a failed open
 * keeping the earlier picture, saving chosen by extension, and a new document taking the shared
 * palette. The fixture switches the shell constants to the mapper's in its constructor and back to
 * the paint shell's in its destructor. It also restores the working directory and gives each test
 * its own temporary environment and scripted message boxes.
 */
#include "mapper/LumimapDoc.h"

#include "lib/image/Dib24Bit.h"
#include "lib/image/ImageHelpers.h"
#include "lib/palette/PaletteShare.h"
#include "lib/system/RegistryHelpers.h"
#include "mapper/LumimapConstants.h"
#include "platform/mfc/CommandIds.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Compares red, green and blue only, so entries that differ only in peFlags, such as PC_RESERVED,
// still count as the same colour.
bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Entry i: a colour of its own, entry 0 black.
LOGPALETTE Colours(int count) {
    // Entries from count up stay zero from the empty initializer.
    LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(count), {}};
    // Starting at 1 leaves entry 0 black.
    for (int i = 1; i < count; ++i) {
        // i * 7 wraps as a BYTE once it passes 255: i = 40 gives 280, stored as 24.
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    }
    return palette;
}

// Four flat quarters: black, (30, 60, 90), (200, 100, 0) and white; flat so that a JPEG keeps them.
QImage Quarters() {
    QImage picture(64, 48, QImage::Format_RGB888);
    const QRgb colours[4] = {qRgb(0, 0, 0), qRgb(30, 60, 90), qRgb(200, 100, 0), qRgb(255, 255, 255)};
    for (int y = 0; y < picture.height(); ++y) {
        // The quarter index is (y / 24) * 2 + x / 32: (40, 5) gives 1, which is (30, 60, 90), and
        // (5, 30) gives 2, which is (200, 100, 0).
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, colours[(y / 24) * 2 + x / 32]);
    }
    return picture;
}

class LumimapDocument : public testing::Test {
protected:
    // Set before any document in a test is built, so documents read the mapper's constants.
    LumimapDocument() { SetShellConstants(kLumimapConstants); }
    // Opening and saving move the current directory: it comes back before the folders go.
    ~LumimapDocument() override {
        std::filesystem::current_path(cwd);
        // Puts back the paint shell's constants so later tests in the same binary see them.
        SetShellConstants(kCorvanePaintConstants);
    }

    std::filesystem::path PathOf(const char* name) const { return env.Root() / name; }

    void WriteIndexedGif(const std::filesystem::path& path, int colours) {
        const LOGPALETTE palette = Colours(colours);
        CDib8Bit image;
        ASSERT_EQ(image.CreateDib(20, 10, 3780, 3780, &palette), 0);
        for (int y = 0; y < 10; ++y) {
            // Pixel (x, y) holds (x + 3 * y) % colours: with 16 colours, (19, 9) gives 46 % 16 =
            // 14, so every index in range is used.
            for (int x = 0; x < 20; ++x) *image.GetPixelAddress(x, y) = static_cast<BYTE>((x + 3 * y) % colours);
        }
        ASSERT_EQ(image.SaveImageFile(path, 2), 0);
    }

    // The index the quarter holding the top-left pixel (x, y) got.
    static BYTE IndexAt(const CDib8Bit& image, int x, int y) {
        // DIB rows run bottom-up, so the row is flipped: in a 48-row picture, y = 5 reads row 42.
        return *image.GetPixelAddress(x, image.GetSize().cy - 1 - y);
    }

    // Captured when the fixture is built, before any open moves the directory.
    std::filesystem::path cwd = std::filesystem::current_path();
    TempEnvironment env;
    ScriptedMessageBoxes boxes;
};

TEST_F(LumimapDocument, ColourPicturesOpenAsGreyIndicesUnderTheBackground) {
    // Red in the low byte: entry 0 becomes (255, 0, 0).
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kLumimapConstants.settingsKey, L"background_color", 0xFF), 0);
    ASSERT_TRUE(Quarters().save(QString::fromStdString(PathOf("photo.jpg").string()), "jpeg", 95));
    ASSERT_TRUE(Quarters().save(QString::fromStdString(PathOf("photo.png").string()), "png"));

    // The JPEG's flat areas may move by a level or two; the PNG's are exact.
    for (const auto& [name, tolerance] : {std::pair{"photo.jpg", 3}, std::pair{"photo.png", 0}}) {
        SCOPED_TRACE(name);
        CLumimapDoc document;
        // Opening converts the colour picture to 8-bit indices under a 256-entry palette.
        ASSERT_TRUE(document.OnOpenDocument(PathOf(name)));
        ASSERT_TRUE(document.m_pImage);
        const CDib8Bit& image = *document.m_pImage;
        EXPECT_EQ(image.GetSize(), CSize(64, 48));
        EXPECT_EQ(image.GetXPelsPerMeter(), 5906);
        // Black is raised to 1: index 0 belongs to the background.
        EXPECT_EQ(IndexAt(image, 5, 5), 1);
        EXPECT_NEAR(IndexAt(image, 40, 5), 60, tolerance);
        EXPECT_NEAR(IndexAt(image, 5, 30), 100, tolerance);
        // White maps to the top index.
        EXPECT_EQ(IndexAt(image, 40, 30), 255);
        // The converted picture differs from its file, so the document starts modified.
        EXPECT_TRUE(document.IsModified());

        LOGPALETTE palette{};
        ASSERT_TRUE(document.GetDocPalette(&palette));
        EXPECT_EQ(palette.palNumEntries, 256);
        EXPECT_TRUE(SameColour(palette.palPalEntry[0], {255, 0, 0, 0}));
        for (int i = 1; i < 256; ++i) {
            const auto grey = static_cast<BYTE>(i);
            ASSERT_TRUE(SameColour(palette.palPalEntry[i], {grey, grey, grey, 0})) << i;
        }
        // Only entry 7 is checked for the PC_RESERVED flag.
        EXPECT_EQ(palette.palPalEntry[7].peFlags, PC_RESERVED);
        // OriginalPalette holds the palette as opened, including the background entry.
        EXPECT_TRUE(SameColour(document.OriginalPalette.palPalEntry[0], palette.palPalEntry[0]));
        EXPECT_TRUE(SameColour(document.OriginalPalette.palPalEntry[200], palette.palPalEntry[200]));
        // A picture opened first joins the exchange as well.
        EXPECT_TRUE(document.m_pShare);
        // An undo object exists once a picture is open.
        EXPECT_TRUE(document.m_pUndo);
    }
}

TEST_F(LumimapDocument, PalettePicturesOpenAsTheyAre) {
    WriteIndexedGif(PathOf("full.gif"), 256);
    WriteIndexedGif(PathOf("small.gif"), 16);
    CDib8Bit written;
    ASSERT_EQ(written.LoadImageFile(PathOf("full.gif")), 0);

    CLumimapDoc document;
    ASSERT_TRUE(document.OnOpenDocument(PathOf("full.gif")));
    // PixelsEqual returns 1 when both pictures hold the same indices.
    EXPECT_EQ(PixelsEqual(document.m_pImage.get(), &written), 1);
    // A 256-entry palette picture is held exactly as its file, so nothing is modified.
    EXPECT_FALSE(document.IsModified());
    LOGPALETTE palette{};
    document.GetDocPalette(&palette);
    EXPECT_TRUE(SameColour(palette.palPalEntry[0], {0, 0, 0, 0}));
    EXPECT_TRUE(SameColour(palette.palPalEntry[9], Colours(256).palPalEntry[9]));
    EXPECT_TRUE(SameColour(document.OriginalPalette.palPalEntry[9], Colours(256).palPalEntry[9]));

    // Fewer entries: padded to 256, so the picture differs from its file.
    ASSERT_TRUE(document.OnOpenDocument(PathOf("small.gif")));
    document.GetDocPalette(&palette);
    // A 16-colour palette is padded to 256 entries; entry 15 keeps the file's colour.
    EXPECT_EQ(palette.palNumEntries, 256);
    EXPECT_TRUE(SameColour(palette.palPalEntry[15], Colours(16).palPalEntry[15]));
    EXPECT_TRUE(document.IsModified());
}

TEST_F(LumimapDocument, AFailedOpenKeepsThePictureThatWasThere) {
    ASSERT_TRUE(Quarters().save(QString::fromStdString(PathOf("photo.png").string()), "png"));
    WriteFixtureFile(PathOf("broken.jpg"), "not a picture at all");
    CLumimapDoc document;
    ASSERT_TRUE(document.OnOpenDocument(PathOf("photo.png")));
    // Kept to check that the very same picture object survives the failed opens.
    const CDib8Bit* before = document.m_pImage.get();
    const LOGPALETTE original = document.OriginalPalette;

    // Unreadable contents and a missing file both fail.
    for (const char* name : {"broken.jpg", "missing.png"}) {
        EXPECT_FALSE(document.OnOpenDocument(PathOf(name)));
        ASSERT_FALSE(boxes.shown.empty());
        // The sentence, and below it why the file was refused.
        EXPECT_TRUE(boxes.shown.back().text.startsWith(QStringLiteral("We can only open image files.\n\n")))
            << boxes.shown.back().text.toStdString();
        EXPECT_EQ(boxes.shown.back().type, UINT{MB_ICONINFORMATION});
        // The earlier picture, palette and original palette are all left in place.
        EXPECT_EQ(document.m_pImage.get(), before);
        EXPECT_TRUE(document.m_pPalette);
        EXPECT_EQ(document.OriginalPalette.palPalEntry[100].peRed, original.palPalEntry[100].peRed);
    }
}

TEST_F(LumimapDocument, SavesByExtensionAndReadsBack) {
    ASSERT_TRUE(Quarters().save(QString::fromStdString(PathOf("photo.png").string()), "png"));
    CLumimapDoc document;
    ASSERT_TRUE(document.OnOpenDocument(PathOf("photo.png")));
    const struct {
        const char* name;
        QByteArray magic;
    } saves[] = {{"out.gif", "GIF8"}, {"out.GIF", "GIF8"}, {"out.png", "\x89PNG"}, {"out.bmp", "BM"}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        // Removed first, so each check reads only what this save wrote.
        std::filesystem::remove(PathOf(save.name));
        ASSERT_TRUE(document.OnSaveDocument(PathOf(save.name)));
        EXPECT_FALSE(document.IsModified());
        const Bytes bytes = ReadFixtureFile(PathOf(save.name));
        ASSERT_GE(bytes.size(), 4U);
        // The leading bytes match the format named by the extension, whatever its case.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), save.magic.size()), save.magic);
        CDib8Bit back;
        ASSERT_EQ(back.LoadImageFile(PathOf(save.name)), 0);
        // Each saved file reads back to the same indices as the document's picture.
        EXPECT_EQ(PixelsEqual(&back, document.m_pImage.get()), 1);
        // Marked modified again so the next save's clearing of the flag can be seen.
        document.SetModifiedFlag(TRUE);
    }

    // A kind the program cannot write is refused, not written as something else.
    for (const char* name : {"out.jpg", "noextension"}) {
        // A JPEG name and a name with no extension are both refused.
        EXPECT_FALSE(document.OnSaveDocument(PathOf(name)));
        EXPECT_FALSE(std::filesystem::exists(PathOf(name)));
        // A refused save leaves no file and keeps the document modified.
        EXPECT_TRUE(document.IsModified());
    }
}

TEST_F(LumimapDocument, ANewDocumentTakesTheSharedPaletteAndHasNoPicture) {
    // Red in the low byte: 0x00336699 makes entry 0 (0x99, 0x66, 0x33).
    ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kLumimapConstants.settingsKey, L"background_color", 0x00336699), 0);
    CPaletteShare other;
    ASSERT_EQ(other.Connect(1, 0), 0);
    const LOGPALETTE shared = Colours(256);
    DWORD counter = 0;
    // Written before the document exists, so the new document can only get it from the share.
    ASSERT_TRUE(other.WritePalette(&shared, &counter, 0, 256));

    CLumimapDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    EXPECT_FALSE(document.m_pImage);
    EXPECT_FALSE(document.m_pUndo);
    ASSERT_TRUE(document.m_pShare);
    // The document's seen change count equals the count of that write.
    EXPECT_EQ(document.m_nSeenChangeCount, counter);
    LOGPALETTE palette{};
    ASSERT_TRUE(document.GetDocPalette(&palette));
    // Entry 0 takes the stored background, not the shared black.
    EXPECT_TRUE(SameColour(palette.palPalEntry[0], {0x99, 0x66, 0x33, 0}));
    EXPECT_TRUE(SameColour(palette.palPalEntry[42], shared.palPalEntry[42]));
    EXPECT_TRUE(SameColour(document.OriginalPalette.palPalEntry[0], palette.palPalEntry[0]));
    EXPECT_TRUE(SameColour(document.OriginalPalette.palPalEntry[42], shared.palPalEntry[42]));

    // Without a picture there is nothing to save.
    CCmdUI save(ID_FILE_SAVE);
    CCmdUI saveAs(ID_FILE_SAVE_AS);
    document.OnCmdMsg(ID_FILE_SAVE, &save);
    document.OnCmdMsg(ID_FILE_SAVE_AS, &saveAs);
    EXPECT_FALSE(save.IsEnabled());
    EXPECT_FALSE(saveAs.IsEnabled());
}

}  // namespace
