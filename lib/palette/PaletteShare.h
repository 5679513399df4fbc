#pragma once
// One program's connection to the palette that the running programs share. The block lives
// in a named mapping guarded by a named lock; readers compare the change counter, and may
// watch the mapping's file to learn when to look (every write to the block goes through it). The last program to leave saves the block to a file in the user's data
// folder, and the program that makes the block afresh loads it back.

#include "lib/palette/PaletteShareLock.h"
#include "lib/palette/SharedPaletteBlock.h"

#include "platform/win/FileMapping.h"
#include "platform/win/RuntimeFileWatch.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Names of the lock and the mapping of a channel; the block file is the mapping name + ".dat".
std::string PaletteShareMutexName(DWORD channel);
std::string PaletteShareMappingName(DWORD channel);
// The channel that the programs share their palette on.
inline constexpr DWORD kPaletteShareChannel = 1;

// Calls onWrite, on a thread of its own, after any program wrote the channel's block or the
// block was replaced; null when the block's folder cannot be watched. Its Follow keeps it on
// the block's folder when that was removed and made again.
std::unique_ptr<RuntimeFileWatch> WatchPaletteShare(DWORD channel, std::function<void()> onWrite);

class CPaletteShare {
public:
    CPaletteShare() = default;
    ~CPaletteShare();
    CPaletteShare(const CPaletteShare&) = delete;
    CPaletteShare& operator=(const CPaletteShare&) = delete;

    // 0 when connected, -1 otherwise; a failure leaves the object disconnected, and so does a
    // second Connect.
    int Connect(DWORD channel, DWORD programId);
    // 0, or -1 when not connected, the lock failed or the block file could not be written.
    // Always lets go of everything.
    int Disconnect();

    // Copies the palette (256 entries), the change counter and, when asked, the settings.
    // False, with nothing written, when not connected or the lock fails.
    bool ReadPalette(LOGPALETTE* out, DWORD* counterOut, PaletteShareSettings* settingsOut);
    // Writes entries first .. first + n - 1 of pal (flags become PC_RESERVED; entries beyond
    // its count are black) and bumps the counter, which *counterOut receives. Refuses a
    // palette of more than 256 entries and a range beyond entry 255.
    bool WritePalette(const LOGPALETTE* pal, DWORD* counterOut, int first, int n);
    // The change counter without the lock (possibly one write behind); 0 when not connected.
    DWORD PeekChangeCount() const;
    // The attached programs, after dropping those that ended without leaving; 0 when not
    // connected, nothing when the lock fails.
    std::optional<DWORD> GetClientCount();
    // The change counter under the lock; 0 when not connected or the lock fails.
    DWORD GetChangeCount();
    // Moves every entry n places towards index 0 (wrapping) and bumps the counter. False when
    // nothing moves.
    bool RotateSharedPalette(int n, DWORD* counterOut);
    bool SetClientParams(WORD minValue, WORD step, WORD priority, WORD flags);
    bool SetSharedSettings(const PaletteShareSettings& settings);

private:
    bool Attach(DWORD channel, DWORD programId, const std::filesystem::path& loadPath);
    int Detach();
    void Release();
    // Joins an existing block as one more client; false when it is foreign or full.
    bool JoinBlock(DWORD programId);
    bool AddClient(DWORD programId);
    // Writes the bytes of m_block that differ from `before`.
    bool StoreBlock(const SharedPaletteBlock& before);
    // Reads the block into m_block under the lock. A block file deleted or replaced under
    // the running programs is followed to what its name leads to, and a shrunk (damaged) one
    // replaced, so that the programs neither fault nor split into two palettes.
    bool CurrentBlock();
    bool MoveToNamedBlock();
    void RemoveClient(DWORD clientId);
    void PruneDeadClients();
    void LoadSavedBlock(const std::filesystem::path& loadPath);
    bool SaveBlock();
    // Recomputes both records from the client table; called with the lock held.
    void UpdateSummary(PaletteShareSettings* settings, PaletteShareSummary* summary);
    // Runs work on the block under the lock; false when not connected or the lock fails.
    template <typename Work>
    bool WithLockedBlock(Work&& work);

    std::unique_ptr<PaletteShareLock> m_pLock;
    std::unique_ptr<FileMapping> m_hMapping;
    SharedPaletteBlock m_block{};  // the block as last read or written under the lock
    DWORD m_programId = 0;
    DWORD m_clientId = 0;
    DWORD m_channel = 0;
    std::filesystem::path m_datPath;
};
