/*
 * Tests the paint document: palette rotation and replacement, File New with and without the
 * palette exchange, opening, padding and refusing pictures, saving by extension, resizing, and the
 * undo ring of tile-sharing snapshots. A fixture gives each test a temporary environment, a fixed
 * screen and scripted message boxes, and it restores the current directory. Most tests first cut
 * the document off from the exchange, so that palettes come from the document alone. The undo
 * tests check the ring against a model made of full picture copies, and they check which tiles
 * snapshots share and which tiles undo writes.
 */
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/UndoSnapshot.h"

#include "lib/image/Dib24Bit.h"
#include "lib/system/RegistryHelpers.h"
#include "lib/system/WorkFolder.h"
#include "paint/shell/ShellConstants.h"
#include "platform/win/GlobalBlock.h"

#include "tests/support/FixedScreen.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <vector>

namespace {

const wchar_t* const kSettings = L"Software\\Quillon\\Corvane Paint\\Settings";

// ASSERT_EQ returns only from Store, so a failed write still lets the calling test go on.
void Store(const wchar_t* name, DWORD value) { ASSERT_EQ(RegWriteDword(HKEY_CURRENT_USER, kSettings, name, value), 0); }

// Entry i: a colour of its own; entry 0 black, so that no black entry gets appended.
LOGPALETTE Colours(int count) {
    // Entry 0 stays value-initialised black. Entry i is (i, 255 - i, 7i modulo 256): entry 77 is
    // (77, 178, 27).
    LOGPALETTE palette{kPaletteVersion, static_cast<WORD>(count), {}};
    for (int i = 1; i < count; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), PC_RESERVED};
    }
    return palette;
}

void WriteIndexedGif(const std::filesystem::path& path, int colours, int width, int height) {
    const LOGPALETTE palette = Colours(colours);
    CDib8Bit image;
    // The palette holds just the requested count of entries, and each pixel gets index (x + y) %
    // colours. 5906 pels per metre is the value the FileNew test expects for 150 dots per inch.
    ASSERT_EQ(image.CreateDib(width, height, 5906, 5906, &palette), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) *image.GetPixelAddress(x, y) = static_cast<BYTE>((x + y) % colours);
    }
    ASSERT_EQ(image.SaveImageFile(path, 2), 0);
}

LOGPALETTE PaletteOf(const CCorvane_paintDoc& document) {
    LOGPALETTE palette{};
    // If this EXPECT fails, the palette stays zeroed and the test goes on.
    EXPECT_TRUE(document.GetDocPalette(&palette));
    return palette;
}

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

class PaintDocument : public testing::Test {
protected:
    // Opening and saving move the current directory: it comes back before the folders go.
    ~PaintDocument() override { std::filesystem::current_path(cwd); }

    // Points the exchange at a folder that cannot be made, so that nothing attaches.
    void WithoutExchange() {
        // A plain file sits where the runtime folder's parent should be, so the exchange folder
        // under it cannot be created.
        WriteFixtureFile(env.Root() / "not-a-folder", "x");
        env.Set("QUILLON_RUNTIME_DIR", (env.Root() / "not-a-folder" / "Quillon").string());
    }

    // File New makes pictures of this size from now on.
    void NewPictureSize(DWORD width, DWORD height) {
        // Fullscreen is turned off so that the stored width and height are used.
        Store(L"bFileNewImageIsFullscreen", 0);
        Store(L"FileNewImageWidth", width);
        Store(L"FileNewImageHeight", height);
    }

    // A document with a new picture from the current settings.
    std::unique_ptr<CCorvane_paintDoc> NewDocument() {
        auto document = std::make_unique<CCorvane_paintDoc>();
        // EXPECT, not ASSERT, because gtest's ASSERT cannot be used in a function that returns a
        // value; the document is returned either way.
        EXPECT_TRUE(document->OnNewDocument());
        return document;
    }

    // Declared before env, so it holds the directory from before the environment existed.
    const std::filesystem::path cwd = std::filesystem::current_path();
    TempEnvironment env;
    FixedScreen screen;
    ScriptedMessageBoxes boxes;
};

TEST_F(PaintDocument, RotatePaletteMovesEntriesOneToTwoHundredFiftyFiveAndKeepsEntryZero) {
    WithoutExchange();
    const auto document = NewDocument();
    const LOGPALETTE grey = PaletteOf(*document);
    // Shift k: entry 1 + i shows what entry 1 + ((i + k) mod 255) showed.
    const struct {
        int step;
        int shift;
    } cases[] = {{-1, 254}, {1, 1}, {0, 0}, {255, 0}, {-256, 254}, {510 + 3, 3}, {INT_MIN, ((INT_MIN % 255) + 255) % 255}};
    for (const auto& [step, shift] : cases) {
        // Each case starts again from the grey ramp.
        document->SetDocPalette(&grey);
        document->RotatePalette(step);
        const LOGPALETTE rotated = PaletteOf(*document);
        EXPECT_TRUE(SameColour(rotated.palPalEntry[0], grey.palPalEntry[0])) << step;
        for (int i = 0; i < 255; ++i) {
            ASSERT_TRUE(SameColour(rotated.palPalEntry[1 + i], grey.palPalEntry[1 + (i + shift) % 255]))
                << "step " << step << " entry " << 1 + i;
        }
    }
    // 255 steps backwards bring every colour home.
    document->SetDocPalette(&grey);
    // Rotations accumulate: 255 single backward steps make one full turn of entries 1 to 255.
    for (int i = 0; i < 255; ++i) document->RotatePalette(-1);
    const LOGPALETTE home = PaletteOf(*document);
    EXPECT_EQ(std::memcmp(home.palPalEntry, grey.palPalEntry, sizeof grey.palPalEntry), 0);
}

TEST_F(PaintDocument, SetDocPaletteTakesOnlyTheEntriesTheCallerHas) {
    WithoutExchange();
    const auto document = NewDocument();
    LOGPALETTE three = Colours(4);
    // Entry 3, past the count, is set to (9, 9, 9); finding red 3 there shows that the grey ramp's
    // entry was kept.
    three.palNumEntries = 3;
    three.palPalEntry[3] = {9, 9, 9, 0};  // beyond the count: must not be read
    EXPECT_TRUE(document->SetDocPalette(&three));
    const LOGPALETTE palette = PaletteOf(*document);
    EXPECT_EQ(palette.palNumEntries, 256);
    EXPECT_TRUE(SameColour(palette.palPalEntry[2], three.palPalEntry[2]));
    EXPECT_EQ(palette.palPalEntry[3].peRed, 3);  // the grey ramp's
    // A document that never made a picture refuses the palette.
    EXPECT_FALSE(CCorvane_paintDoc().SetDocPalette(&three));
}

TEST_F(PaintDocument, FileNewWithoutTheExchangeIsGreyWithABlackBackgroundWhateverTheSetting) {
    WithoutExchange();
    // A blue background, which must be ignored when there is no exchange.
    Store(L"background_color", 0x00FF0000);
    const auto document = NewDocument();
    EXPECT_FALSE(document->m_pShare);
    const LOGPALETTE palette = PaletteOf(*document);
    EXPECT_TRUE(SameColour(palette.palPalEntry[0], {0, 0, 0, 0}));
    // The grey ramp puts grey level i at entry i, in both the document palette and the image
    // palette.
    EXPECT_TRUE(SameColour(palette.palPalEntry[200], {200, 200, 200, 0}));
    LOGPALETTE imagePalette{};
    document->m_pImage->GetPalette(&imagePalette);
    EXPECT_TRUE(SameColour(imagePalette.palPalEntry[200], {200, 200, 200, 0}));
    ASSERT_TRUE(document->m_pUndo);
    // A new picture starts a ring with one state, at position 0.
    EXPECT_EQ(document->m_pUndo->GetCount(), 1);
    EXPECT_EQ(document->m_nUndoPos, 0u);
}

TEST_F(PaintDocument, FileNewWithTheExchangeTakesTheSharedPaletteAndTheBackgroundColour) {
    CPaletteShare other;
    // Another client writes Colours(256) to the block before the document exists, so File New can
    // take it.
    ASSERT_EQ(other.Connect(1, 0), 0);
    const LOGPALETTE shared = Colours(256);
    DWORD counter = 0;
    ASSERT_TRUE(other.WritePalette(&shared, &counter, 0, 256));

    // Both cases share one environment, so the case with no stored background has to run first.
    for (const std::optional<DWORD> background : {std::optional<DWORD>(), std::optional<DWORD>(0x00FF0000)}) {
        if (background) Store(L"background_color", *background);
        const auto document = NewDocument();
        ASSERT_TRUE(document->m_pShare);
        // The document's seen change count equals the counter of that write.
        EXPECT_EQ(document->m_nSeenChangeCount, counter);
        const LOGPALETTE palette = PaletteOf(*document);
        // 0x00FF0000 holds blue in its third byte.
        EXPECT_TRUE(SameColour(palette.palPalEntry[0], background ? PALETTEENTRY{0, 0, 255, 0} : PALETTEENTRY{}));
        EXPECT_TRUE(SameColour(palette.palPalEntry[77], shared.palPalEntry[77]));
        LOGPALETTE imagePalette{};
        document->m_pImage->GetPalette(&imagePalette);
        EXPECT_TRUE(SameColour(imagePalette.palPalEntry[77], shared.palPalEntry[77]));
    }
}

TEST_F(PaintDocument, FileNewSizeAndResolutionComeFromTheSettingsWithinBounds) {
    WithoutExchange();
    // With no fullscreen setting the picture is 1920 x 1080. Resolution is dots per inch times
    // 10000 / 254, rounded: 96 gives 3780, while 150 and the default give 5906. A missing height
    // takes 1080. Sizes are clamped to 100..6000: 99 and 0 give 100, and 6001 and 0xFFFFFFFF give
    // 6000. A resolution of 0xFFFFFFFF falls back to 5906.
    const struct {
        std::optional<DWORD> fullscreen, width, height, dpi;
        LONG expectedWidth, expectedHeight, expectedPelsPerMeter;
    } cases[] = {
        {{}, 640, 480, {}, 1920, 1080, 5906},
        {1, 640, 480, 96, 1920, 1080, 3780},
        {0, 640, 480, 150, 640, 480, 5906},
        {0, 640, {}, {}, 640, 1080, 5906},
        {0, 99, 6001, {}, 100, 6000, 5906},
        {0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 100, 6000, 5906},
    };
    for (const auto& c : cases) {
        // Each case builds a new environment and cuts off the exchange again within it, so that no
        // setting from an earlier case remains.
        TempEnvironment fresh;
        WithoutExchange();
        if (c.fullscreen) Store(L"bFileNewImageIsFullscreen", *c.fullscreen);
        if (c.width) Store(L"FileNewImageWidth", *c.width);
        if (c.height) Store(L"FileNewImageHeight", *c.height);
        if (c.dpi) Store(L"FileNewDPI", *c.dpi);
        const auto document = NewDocument();
        ASSERT_TRUE(document->m_pImage);
        EXPECT_EQ(document->m_pImage->GetSize(), CSize(c.expectedWidth, c.expectedHeight));
        EXPECT_EQ(document->m_pImage->GetXPelsPerMeter(), c.expectedPelsPerMeter);
        EXPECT_EQ(document->m_pImage->GetYPelsPerMeter(), c.expectedPelsPerMeter);
    }
}

TEST_F(PaintDocument, AFailedNewOrOpenKeepsThePictureItsPathAndTitle) {
    WithoutExchange();
    const std::filesystem::path path = env.Root() / "kept.gif";
    WriteIndexedGif(path, 256, 40, 30);
    CCorvane_paintDoc document;
    ASSERT_TRUE(document.OnOpenDocument(path));
    // The document is given a path so that the test can check the path is kept.
    document.SetPathName(path, FALSE);
    const CDib8Bit* picture = document.m_pImage.get();

    // Allocation fails from the first request on; -1 turns that off right after the call, before
    // any check can return.
    GlobalBlock::FailAllocationAfterForTesting(0);
    const BOOL made = document.OnNewDocument();
    GlobalBlock::FailAllocationAfterForTesting(-1);
    EXPECT_FALSE(made);
    EXPECT_FALSE(document.OnOpenDocument(env.Root() / "missing.gif"));
    // Neither the failed new nor the failed open replaces the picture, its path, its title or its
    // palette.
    EXPECT_EQ(document.m_pImage.get(), picture);
    EXPECT_EQ(document.GetPathName(), path);
    EXPECT_EQ(document.GetTitle(), QStringLiteral("kept.gif"));
    EXPECT_TRUE(document.m_pPalette);
}

TEST_F(PaintDocument, APictureThatCannotBeMadeIsReportedAndNotASuccess) {
    WithoutExchange();
    CCorvane_paintDoc document;
    // Here the document has no earlier picture, so the failure leaves it with none.
    GlobalBlock::FailAllocationAfterForTesting(0);
    const BOOL made = document.OnNewDocument();
    GlobalBlock::FailAllocationAfterForTesting(-1);
    EXPECT_FALSE(made);
    EXPECT_FALSE(document.m_pImage);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message names the size that could not be made.
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("1920 x 1080")));
}

TEST_F(PaintDocument, OpeningPadsShortPalettesAndMarksTheDocumentModified) {
    WithoutExchange();
    const auto document = NewDocument();
    const struct {
        int colours;
        bool modified;
    } cases[] = {{16, true}, {256, false}};
    for (const auto& [colours, modified] : cases) {
        const std::filesystem::path file = env.Root() / ("pic" + std::to_string(colours) + ".gif");
        WriteIndexedGif(file, colours, 30, 20);
        // The flag is cleared first, so that each open sets it on its own.
        document->SetModifiedFlag(FALSE);
        ASSERT_TRUE(document->OnOpenDocument(file));
        EXPECT_EQ(document->IsModified(), modified ? TRUE : FALSE);
        EXPECT_EQ(document->m_pImage->GetSize(), CSize(30, 20));
        LOGPALETTE imagePalette{};
        document->m_pImage->GetPalette(&imagePalette);
        EXPECT_EQ(imagePalette.palNumEntries, 256);
        const LOGPALETTE palette = PaletteOf(*document);
        EXPECT_TRUE(SameColour(palette.palPalEntry[colours - 1], Colours(colours).palPalEntry[colours - 1]));
        // Every entry, whether padded or read from the file, carries PC_RESERVED.
        for (int i = 0; i < 256; ++i) EXPECT_EQ(palette.palPalEntry[i].peFlags, PC_RESERVED);
        if (colours < 256) {
            // Padding fills the entries up to 255 with black.
            EXPECT_TRUE(SameColour(palette.palPalEntry[255], {0, 0, 0, 0}));
        }
        EXPECT_EQ(document->m_pUndo->GetCount(), 1);
        // Opening stores the file's folder, with a trailing separator, as the work folder.
        EXPECT_EQ(*ReadWorkFolder(GetShellConstants().settingsKey), env.Root() / "");
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PaintDocument, ATwentyFourBitFileIsRefusedAndTheOldPictureKept) {
    WithoutExchange();
    const auto document = NewDocument();
    *document->m_pImage->GetPixelAddress(3, 3) = 42;
    // The changed pixel and the modified flag show whether anything of the old picture gets
    // touched.
    document->SetModifiedFlag(TRUE);
    CDib* const picture = document->m_pImage.get();
    CDibFifo* const ring = document->m_pUndo.get();

    CDib24Bit rgb;
    ASSERT_EQ(rgb.CreateDib(8, 8, 5906, 5906, nullptr), 0);
    const std::filesystem::path file = env.Root() / "photo.png";
    // An 8 by 8 picture without a palette, written as PNG.
    ASSERT_EQ(rgb.SaveImageFile(file, 1), 0);
    const std::filesystem::path missing = env.Root() / "missing.gif";
    // A refused file and a missing file must both leave the picture, the pixel, the ring and the
    // flag as they were.
    for (const auto& path : {file, missing}) {
        EXPECT_FALSE(document->OnOpenDocument(path));
        EXPECT_EQ(document->m_pImage.get(), picture);
        EXPECT_EQ(*document->m_pImage->GetPixelAddress(3, 3), 42);
        EXPECT_EQ(document->m_pUndo.get(), ring);
        EXPECT_EQ(document->m_pUndo->GetCount(), 1);
        EXPECT_TRUE(document->IsModified());
    }
    // One box for each failed open.
    ASSERT_EQ(boxes.shown.size(), 2u);
    // The refusal's own text, then why.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("We can only open .gif files and other 256 color files.\n\n"
                                                  "The picture holds colours or grey levels, not 8-bit palette "
                                                  "indices."));
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("We can only open .gif files and other 256 color "
                                                              "files.\n\n")));
}

TEST_F(PaintDocument, OpeningAPictureOfTheSameSizeKeepsTheRingAndAnotherSizeRebuildsIt) {
    WithoutExchange();
    NewPictureSize(120, 100);
    const auto document = NewDocument();
    CDibFifo* const ring = document->m_pUndo.get();
    // same.gif matches the new picture's 120 x 100; other.gif is one pixel wider.
    WriteIndexedGif(env.Root() / "same.gif", 256, 120, 100);
    WriteIndexedGif(env.Root() / "other.gif", 256, 121, 100);
    ASSERT_TRUE(document->OnOpenDocument(env.Root() / "same.gif"));
    EXPECT_EQ(document->m_pUndo.get(), ring);
    ASSERT_TRUE(document->OnOpenDocument(env.Root() / "other.gif"));
    ASSERT_TRUE(document->m_pUndo);
    // A new size gives a ring that holds one state of that size.
    EXPECT_EQ(static_cast<const CUndoSnapshot*>(document->m_pUndo->GetCurrent())->GetSize(), CSize(121, 100));
    EXPECT_EQ(document->m_pUndo->GetCount(), 1);
}

TEST_F(PaintDocument, SavingWritesTheFormatOfTheExtensionAndRefusesOthers) {
    WithoutExchange();
    const auto document = NewDocument();
    const struct {
        const char* name;
        std::string signature;  // empty: refused, nothing written
    } cases[] = {{"a.gif", "GIF8"}, {"b.PNG", "\x89PNG"}, {"c.bmp", "BM"}, {"d.jpg", ""}, {"e", ""}};
    for (const auto& [name, signature] : cases) {
        const std::filesystem::path file = env.Root() / name;
        // Set before each save, so that a successful save is seen to clear it.
        document->SetModifiedFlag(TRUE);
        boxes.shown.clear();
        EXPECT_EQ(document->OnSaveDocument(file), signature.empty() ? FALSE : TRUE) << name;
        if (signature.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file)) << name;
            EXPECT_TRUE(document->IsModified());
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral(".gif, .png or .bmp")));
        } else {
            const Bytes bytes = ReadFixtureFile(file);
            // The file's first bytes must match the format's signature.
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(signature.size())), signature) << name;
            EXPECT_FALSE(document->IsModified());
        }
    }
}

TEST_F(PaintDocument, TheSavedPaletteIsTheOneShown) {
    WithoutExchange();
    NewPictureSize(100, 100);
    const auto document = NewDocument();
    const LOGPALETTE colours = Colours(256);
    document->SetDocPalette(&colours);
    // With shift 254, entry 2 shows what entry 1 showed.
    document->RotatePalette(-1);
    const std::filesystem::path file = env.Root() / "rotated.gif";
    ASSERT_TRUE(document->OnSaveDocument(file));
    CDib8Bit saved;
    ASSERT_EQ(saved.LoadImageFile(file), 0);
    LOGPALETTE savedPalette{};
    saved.GetPalette(&savedPalette);
    const LOGPALETTE shown = PaletteOf(*document);
    EXPECT_TRUE(SameColour(shown.palPalEntry[2], colours.palPalEntry[1]));
    // The file holds the rotated palette, entry for entry.
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(SameColour(savedPalette.palPalEntry[i], shown.palPalEntry[i])) << i;
}

TEST_F(PaintDocument, AFailedSaveKeepsTheModifiedFlag) {
    WithoutExchange();
    const auto document = NewDocument();
    document->SetModifiedFlag(TRUE);
    // The folder does not exist, so the write fails.
    EXPECT_FALSE(document->OnSaveDocument(env.Root() / "no-such-folder" / "a.gif"));
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Error writing to disk: the disk may be full.\n\n")));
    // Masking with 0xF0 keeps only the icon bits of the box type.
    EXPECT_EQ(boxes.shown[0].type & 0xF0, MB_ICONWARNING);
}

TEST_F(PaintDocument, SaveAsStartsInTheDocumentsFolderAndSavesByTheChosenFilter) {
    WithoutExchange();
    ScriptedFileDialogs dialogs;
    const auto document = NewDocument();
    document->SetModifiedFlag(TRUE);
    // A name without an extension takes the chosen filter's: PNG, the second.
    dialogs.answers.push_back({env.Root() / "picture", 2});
    // The filter index counts from 1: index 2 selects filters[1], which is *.png.
    ASSERT_TRUE(document->OnFileSaveAs());
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // The first dialog starts in the Documents subfolder under the environment's home.
    EXPECT_EQ(dialogs.requests[0].initialFolder, env.Home() / "Documents" / "Corvane");
    ASSERT_EQ(dialogs.requests[0].filters.size(), 3u);
    EXPECT_EQ(dialogs.requests[0].filters[1].pattern, QStringLiteral("*.png"));
    EXPECT_EQ(document->GetPathName(), env.Root() / "picture.png");
    // Byte 1 of a PNG file is 'P'.
    EXPECT_EQ(ReadFixtureFile(env.Root() / "picture.png")[1], 'P');
    EXPECT_FALSE(document->IsModified());

    // Cancelled: nothing saved, and DoFileSave with a path saves without asking.
    document->SetModifiedFlag(TRUE);
    // No answer is left in the queue, so the scripted dialog cancels.
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_TRUE(document->IsModified());
    // The second dialog starts in the folder of the file just saved.
    EXPECT_EQ(dialogs.requests.back().initialFolder, env.Root() / "");
    EXPECT_TRUE(document->DoFileSave());
    EXPECT_FALSE(document->IsModified());
}

TEST_F(PaintDocument, ResizeKeepsWhatFitsAndStartsANewHistory) {
    WithoutExchange();
    NewPictureSize(200, 150);
    const auto document = NewDocument();
    *document->m_pImage->GetPixelAddress(5, 6) = 9;
    // 0 means success; the picture grows to 300 wide and shrinks to 100 high.
    EXPECT_EQ(document->ResizeImage(300, 100), 0);
    EXPECT_EQ(document->m_pImage->GetSize(), CSize(300, 100));
    // (5, 6) lies in the kept area; (250, 6) is new and holds 0.
    EXPECT_EQ(*document->m_pImage->GetPixelAddress(5, 6), 9);
    EXPECT_EQ(*document->m_pImage->GetPixelAddress(250, 6), 0);
    ASSERT_TRUE(document->m_pUndo);
    EXPECT_EQ(document->m_pUndo->GetCount(), 1);
    // The history restarts with one state of the new size.
    EXPECT_EQ(static_cast<const CUndoSnapshot*>(document->m_pUndo->GetAt(0))->GetSize(), CSize(300, 100));
    // Without a picture, resizing fails with -1.
    EXPECT_EQ(CCorvane_paintDoc().ResizeImage(10, 10), -1);
}

}  // namespace

// Random strokes, undos, redos and jumps on a small picture: the picture and every state of the
// ring equal what full copies of the picture would hold, whether a stroke marked exactly the
// area it touched, more than that, or nothing (a tool that does not mark: everything is compared),
// and when an undo, redo or jump comes while a marked stroke is still being drawn.
TEST_F(PaintDocument, UndoStatesHoldWhatFullCopiesWould) {
    WithoutExchange();
    NewPictureSize(150, 130);
    const auto document = NewDocument();
    CDib8Bit& picture = *document->m_pImage;
    const CSize size = picture.GetSize();
    ASSERT_EQ(size, CSize(150, 130));
    // Copies just cx bytes of each row, so any row padding is not compared.
    const auto copyOf = [](const CDib8Bit& image) {
        const CSize extent = image.GetSize();
        std::vector<BYTE> pixels;
        for (int y = 0; y < extent.cy; ++y) {
            pixels.insert(pixels.end(), image.GetPixelAddress(0, y), image.GetPixelAddress(0, y) + extent.cx);
        }
        return pixels;
    };
    // The model: one full copy for each state of the ring, plus the position shown.
    std::vector<std::vector<BYTE>> states{copyOf(picture)};
    unsigned position = 0;
    CDib8Bit scratch;
    // A target for restoring each stored state on its own.
    ASSERT_EQ(scratch.CreateDib(size.cx, size.cy, 5906, 5906, nullptr), 0);

    // A fixed seed, so a failing step repeats on every run.
    std::mt19937 random(27);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400; ++step) {
        // Actions 0..5 are strokes, 6 and 7 undo, 8 redoes and 9 jumps.
        int action = below(10);
        if (action < 6) {
            // A stroke: a small rectangle of one index, as a view would commit it.
            const int left = below(size.cx);
            const int bottom = below(size.cy);
            const int width = 1 + below(40);
            const int height = 1 + below(40);
            const auto index = static_cast<BYTE>(below(4));
            // The fill is clipped to the picture, while the marks below get the unclipped
            // rectangle together with the picture size.
            picture.FillRectangle(left, bottom, std::min(width, size.cx - left), std::min(height, size.cy - bottom),
                                  &index);
            // Marking 0 marks the rectangle, 1 marks a segment along its middle row, and 2 marks
            // nothing.
            const int marking = below(3);
            if (marking == 0) {
                document->m_changedTiles.Mark(size.cx, size.cy, RECT{left, bottom, left + width, bottom + height});
            }
            if (marking == 1) {
                const int middle = bottom + height / 2;
                document->m_changedTiles.MarkSegment(size.cx, size.cy, {left, middle}, {left + width, middle}, 0,
                                                     height / 2 + 1);
            }
            // Undo, redo or a jump before the stroke is finished.
            if (marking < 2 && below(4) == 0) action = 6 + below(4);
        }
        if (action < 6) {
            // Matches must report a change exactly when the picture differs from the model's state
            // at the position shown, whatever was marked.
            const auto* shown = static_cast<const CUndoSnapshot*>(document->m_pUndo->GetAt(document->m_nUndoPos));
            const bool same = copyOf(picture) == states[position];
            ASSERT_EQ(shown->Matches(picture, &document->m_changedTiles), same) << step;
            // As the view does: marks of a stroke that changed nothing are dropped.
            if (same) {
                document->m_changedTiles.Clear();
                continue;
            }
            // Pushing drops the states after the position, as the model does by resizing, and
            // drops the oldest state once the ring holds kUndoCapacity.
            document->PushUndoSnapshot();
            states.resize(position + 1);
            states.push_back(copyOf(picture));
            if (states.size() > kUndoCapacity) states.erase(states.begin());
            position = static_cast<unsigned>(states.size() - 1);
        } else {
            // Undo, redo, or a jump of the track bar.
            unsigned wanted = action < 8 ? position - (position > 0) : position + (position + 1 < states.size());
            if (action == 9) wanted = static_cast<unsigned>(below(static_cast<int>(states.size())));
            // When a stroke was left unpushed, the picture must still equal the model's state
            // after this call, so that stroke is undone too.
            document->ShowUndoPosition(wanted);
            position = wanted;
        }
        ASSERT_EQ(document->m_nUndoPos, position) << step;
        ASSERT_EQ(document->m_pUndo->GetCount(), static_cast<int>(states.size())) << step;
        ASSERT_EQ(copyOf(picture), states[position]) << step;
        // Every stored state, not only the one shown, must restore to its full copy.
        for (unsigned i = 0; i < states.size(); ++i) {
            ASSERT_EQ(static_cast<const CUndoSnapshot*>(document->m_pUndo->GetAt(i))->Restore(scratch), 0);
            ASSERT_EQ(copyOf(scratch), states[i]) << step << " state " << i;
        }
    }
}

// A new picture holds one state and no memory for the other slots; a stroke inside one tile
// stores that tile alone: the new state shares every other one.
TEST_F(PaintDocument, AStateSharesTheTilesAStrokeDidNotChange) {
    WithoutExchange();
    NewPictureSize(300, 200);
    const auto document = NewDocument();
    // The first snapshot of a new picture holds no memory of its own.
    EXPECT_TRUE(static_cast<const CUndoSnapshot*>(document->m_pUndo->GetCurrent())->IsEmpty());
    const BYTE index = 9;
    document->m_pImage->FillRectangle(70, 70, 10, 10, &index);
    // The mark, 60..90 in both directions, stays inside the 60 by 50 tile at column 1, row 1:
    // index 1 * 5 + 1 = 6.
    document->m_changedTiles.Mark(300, 200, RECT{60, 60, 90, 90});
    // The push returns 2 here, with two states in the ring, and it clears the marks.
    ASSERT_EQ(document->PushUndoSnapshot(), 2);
    const auto& before = *static_cast<const CUndoSnapshot*>(document->m_pUndo->GetAt(0));
    const auto& after = *static_cast<const CUndoSnapshot*>(document->m_pUndo->GetAt(1));
    // Five columns and four rows of tiles; the stroke lies in column 1 of row 1.
    for (int tile = 0; tile < 20; ++tile) EXPECT_EQ(after.SharesTile(before, tile), tile != 6) << tile;
    EXPECT_TRUE(document->m_changedTiles.IsEmpty());
}

// Undo and redo write only the tiles in which the two states differ and those marked since the
// picture held the state shown; a pixel set elsewhere without a mark shows that no other tile
// is written.
TEST_F(PaintDocument, UndoAndRedoWriteOnlyTheTilesThatDifferOrWereMarked) {
    WithoutExchange();
    NewPictureSize(300, 200);
    const auto document = NewDocument();
    CDib8Bit& picture = *document->m_pImage;
    // ground is whatever index the new picture has at that pixel; ink differs from it by 9, modulo
    // 256.
    const BYTE ground = *picture.GetPixelAddress(75, 75);
    const BYTE ink = static_cast<BYTE>(ground + 9);
    picture.FillRectangle(70, 70, 10, 10, &ink);
    document->m_changedTiles.Mark(300, 200, RECT{70, 70, 80, 80});
    ASSERT_EQ(document->PushUndoSnapshot(), 2);
    // The sentinel changes pixel (0, 0), in tile 0, without a mark, so any write of that tile
    // would erase it.
    const BYTE sentinel = static_cast<BYTE>(ground + 5);
    *picture.GetPixelAddress(0, 0) = sentinel;
    // A stroke still being drawn, in another tile.
    picture.FillRectangle(200, 140, 5, 5, &ink);
    // Tiles are 60 by 50, so this pending stroke lies in column 3, row 2: tile 13.
    document->m_changedTiles.Mark(300, 200, RECT{200, 140, 205, 145});

    // Tile 6 differs between the states and tile 13 is marked, so both are restored; tile 0 is
    // neither, so it keeps the sentinel.
    document->ShowUndoPosition(0);
    EXPECT_EQ(*picture.GetPixelAddress(75, 75), ground);
    EXPECT_EQ(*picture.GetPixelAddress(202, 142), ground);
    EXPECT_EQ(*picture.GetPixelAddress(0, 0), sentinel);
    // The undo also clears the pending marks.
    EXPECT_TRUE(document->m_changedTiles.IsEmpty());
    document->ShowUndoPosition(1);
    EXPECT_EQ(*picture.GetPixelAddress(75, 75), ink);
    // Redo brings back tile 6's ink, but the pending stroke in tile 13 was never part of a state
    // and stays gone.
    EXPECT_EQ(*picture.GetPixelAddress(202, 142), ground);
    EXPECT_EQ(*picture.GetPixelAddress(0, 0), sentinel);
}
