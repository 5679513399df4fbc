/*
 * Tests CPaletteShare inside one process: how the first Connect builds or loads the mapped block,
 * reading and writing with the change counter, the client table and its limit, saving when the
 * last client leaves, rotation and the settings summary. Helpers turn whole blocks into bytes and
 * back, build saved blocks, and read the mapping file straight from the runtime folder, so tests
 * see exactly what other programs would see. Each test gets a fresh TempEnvironment. SetUp makes a
 * "shared" folder under its root a data directory, so a fallback save file can be found there.
 */
#include "lib/palette/PaletteShare.h"

#include "platform/win/RuntimeFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// SavePath and FallbackPath hard-code the file name ending in 00000001 for this channel, so they
// must change with it.
constexpr DWORD kChannel = 1;

// Copies the whole struct, so byte comparisons cover every field.
Bytes ToBytes(const SharedPaletteBlock& block) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&block);
    return Bytes(bytes, bytes + sizeof block);
}

// On a size mismatch the EXPECT records a failure, but at most sizeof block bytes are copied and
// the rest stays zero, so a short file cannot be read past its end.
SharedPaletteBlock FromBytes(const Bytes& bytes) {
    SharedPaletteBlock block{};
    EXPECT_EQ(bytes.size(), sizeof block);
    std::memcpy(&block, bytes.data(), std::min(bytes.size(), sizeof block));
    return block;
}

// A saved block whose palette is one grey level.
SharedPaletteBlock SavedBlock(BYTE level, DWORD counter, DWORD savedCounter) {
    SharedPaletteBlock block{};
    block.magic = kPaletteShareMagic;
    block.blockSize = sizeof block;
    block.version = 1;
    block.savedCounter = savedCounter;
    block.changeCounter = counter;
    block.palette = {kPaletteVersion, kMaxPaletteEntries, {}};
    for (PALETTEENTRY& entry : block.palette.palPalEntry) entry = {level, level, level, PC_RESERVED};
    block.reserved[0] = 0x5A;
    block.nextClientId = 40;
    return block;
}

// Entries past `entries` stay zero from the value-initialised palette. Callers pass at most 256.
LOGPALETTE OneColor(BYTE red, BYTE green, BYTE blue, WORD entries = kMaxPaletteEntries) {
    LOGPALETTE palette{kPaletteVersion, entries, {}};
    for (int i = 0; i < entries; ++i) palette.palPalEntry[i] = {red, green, blue, 0};
    return palette;
}

class PaletteShareTest : public ::testing::Test {
protected:
    std::filesystem::path SavePath() const {
        return m_environment.DataHome() / "Quillon" / "Quillon_palette_memmap_file00000001.dat";
    }
    std::filesystem::path FallbackPath() const {
        return m_environment.Root() / "shared" / "Quillon" / "Quillon_palette_memmap_file00000001.dat";
    }
    // What the running programs see: the bytes of the mapping.
    SharedPaletteBlock MappedBlock() const {
        return FromBytes(ReadFixtureFile(GetRuntimeFolderPath() / PaletteShareMappingName(kChannel)));
    }
    // EXPECT rather than ASSERT: a failed Connect still returns the object, and the test goes on.
    std::unique_ptr<CPaletteShare> Connected() {
        auto share = std::make_unique<CPaletteShare>();
        EXPECT_EQ(share->Connect(kChannel, 0), 0);
        return share;
    }

    TempEnvironment m_environment;

    // m_environment already exists when SetUp runs, and this happens before any Connect, so the
    // fallback search sees the "shared" folder.
    void SetUp() override { m_environment.Set("XDG_DATA_DIRS", (m_environment.Root() / "shared").string()); }
};

// The block is compared byte for byte, so every field not set here must be zero in the mapping.
TEST_F(PaletteShareTest, FirstProgramMakesTheGreyRampBlock) {
    auto share = Connected();

    SharedPaletteBlock expected{};
    expected.magic = 0x7531173A;
    expected.blockSize = 2780;
    expected.version = 1;
    expected.changeCounter = 1000;
    expected.palette.palVersion = 0x300;
    expected.palette.palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        // A descending ramp: entry 0 is 255 and entry 255 is 0.
        const BYTE level = static_cast<BYTE>(255 - i);
        expected.palette.palPalEntry[i] = {level, level, level, 1};
    }
    expected.nextClientId = 2;
    expected.clientCount = 1;
    expected.clients[0] = {0, 1, 0, 1, 1, 0, 0};
    expected.summary = {1, 1, 0, 0};
    expected.settings = {0, 0, 1, 0, 255, 0};
    EXPECT_EQ(ToBytes(MappedBlock()), ToBytes(expected));

    LOGPALETTE palette{};
    DWORD counter = 0;
    PaletteShareSettings settings{};
    ASSERT_TRUE(share->ReadPalette(&palette, &counter, &settings));
    EXPECT_EQ(std::memcmp(&palette, &expected.palette, sizeof palette), 0);
    EXPECT_EQ(counter, 1000u);
    EXPECT_EQ(settings.limit, 255);
    // With no write yet, both peek and get report the starting counter.
    EXPECT_EQ(share->PeekChangeCount(), 1000u);
    EXPECT_EQ(share->GetChangeCount(), 1000u);
}

// userFile goes to SavePath and fallbackFile to FallbackPath; a nullopt means that file is not
// written.
struct LoadCase {
    const char* name;
    std::optional<Bytes> userFile;
    std::optional<Bytes> fallbackFile;
    BYTE level;  // of entry 0 after connecting
    DWORD counter;
    DWORD savedCounter;
};

// Lets gtest print the case name instead of the raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class PaletteShareLoadTest : public PaletteShareTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PaletteShareLoadTest, TakesTheSavedBlockOnlyWhenItIsWhole) {
    const LoadCase& c = GetParam();
    if (c.userFile) WriteFixtureFile(SavePath(), *c.userFile);
    if (c.fallbackFile) WriteFixtureFile(FallbackPath(), *c.fallbackFile);
    auto share = Connected();

    const SharedPaletteBlock block = MappedBlock();
    EXPECT_EQ(block.palette.palPalEntry[0].peRed, c.level);
    // Expected for fresh and loaded blocks alike.
    EXPECT_EQ(block.palette.palPalEntry[0].peFlags, PC_RESERVED);
    EXPECT_EQ(block.changeCounter, c.counter);
    EXPECT_EQ(block.savedCounter, c.savedCounter);
    // Whatever the file said, the block holds a whole palette and its own client table.
    EXPECT_EQ(block.palette.palVersion, 0x300);
    EXPECT_EQ(block.palette.palNumEntries, 256);
    EXPECT_EQ(block.clientCount, 1u);
    EXPECT_EQ(block.clients[0].clientId, 1u);
    // The save folder exists after Connect even when no file was there to load.
    EXPECT_TRUE(std::filesystem::is_directory(SavePath().parent_path()));
}

// The block is taken by value, so the damage applies to a copy.
Bytes Damaged(SharedPaletteBlock block, void (*damage)(SharedPaletteBlock&)) {
    damage(block);
    return ToBytes(block);
}

// The user file wins over the fallback. A short or long user file, or one with a foreign magic, is
// ignored, and the fallback is not consulted either, so ShortFileIgnored gets the fresh ramp
// 255/1000/0. A counter of 5 is raised to 1000 while savedCounter stays 5. A bad palette header
// keeps the entries but is reset to 0x300/256.
INSTANTIATE_TEST_SUITE_P(
    Sources, PaletteShareLoadTest,
    ::testing::Values(
        LoadCase{"UserFileBeforeFallback", ToBytes(SavedBlock(10, 5000, 4000)), ToBytes(SavedBlock(20, 6000, 6000)),
                 10, 5000, 4000},
        LoadCase{"FallbackOnly", std::nullopt, ToBytes(SavedBlock(20, 6000, 6000)), 20, 6000, 6000},
        LoadCase{"NoFile", std::nullopt, std::nullopt, 255, 1000, 0},
        LoadCase{"ShortFileIgnored", Bytes(100, 0x3A), ToBytes(SavedBlock(20, 6000, 6000)), 255, 1000, 0},
        LoadCase{"LongFileIgnored", [] { Bytes b = ToBytes(SavedBlock(10, 5000, 0)); b.push_back(0); return b; }(),
                 std::nullopt, 255, 1000, 0},
        LoadCase{"ForeignMagicIgnored",
                 Damaged(SavedBlock(10, 5000, 0), [](SharedPaletteBlock& b) { b.magic = 0x12345678; }), std::nullopt,
                 255, 1000, 0},
        LoadCase{"LowCounterRaised", ToBytes(SavedBlock(30, 5, 5)), std::nullopt, 30, 1000, 5},
        LoadCase{"DamagedHeaderMended",
                 Damaged(SavedBlock(40, 2000, 2000),
                         [](SharedPaletteBlock& b) {
                             b.palette.palVersion = 0x7777;
                             b.palette.palNumEntries = 9999;
                         }),
                 std::nullopt, 40, 2000, 2000}),
    [](const auto& param) { return std::string(param.param.name); });

// The file's nextClientId of 40 goes to the second client while the first gets 1. A nextClientId
// of 0 gives the second client 2 instead.
TEST_F(PaletteShareTest, ClientIdsComeFromTheFileButAreNeverHandedOutTwice) {
    SharedPaletteBlock saved = SavedBlock(10, 5000, 5000);
    WriteFixtureFile(SavePath(), ToBytes(saved));
    auto first = Connected();
    auto second = Connected();
    EXPECT_EQ(MappedBlock().clients[0].clientId, 1u);
    EXPECT_EQ(MappedBlock().clients[1].clientId, 40u);
    // The reserved byte is carried over from the file.
    EXPECT_EQ(MappedBlock().reserved[0], 0x5A);
    first.reset();
    second.reset();

    saved.nextClientId = 0;
    WriteFixtureFile(SavePath(), ToBytes(saved));
    first = Connected();
    second = Connected();
    EXPECT_EQ(MappedBlock().clients[1].clientId, 2u);
}

// With 25 clients the block is full, and a 26th Connect returns -1.
TEST_F(PaletteShareTest, TwentyFiveProgramsAtMostAndLeavingKeepsTheOthersInOrder) {
    std::vector<std::unique_ptr<CPaletteShare>> shares;
    for (int i = 0; i < 25; ++i) shares.push_back(Connected());
    CPaletteShare extra;
    EXPECT_EQ(extra.Connect(kChannel, 0), -1);

    // Not the last one: no file, and only its own entry goes.
    EXPECT_EQ(shares[10]->Disconnect(), 0);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    SharedPaletteBlock block = MappedBlock();
    ASSERT_EQ(block.clientCount, 24u);
    // Dropping id 11 shifts the later entries down: slots 0..9 hold ids 1..10 and slot i from 10
    // on holds i+2, e.g. slot 10 holds 12.
    for (DWORD i = 0; i < 24; ++i) EXPECT_EQ(block.clients[i].clientId, i < 10 ? i + 1 : i + 2);

    EXPECT_EQ(extra.Connect(kChannel, 0), 0);
    // Ids keep counting after the gap, so the new client gets 26 rather than reusing 11.
    EXPECT_EQ(MappedBlock().clients[24].clientId, 26u);
    EXPECT_EQ(*extra.GetClientCount(), 25u);
}

// Unconnected, failed calls leave their outputs untouched. GetClientCount gives 0 here, not an
// empty optional.
TEST_F(PaletteShareTest, AnUnconnectedObjectDoesNothing) {
    CPaletteShare share;
    LOGPALETTE palette = OneColor(1, 2, 3);
    DWORD counter = 77;
    EXPECT_FALSE(share.ReadPalette(&palette, &counter, nullptr));
    EXPECT_EQ(palette.palPalEntry[0].peRed, 1);
    EXPECT_EQ(counter, 77u);
    EXPECT_FALSE(share.WritePalette(&palette, &counter, 0, 256));
    EXPECT_EQ(share.PeekChangeCount(), 0u);
    EXPECT_EQ(share.GetClientCount(), 0u);
    EXPECT_EQ(share.Disconnect(), -1);

    // A second Connect is refused and leaves the object disconnected.
    ASSERT_EQ(share.Connect(kChannel, 0), 0);
    // The refused second Connect also drops the first connection, so reads fail and Disconnect
    // returns -1.
    EXPECT_EQ(share.Connect(kChannel, 0), -1);
    EXPECT_FALSE(share.ReadPalette(&palette, &counter, nullptr));
    EXPECT_EQ(share.Disconnect(), -1);
}

// A 16-entry palette written over 0..256 turns entries 16..255 black. Flags come back as 1
// although 0 was written, the header stays 0x300/256, and the counter moves from 1000 to 1001.
TEST_F(PaletteShareTest, WritingFewerEntriesFillsWithBlackAndKeepsTheHeader) {
    auto share = Connected();
    LOGPALETTE palette = OneColor(200, 100, 50, 16);
    DWORD counter = 0;
    ASSERT_TRUE(share->WritePalette(&palette, &counter, 0, 256));
    EXPECT_EQ(counter, 1001u);

    LOGPALETTE read{};
    DWORD readCounter = 0;
    ASSERT_TRUE(share->ReadPalette(&read, &readCounter, nullptr));
    EXPECT_EQ(readCounter, 1001u);
    EXPECT_EQ(read.palVersion, 0x300);
    EXPECT_EQ(read.palNumEntries, 256);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY expected = i < 16 ? PALETTEENTRY{200, 100, 50, 1} : PALETTEENTRY{0, 0, 0, 1};
        EXPECT_EQ(std::memcmp(&read.palPalEntry[i], &expected, 4), 0) << "entry " << i;
    }
}

TEST_F(PaletteShareTest, WritesBeyondTheTwoHundredFiftySixEntriesAreRefused) {
    auto share = Connected();
    struct Refused {
        WORD entries;
        int first;
        int n;
    };
    for (const Refused& r : {Refused{257, 0, 256}, Refused{256, 1, 256}, Refused{256, 250, 7}, Refused{256, -1, 2},
                             Refused{256, 0, -1}}) {
        LOGPALETTE palette = OneColor(9, 9, 9);
        palette.palNumEntries = r.entries;
        DWORD counter = 5;
        EXPECT_FALSE(share->WritePalette(&palette, &counter, r.first, r.n))
            << r.entries << ' ' << r.first << ' ' << r.n;
        // A refused write leaves both the caller's counter and the block unchanged.
        EXPECT_EQ(counter, 5u);
    }
    EXPECT_EQ(MappedBlock().changeCounter, 1000u);
    EXPECT_EQ(MappedBlock().palette.palPalEntry[0].peRed, 255);

    // A range inside the palette touches only its own entries.
    const LOGPALETTE palette = OneColor(9, 9, 9);
    DWORD counter = 0;
    // 250+6 ends exactly at 256, so this range is accepted.
    ASSERT_TRUE(share->WritePalette(&palette, &counter, 250, 6));
    // Entry 249 keeps its ramp value 255-249=6.
    EXPECT_EQ(MappedBlock().palette.palPalEntry[249].peRed, 6);
    EXPECT_EQ(MappedBlock().palette.palPalEntry[250].peRed, 9);
}

TEST_F(PaletteShareTest, TheCounterWrapsToOneThousand) {
    // A counter of 0xFFFFFFFF: the next write wraps it to 1000, not 0.
    WriteFixtureFile(SavePath(), ToBytes(SavedBlock(10, 0xFFFFFFFF, 0)));
    auto share = Connected();
    const LOGPALETTE palette = OneColor(1, 2, 3);
    DWORD counter = 0;
    ASSERT_TRUE(share->WritePalette(&palette, &counter, 0, 256));
    EXPECT_EQ(counter, 1000u);
    EXPECT_EQ(share->PeekChangeCount(), 1000u);
}

TEST_F(PaletteShareTest, TheLastProgramSavesOnlyWhenTheCounterMoved) {
    // A fresh block has never been saved: the first last-one-out writes it.
    ASSERT_EQ(Connected()->Disconnect(), 0);
    // A fresh block has savedCounter 0 against changeCounter 1000, so it is saved, and
    // savedCounter becomes 1000.
    SharedPaletteBlock saved = FromBytes(ReadFixtureFile(SavePath()));
    EXPECT_EQ(saved.changeCounter, 1000u);
    EXPECT_EQ(saved.savedCounter, 1000u);

    // Loaded back with both counters equal: leaving writes nothing.
    auto share = Connected();
    // The file is removed so the check below shows whether leaving wrote anything.
    std::filesystem::remove(SavePath());
    ASSERT_EQ(share->Disconnect(), 0);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    share = Connected();
    const LOGPALETTE palette = OneColor(7, 8, 9);
    DWORD counter = 0;
    ASSERT_TRUE(share->WritePalette(&palette, &counter, 0, 256));
    ASSERT_EQ(share->Disconnect(), 0);
    saved = FromBytes(ReadFixtureFile(SavePath()));
    EXPECT_EQ(saved.changeCounter, 1001u);
    EXPECT_EQ(saved.savedCounter, 1001u);
    EXPECT_EQ(saved.palette.palPalEntry[0].peBlue, 9);
    // The saved file holds no clients of that session beyond what the block had then.
    EXPECT_EQ(saved.clientCount, 1u);
}

TEST_F(PaletteShareTest, AFailedSaveIsReportedAndStillLetsGo) {
    auto share = Connected();
    // A folder where the file should go makes the save fail.
    std::filesystem::create_directories(SavePath() / "in_the_way");
    // The save fails, yet the object is still disconnected: reads fail and a new Connect works.
    EXPECT_EQ(share->Disconnect(), -1);
    LOGPALETTE palette{};
    DWORD counter = 0;
    EXPECT_FALSE(share->ReadPalette(&palette, &counter, nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
    EXPECT_EQ(share->Connect(kChannel, 0), 0);
    // The new Connect starts with one client, not two.
    EXPECT_EQ(MappedBlock().clientCount, 1u);
}

TEST_F(PaletteShareTest, ASaveThatCannotReachTheDiskKeepsTheOldBlock) {
    ASSERT_EQ(Connected()->Disconnect(), 0);
    const Bytes old = ReadFixtureFile(SavePath());
    auto share = Connected();
    const LOGPALETTE palette = OneColor(7, 8, 9);
    DWORD counter = 0;
    ASSERT_TRUE(share->WritePalette(&palette, &counter, 0, 256));
    {
        // The block fits the save file's buffer: the write fails only when it is flushed.
        FileSizeLimit limit(100);
        // The limit of 100 bytes is far below the 2780-byte block.
        EXPECT_EQ(share->Disconnect(), -1);
    }
    // The old save is intact, and the folder holds only that one file, with nothing left beside
    // it.
    EXPECT_EQ(ReadFixtureFile(SavePath()), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SavePath().parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(PaletteShareTest, RotationMovesEveryEntryAndRefusesAFullTurn) {
    auto share = Connected();
    DWORD counter = 0;
    // Rotating by 1 moves each entry down one: entry 0 gets 254 from entry 1, and entry 255 gets
    // 255 from entry 0.
    ASSERT_TRUE(share->RotateSharedPalette(1, &counter));
    EXPECT_EQ(counter, 1001u);
    EXPECT_EQ(MappedBlock().palette.palPalEntry[0].peRed, 254);
    EXPECT_EQ(MappedBlock().palette.palPalEntry[255].peRed, 255);
    // -257 gives the same result as -1 and undoes the first rotation.
    ASSERT_TRUE(share->RotateSharedPalette(-257, &counter));
    EXPECT_EQ(MappedBlock().palette.palPalEntry[0].peRed, 255);
    // 512 is two whole turns. It is refused, and the counter stays at 1002 from the two rotations.
    EXPECT_FALSE(share->RotateSharedPalette(512, &counter));
    EXPECT_EQ(MappedBlock().changeCounter, 1002u);
}

TEST_F(PaletteShareTest, TheSummarySelectsTheLatestOfTheHighestFlaggedClients) {
    CPaletteShare first;
    CPaletteShare second;
    ASSERT_EQ(first.Connect(kChannel, 7), 0);
    ASSERT_EQ(second.Connect(kChannel, 9), 0);
    CPaletteShare sameProgram;
    // A second client with the same program id 7 on this channel is refused.
    EXPECT_EQ(sameProgram.Connect(kChannel, 7), -1);

    ASSERT_TRUE(first.SetSharedSettings({0, 0, 0, 1, 255, 0}));
    // Parameter order matches the summary: first value, step, priority, flags.
    ASSERT_TRUE(first.SetClientParams(5, 4, 2, 1));
    ASSERT_TRUE(second.SetClientParams(3, 3, 2, 1));
    SharedPaletteBlock block = MappedBlock();
    // Both clients have priority 2 and flag 1, so the later one, program 9, is chosen. The maxima
    // come from 5 and 4 of the first client.
    EXPECT_EQ(block.settings.selectedProgramId, 9u);
    EXPECT_EQ(block.summary.maxMinValue, 5);
    EXPECT_EQ(block.summary.maxStep, 4);
    EXPECT_EQ(block.summary.selectedPriority, 2);
    EXPECT_EQ(block.summary.selectedFlags, 1);
    // 5 rounded up to the next 3 + k * 3.
    EXPECT_EQ(block.settings.value, 6);

    // A chosen step of 0 counts as 1 instead of dividing by zero.
    ASSERT_TRUE(second.SetClientParams(3, 0, 9, 1));
    // Step 0 counted as 1 gives 3+3·1=6, the same value as before.
    EXPECT_EQ(MappedBlock().summary.selectedPriority, 9);
    EXPECT_EQ(MappedBlock().settings.value, 6);

    // A client without a flag of the mask is never chosen.
    ASSERT_TRUE(second.SetClientParams(3, 3, 9, 2));
    block = MappedBlock();
    // Without the flag, program 7 (first value 5, step 4) is chosen, and the expected value is
    // 5+4=9.
    EXPECT_EQ(block.settings.selectedProgramId, 7u);
    EXPECT_EQ(block.settings.value, 9);
}

TEST_F(PaletteShareTest, AMappingNoOneHoldsStartsAfreshWhateverItHolds) {
    ASSERT_EQ(Connected()->Disconnect(), 0);
    // Left behind by programs that ended: wrong size and garbage.
    WriteFixtureFile(GetRuntimeFolderPath() / PaletteShareMappingName(kChannel), Bytes(100, 0xEE));
    auto share = Connected();
    // With no client holding the mapping, Connect rebuilds it with the right magic and one client.
    EXPECT_EQ(MappedBlock().magic, kPaletteShareMagic);
    EXPECT_EQ(MappedBlock().clientCount, 1u);
}

}  // namespace
