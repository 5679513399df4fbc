/*
 * Tests the gradient document against fixed screen metrics, scripted message boxes and a fake app
 * whose frame holds the three waveform channels. The fixture installs its screen metrics for the
 * document to read and removes them on teardown. Each test sets the channels on m_app.frame and
 * builds a CHue_rampDoc, then checks one area: the gradient's size, its rendering and colour
 * sampling, the parameter file's bytes on save and load, refusal of damaged files, Save As through
 * scripted file dialogs, or a new document.
 */
#include "gradient/HueRampSettings.h"
#include "gradient/Hue_rampDoc.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/system/WorkFolder.h"
#include "platform/mfc/ScreenMetrics.h"

#include "tests/gradient/HueRampFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Channels = std::array<WaveformParameters, kChannelCount>;

// The default-file test expects a fresh document to save exactly these value-initialised
// parameters, so they must match the document's own defaults.
const Channels kDefaultChannels{};

// Every one of the kMaxPaletteEntries entries gets a colour built from its index, so an entry
// swapped or dropped in a round trip shows; entry 10, for example, is red 10, green 245, blue 70,
// flags 1, and the byte casts keep only the low byte, so blue wraps for entries past 36.
LOGPALETTE ColourfulPalette(WORD count = 256) {
    // The count is stored as given, even 0 or 257, so the damaged-file cases can write counts the
    // reader must refuse.
    LOGPALETTE palette{kPaletteVersion, count, {}};
    for (int i = 0; i < kMaxPaletteEntries; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7),
                                  static_cast<BYTE>(i % 3)};
    }
    return palette;
}

// Compares the whole structure byte for byte, version and count included, so palettes with equal
// entries but a different palNumEntries differ.
bool SamePalette(const LOGPALETTE& a, const LOGPALETTE& b) { return std::memcmp(&a, &b, sizeof(LOGPALETTE)) == 0; }

class HueRampDocTest : public ::testing::Test {
protected:
    // The metrics must be in place before any document is built, and the destructor body removes
    // them while m_screen still exists.
    HueRampDocTest() { ScreenMetrics::Replace(&m_screen); }
    ~HueRampDocTest() override { ScreenMetrics::Replace(nullptr); }

    // The document keeps its waveforms in the frame's channels, so this is where a load shows up
    // and where a save reads from.
    Channels CurrentChannels() const {
        Channels channels;
        for (int i = 0; i < kChannelCount; ++i) channels[i] = m_app.frame.channels[i].wave;
        return channels;
    }
    std::filesystem::path File(const std::string& name) const { return m_environment.Root() / name; }

    TempEnvironment m_environment;
    FixedScreenMetrics m_screen;
    ScriptedMessageBoxes m_boxes;
    // The fake app's frame supplies the channels; setting frame.missing leaves one of them
    // unavailable to the document.
    FakeApp m_app;
};

}  // namespace

TEST_F(HueRampDocTest, TheGradientIsTwiceTheScreenWideWithSeveralMonitors) {
    struct Case {
        SIZE screen;
        RECT desktop;
        int width;
    };
    // One monitor gives its own width; a desktop 3200 pixels across, wider than the 1920 screen,
    // gives twice the screen, 3840; a zero screen falls back to 640.
    const Case cases[] = {
        {{1920, 1080}, {0, 0, 1920, 1080}, 1920},
        {{1920, 1080}, {-1280, 0, 1920, 1080}, 3840},
        {{0, 0}, {0, 0, 0, 0}, 640},  // no screen
    };
    for (const Case& c : cases) {
        m_screen.screenSize = c.screen;
        m_screen.virtualScreen = c.desktop;
        // Built inside the loop, after the metrics are set, because each construction sizes the
        // gradient from them.
        const CHue_rampDoc document;
        EXPECT_EQ(document.m_pGradient->GetSize().cx, c.width);
        EXPECT_EQ(document.m_pGradient->GetSize().cy, kGradientRows);
        EXPECT_EQ(document.m_pGradient->GetBitsPerPixel(), 24);
        EXPECT_TRUE(SamePalette(document.m_logPalette, GreyRampPalette()));
    }
}

TEST_F(HueRampDocTest, RenderedPixelsAndSampledColoursFollowTheirChannels) {
    m_screen.screenSize = {700, 400};
    m_screen.virtualScreen = {0, 0, 700, 400};
    CHue_rampDoc document;
    auto& channels = m_app.frame.channels;
    channels[kRedChannel].wave = {kRightSawTooth, 480, 0, 100};
    channels[kGreenChannel].wave = {kSinusoid, 200, 30, 80};
    channels[kBlueChannel].wave = {kTriangle, 333, 45, 100};
    channels[kBlueChannel].dpi = 144;  // each channel turns its own period into pixels
    CDib24Bit& image = *document.m_pGradient;
    document.RenderGradient(&image);

    // Every column must be one colour from top to bottom, checked here on every 41st row against
    // row 0.
    for (int x = 0; x < 700; ++x) {
        BYTE bgr[3];
        image.GetPixelColor(x, 0, bgr);
        for (int y = 1; y < kGradientRows; y += 41) {
            BYTE other[3];
            image.GetPixelColor(x, y, other);
            ASSERT_TRUE(std::equal(bgr, bgr + 3, other)) << x << ", " << y;
        }
        PALETTEENTRY colour{};
        document.ColorAt(x, &colour);
        // The integer and fractional forms round apart by at most one step.
        EXPECT_LE(std::abs(colour.peRed - bgr[2]), 1) << x;
        EXPECT_LE(std::abs(colour.peGreen - bgr[1]), 1) << x;
        EXPECT_LE(std::abs(colour.peBlue - bgr[0]), 1) << x;
        // ColorAt marks every colour it returns as PC_RESERVED.
        EXPECT_EQ(colour.peFlags, PC_RESERVED);
    }
    // Red rises over 480 pixels from 0; green peaks at half its 200 pixels after a shift of
    // 30 degrees; blue's period is 333 / 96 inch at 144 dots per inch, 500 pixels, peaking 250
    // pixels after its shift.
    BYTE bgr[3];
    image.GetPixelColor(479, 0, bgr);
    // One pixel short of its period the saw tooth is at 254, not 255; at 480 it wraps back to 0.
    EXPECT_EQ(bgr[2], 254);
    image.GetPixelColor(480, 0, bgr);
    EXPECT_EQ(bgr[2], 0);
    // The peak sits at 100 + 6000 / 360 = 116 in integer arithmetic, and 80 per cent of 255 rounds
    // as (20400 + 50) / 100 = 204.
    image.GetPixelColor(100 + 200 * 30 / 360, 0, bgr);
    EXPECT_EQ(bgr[1], (255 * 80 + 50) / 100);
    image.GetPixelColor(250 + 62, 0, bgr);  // 500 x 45 / 360 = 62.5 pixels of shift
    // At least 254 rather than 255, since the shift of 62.5 pixels puts the true peak between two
    // pixels.
    EXPECT_GE(bgr[0], 254);

    // Without all three channels nothing is drawn and every colour is black.
    m_app.frame.missing = kGreenChannel;
    // With red's gain at 0, a real redraw would blank red, so red still reading 254 proves nothing
    // was drawn.
    channels[kRedChannel].wave.gain = 0;
    document.RenderGradient(&image);
    image.GetPixelColor(479, 0, bgr);
    EXPECT_EQ(bgr[2], 254);
    // Starts from non-zero values so that ColorAt writing black, and replacing the flags, can be
    // seen.
    PALETTEENTRY colour{1, 2, 3, 4};
    document.ColorAt(10.5, &colour);
    EXPECT_EQ(colour.peRed + colour.peGreen + colour.peBlue, 0);
    EXPECT_EQ(colour.peFlags, PC_RESERVED);
}

TEST_F(HueRampDocTest, TheDefaultFileHoldsTrianglesOfTenInchesAndTheGreyPalette) {
    CHue_rampDoc document;
    ASSERT_TRUE(document.SaveParameters(File("def.hrpparms")));
    const Bytes bytes = ReadFixtureFile(File("def.hrpparms"));
    // The file has a fixed size, checked before its contents.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kParameterFileBytes));
    EXPECT_EQ(bytes, ParameterFileBytes(kDefaultChannels, GreyRampPalette()));
    // The first twelve bytes are checked as literal values, apart from the fixture's encoder, so
    // both cannot drift together.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes{0x34, 0x12, 0xFF, 0xAA, 3, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(HueRampDocTest, AFileReadAndWrittenAgainKeepsItsBytes) {
    // Edge values the reader must keep as they are: type 7, which names no waveform, a negative
    // phase, a gain of 250, and a period of 96000, the largest accepted, since 96001 is refused
    // below.
    const Channels channels{WaveformParameters{kSinusoid, 40, 359, 0}, {7, 20, -90, 250}, {kLeftSawTooth, 96000, 0, 100}};
    // A palette whose count is not 256 still carries 256 entries, and keeps its count.
    const LOGPALETTE palette = ColourfulPalette(17);
    // The last argument writes a non-zero reserved number, which the next save turns back into 0.
    WriteFixtureFile(File("in.hrpparms"), ParameterFileBytes(channels, palette, kParameterFileMagic,
                                                             kParameterFileVersion, 0xDEADBEEF));
    CHue_rampDoc document;
    // Set beforehand so that the open is seen to clear the flag.
    document.SetModifiedFlag(TRUE);
    ASSERT_TRUE(document.OnOpenDocument(File("in.hrpparms")));
    // A good file opens without any message.
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(CurrentChannels(), channels);
    EXPECT_TRUE(SamePalette(document.m_logPalette, palette));

    ASSERT_TRUE(document.SaveParameters(File("out.hrpparms")));
    // The reserved numbers are written as 0 again.
    EXPECT_EQ(ReadFixtureFile(File("out.hrpparms")), ParameterFileBytes(channels, palette));
    // A second open and save of the written file must give identical bytes.
    ASSERT_TRUE(document.OnOpenDocument(File("out.hrpparms")));
    ASSERT_TRUE(document.SaveParameters(File("again.hrpparms")));
    EXPECT_EQ(ReadFixtureFile(File("again.hrpparms")), ReadFixtureFile(File("out.hrpparms")));
}

TEST_F(HueRampDocTest, ADamagedFileIsRefusedAndChangesNothing) {
    const Bytes good = ParameterFileBytes(kDefaultChannels, ColourfulPalette());
    const auto withPeriod = [](int channel, LONG period) {
        Channels channels = kDefaultChannels;
        channels[static_cast<std::size_t>(channel)].period = period;
        return ParameterFileBytes(channels, ColourfulPalette());
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Cutting at 68 bytes keeps the header and the three 20-byte channel records, 8 + 3 × 20, and
    // drops the whole palette.
    const Case cases[] = {
        {"empty", {}, "ends too soon"},
        {"one byte short", Bytes(good.begin(), good.end() - 1), "ends too soon"},
        {"no palette", Bytes(good.begin(), good.begin() + 68), "ends too soon"},
        {"wrong magic", ParameterFileBytes(kDefaultChannels, ColourfulPalette(), 0x1234AAFF), "not a Hue Ramp"},
        {"version 2", ParameterFileBytes(kDefaultChannels, ColourfulPalette(), kParameterFileMagic, 2), "version 2"},
        {"no entries", ParameterFileBytes(kDefaultChannels, ColourfulPalette(0)), "0 entries"},
        {"257 entries", ParameterFileBytes(kDefaultChannels, ColourfulPalette(257)), "257 entries"},
        {"period 0", withPeriod(kGreenChannel, 0), "green waveform's period"},
        {"negative period", withPeriod(kRedChannel, -960), "red waveform's period"},
        {"period beyond 1000 inches", withPeriod(kBlueChannel, 96001), "blue waveform's period"},
        {"huge period", withPeriod(kBlueChannel, 0x7FFFFFFF), "blue waveform's period"},
    };
    // These differ from the defaults, so any partial load into the channels before the refusal
    // would show.
    const Channels before{WaveformParameters{kSinusoid, 500, 10, 90}, {kLeftSawTooth, 600, 20, 80}, {kTriangle, 700, 30, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for every case, since each refused open must leave exactly these values.
        for (int i = 0; i < kChannelCount; ++i) m_app.frame.channels[i].wave = before[i];
        CHue_rampDoc document;
        // A refused open must leave the modified flag set.
        document.SetModifiedFlag(TRUE);
        WriteFixtureFile(File("bad.hrpparms"), c.bytes);
        // Cleared so that each case must show exactly one message, naming the file and the reason.
        m_boxes.shown.clear();
        EXPECT_FALSE(document.OnOpenDocument(File("bad.hrpparms")));
        EXPECT_EQ(CurrentChannels(), before);
        EXPECT_TRUE(SamePalette(document.m_logPalette, GreyRampPalette()));
        EXPECT_TRUE(document.IsModified());
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_TRUE(m_boxes.shown[0].text.contains(QStringLiteral("bad.hrpparms"))) << m_boxes.shown[0].text.toStdString();
        EXPECT_TRUE(m_boxes.shown[0].text.contains(QLatin1String(c.reason))) << m_boxes.shown[0].text.toStdString();
    }
}

TEST_F(HueRampDocTest, ExtremeTypesPhasesAndGainsAreTakenAndRenderedSafely) {
    // -2147483647 - 1 spells the smallest int without a literal that overflows; the phases and
    // gains sit at both ends of the range, and the red type of -1 names no waveform.
    const Channels channels{WaveformParameters{-1, 1, -2147483647 - 1, 2147483647}, {kSinusoid, 96000, 2147483647, -2147483647 - 1},
                            {kLeftSawTooth, 1, 2147483647, 2147483647}};
    WriteFixtureFile(File("wild.hrpparms"), ParameterFileBytes(channels, ColourfulPalette(1)));
    CHue_rampDoc document;
    ASSERT_TRUE(document.OnOpenDocument(File("wild.hrpparms")));
    EXPECT_EQ(CurrentChannels(), channels);
    // Nothing about the colours is asserted; rendering and sampling with these values must just
    // complete.
    document.RenderGradient(document.m_pGradient.get());
    PALETTEENTRY colour{};
    // Sample points run well beyond both ends of the gradient, on a step that avoids whole pixels.
    for (double x = -5000.25; x < 5000; x += 77.7) document.ColorAt(x, &colour);
}

TEST_F(HueRampDocTest, WithoutItsChannelsTheDocumentNeitherReadsNorWrites) {
    WriteFixtureFile(File("good.hrpparms"), ParameterFileBytes(kDefaultChannels, ColourfulPalette()));
    // With the blue channel missing, the document has no full set of channels to load into.
    m_app.frame.missing = kBlueChannel;
    CHue_rampDoc document;
    EXPECT_FALSE(document.OnOpenDocument(File("good.hrpparms")));
    EXPECT_TRUE(SamePalette(document.m_logPalette, GreyRampPalette()));
    EXPECT_EQ(m_boxes.shown.size(), 1u);
    // A failed save leaves the old file whole, and nothing beside it.
    const Bytes old = ReadFixtureFile(File("good.hrpparms"));
    EXPECT_FALSE(document.SaveParameters(File("good.hrpparms")));
    EXPECT_EQ(ReadFixtureFile(File("good.hrpparms")), old);
    EXPECT_EQ(m_boxes.shown.size(), 1u);  // saving the default file says nothing
    // Counts the regular files in the temporary root; only good.hrpparms may be there, so a failed
    // save leaves no temporary file behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_environment.Root())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(HueRampDocTest, SaveAsAsksForANameInTheWorkFolderAndRemembersItsFolder) {
    ScriptedFileDialogs dialogs;
    const std::filesystem::path folder = File("palettes");
    std::filesystem::create_directories(folder);
    // Remembering a file inside the folder makes the folder, with a trailing separator, the
    // dialog's starting place.
    RememberWorkFolder(kHueRampSettingsKey, folder / "any");
    CHue_rampDoc document;
    document.OnNewDocument();
    document.SetModifiedFlag(TRUE);

    // Cancelled: nothing happens.
    EXPECT_FALSE(document.DoSave(nullptr));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& request = dialogs.requests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, QStringLiteral("Save Hue Ramp Parameters As"));
    EXPECT_EQ(request.defaultExt, QStringLiteral("hrpparms"));
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].pattern, QStringLiteral("*.hrpparms"));
    // folder / "" adds the trailing separator the remembered work folder carries.
    EXPECT_EQ(request.initialFolder, folder / "");
    EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(document.IsModified());

    // Into a folder that has gone: the user is told, and the document stays as it was.
    dialogs.answers.push_back({File("gone") / "x.hrpparms", 1});
    EXPECT_FALSE(document.DoSave(nullptr));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_TRUE(m_boxes.shown[0].text.contains(QStringLiteral("x.hrpparms could not be saved")));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetTitle(), QStringLiteral("Untitled"));

    const std::filesystem::path elsewhere = File("elsewhere");
    std::filesystem::create_directories(elsewhere);
    dialogs.answers.push_back({elsewhere / "mine.hrpparms", 1});
    EXPECT_TRUE(document.DoSave(nullptr));
    EXPECT_EQ(ReadFixtureFile(elsewhere / "mine.hrpparms").size(), static_cast<std::size_t>(kParameterFileBytes));
    EXPECT_EQ(document.GetPathName(), elsewhere / "mine.hrpparms");
    EXPECT_EQ(document.GetTitle(), QStringLiteral("mine.hrpparms"));
    EXPECT_FALSE(document.IsModified());
    // The remembered work folder follows the last successful save.
    EXPECT_EQ(ReadWorkFolder(kHueRampSettingsKey), elsewhere / "");

    // Save of a titled document writes where it came from, without asking.
    m_app.frame.channels[kRedChannel].wave.gain = 5;
    document.SetModifiedFlag(TRUE);
    EXPECT_TRUE(document.DoFileSave());
    // The three requests come from the three DoSave calls; DoFileSave asks for none.
    EXPECT_EQ(dialogs.requests.size(), 3u);
    EXPECT_FALSE(document.IsModified());
    // Byte 20 is the red channel's gain, 8 + 4 × 3, so the saved file holds the newly edited
    // value.
    EXPECT_EQ(ReadFixtureFile(elsewhere / "mine.hrpparms")[20], 5);
}

TEST_F(HueRampDocTest, ANewDocumentKeepsTheWaveformsAndThePaletteAndJoinsTheExchangeOnce) {
    CHue_rampDoc document;
    const WaveformParameters edited{kSinusoid, 123, 45, 67};
    m_app.frame.channels[kGreenChannel].wave = edited;
    document.m_logPalette = ColourfulPalette();
    document.SetPathName(File("old.hrpparms"), FALSE);
    document.SetModifiedFlag(TRUE);
    ASSERT_TRUE(document.OnNewDocument());
    // The first new document joins the palette exchange and creates the share.
    ASSERT_TRUE(document.m_pPaletteShare);
    const CPaletteShare* share = document.m_pPaletteShare.get();
    // A second new document must reuse the same share, not join again.
    ASSERT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.m_pPaletteShare.get(), share);
    // A new document clears the path, title and modified flag but keeps the edited waveform and
    // palette.
    EXPECT_EQ(m_app.frame.channels[kGreenChannel].wave, edited);
    EXPECT_TRUE(SamePalette(document.m_logPalette, ColourfulPalette()));
    EXPECT_EQ(document.GetTitle(), QStringLiteral("Untitled"));
    EXPECT_TRUE(document.GetPathName().empty());
    EXPECT_FALSE(document.IsModified());
}
