#pragma once
// The block that the running programs share for their common palette, and the same bytes
// as the saved block file. Little-endian and byte-exact: every size and offset is checked.

#include "platform/win/WinTypes.h"

#include <cstddef>

inline constexpr DWORD kPaletteShareMagic = 0x7531173A;
inline constexpr DWORD kPaletteShareBlockVersion = 1;
inline constexpr DWORD kMaxPaletteShareClients = 25;
// A block set up by a program never counts fewer changes, so that 0 always means "none seen".
inline constexpr DWORD kMinChangeCounter = 1000;

// One attached program.
struct PaletteShareClient {
    DWORD programId;
    DWORD clientId;
    DWORD reserved;
    WORD minValue;
    WORD step;
    WORD priority;
    WORD flags;
};

struct PaletteShareSummary {
    WORD maxMinValue;
    WORD maxStep;
    WORD selectedPriority;
    WORD selectedFlags;
};

struct PaletteShareSettings {
    DWORD reserved0;
    DWORD selectedProgramId;
    WORD value;
    WORD flagMask;
    WORD limit;
    WORD reserved1;
};

struct SharedPaletteBlock {
    DWORD magic;
    DWORD blockSize;
    DWORD version;
    DWORD savedCounter;   // changeCounter at the last save to the block file
    DWORD changeCounter;  // bumped by every write
    LOGPALETTE palette;
    BYTE reserved[1200];  // kept as it is, also through the block file
    DWORD nextClientId;
    DWORD clientCount;
    PaletteShareClient clients[kMaxPaletteShareClients];
    PaletteShareSummary summary;
    PaletteShareSettings settings;
};

static_assert(sizeof(PaletteShareClient) == 20);
static_assert(offsetof(PaletteShareClient, clientId) == 4);
static_assert(offsetof(PaletteShareClient, reserved) == 8);
static_assert(offsetof(PaletteShareClient, minValue) == 12);
static_assert(offsetof(PaletteShareClient, step) == 14);
static_assert(offsetof(PaletteShareClient, priority) == 16);
static_assert(offsetof(PaletteShareClient, flags) == 18);

static_assert(sizeof(PaletteShareSummary) == 8);
static_assert(offsetof(PaletteShareSummary, maxStep) == 2);
static_assert(offsetof(PaletteShareSummary, selectedPriority) == 4);
static_assert(offsetof(PaletteShareSummary, selectedFlags) == 6);

static_assert(sizeof(PaletteShareSettings) == 16);
static_assert(offsetof(PaletteShareSettings, selectedProgramId) == 4);
static_assert(offsetof(PaletteShareSettings, value) == 8);
static_assert(offsetof(PaletteShareSettings, flagMask) == 10);
static_assert(offsetof(PaletteShareSettings, limit) == 12);
static_assert(offsetof(PaletteShareSettings, reserved1) == 14);

static_assert(sizeof(SharedPaletteBlock) == 2780);
static_assert(offsetof(SharedPaletteBlock, blockSize) == 4);
static_assert(offsetof(SharedPaletteBlock, version) == 8);
static_assert(offsetof(SharedPaletteBlock, savedCounter) == 12);
static_assert(offsetof(SharedPaletteBlock, changeCounter) == 16);
static_assert(offsetof(SharedPaletteBlock, palette) == 20);
static_assert(offsetof(SharedPaletteBlock, reserved) == 1048);
static_assert(offsetof(SharedPaletteBlock, nextClientId) == 2248);
static_assert(offsetof(SharedPaletteBlock, clientCount) == 2252);
static_assert(offsetof(SharedPaletteBlock, clients) == 2256);
static_assert(offsetof(SharedPaletteBlock, summary) == 2756);
static_assert(offsetof(SharedPaletteBlock, settings) == 2764);
