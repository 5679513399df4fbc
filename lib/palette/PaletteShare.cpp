#include "lib/palette/PaletteShare.h"

#include "platform/win/CheckedSaveFile.h"
#include "platform/win/RegularFileRead.h"
#include "platform/win/RuntimeFolder.h"
#include "platform/win/SpecialFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

namespace {

std::string ChannelName(const char* prefix, DWORD channel) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", channel);
    return prefix + std::string(digits);
}

std::span<PaletteShareClient> Clients(SharedPaletteBlock& block) {
    // Bounded even if the count in the shared memory were ever damaged.
    return {block.clients, std::min(block.clientCount, kMaxPaletteShareClients)};
}

// Removes the matching entries; the others keep their order.
template <typename Drop>
void RemoveClientsIf(SharedPaletteBlock& block, Drop drop) {
    const auto clients = Clients(block);
    const auto kept = std::remove_if(clients.begin(), clients.end(), drop);
    block.clientCount = static_cast<DWORD>(kept - clients.begin());
}

DWORD BumpChangeCounter(SharedPaletteBlock& block) {
    DWORD counter = block.changeCounter + 1;
    if (counter == 0) counter = kMinChangeCounter;
    block.changeCounter = counter;
    return counter;
}

// The white-to-black grey ramp of a block made afresh, with no client yet.
void InitBlock(SharedPaletteBlock& block) {
    std::memset(&block, 0, sizeof block);
    block.magic = kPaletteShareMagic;
    block.blockSize = sizeof block;
    block.version = kPaletteShareBlockVersion;
    block.changeCounter = 1;
    block.nextClientId = 1;
    block.settings.limit = 255;
    block.palette.palVersion = kPaletteVersion;
    block.palette.palNumEntries = kMaxPaletteEntries;
    for (int i = 0; i < kMaxPaletteEntries; ++i) {
        const BYTE level = static_cast<BYTE>(255 - i);
        block.palette.palPalEntry[i] = {level, level, level, PC_RESERVED};
    }
}

// A saved block counts only when it is a whole regular file of exactly one block with the
// right magic; anything else is ignored, never trusted.
bool ReadSavedBlock(const std::filesystem::path& path, SharedPaletteBlock& out) {
    const std::optional<RegularFileRead> read = ReadRegularFile(path, nullptr, sizeof out);
    if (!read || read->bytes.size() != sizeof out) return false;
    std::memcpy(&out, read->bytes.constData(), sizeof out);
    return out.magic == kPaletteShareMagic;
}

}  // namespace

std::string PaletteShareMutexName(DWORD channel) { return ChannelName("Quillon_palette_mutex", channel); }

std::string PaletteShareMappingName(DWORD channel) { return ChannelName("Quillon_palette_memmap_file", channel); }

std::unique_ptr<RuntimeFileWatch> WatchPaletteShare(DWORD channel, std::function<void()> onWrite) {
    return RuntimeFileWatch::Create(PaletteShareMappingName(channel), std::move(onWrite));
}

CPaletteShare::~CPaletteShare() {
    if (m_pLock) Disconnect();
}

int CPaletteShare::Connect(DWORD channel, DWORD programId) {
    if (m_pLock) {
        Disconnect();
        return -1;
    }
    const std::string mappingName = PaletteShareMappingName(channel);
    const std::filesystem::path localFolder = GetSpecialFolderPath(SpecialFolder::LocalAppData);
    m_datPath = localFolder.empty() ? std::filesystem::path() : localFolder / "Quillon" / (mappingName + ".dat");

    std::error_code error;
    std::filesystem::path loadPath;
    if (!m_datPath.empty() && std::filesystem::exists(m_datPath, error)) {
        loadPath = m_datPath;
    } else {
        // Made now so that the last program can save there later.
        if (!m_datPath.empty()) std::filesystem::create_directories(m_datPath.parent_path(), error);
        const std::filesystem::path commonFolder = GetSpecialFolderPath(SpecialFolder::CommonAppData);
        const std::filesystem::path fallback = commonFolder / "Quillon" / (mappingName + ".dat");
        if (!commonFolder.empty() && std::filesystem::exists(fallback, error)) loadPath = fallback;
    }

    m_pLock = std::make_unique<PaletteShareLock>(NamedMutex::Create(PaletteShareMutexName(channel)));
    if (!Attach(channel, programId, loadPath)) {
        // Nothing of ours is in the block yet, so there is no need to wait for the lock again.
        Release();
        return -1;
    }
    m_programId = programId;
    m_channel = channel;
    return 0;
}

bool CPaletteShare::Attach(DWORD channel, DWORD programId, const std::filesystem::path& loadPath) {
    PaletteShareLock::Guard guard(*m_pLock);
    if (!guard) return false;
    m_hMapping = FileMapping::Create(PaletteShareMappingName(channel), sizeof(SharedPaletteBlock));
    if (!m_hMapping) return false;
    if (m_hMapping->AlreadyExisted()) return JoinBlock(programId);

    InitBlock(m_block);
    if (!AddClient(programId)) return false;
    // Loaded while the lock is still held, so that no other program's write or client id
    // can be overwritten by the file.
    LoadSavedBlock(loadPath);
    UpdateSummary(&m_block.settings, &m_block.summary);
    return m_hMapping->Write(0, &m_block, sizeof m_block);
}

bool CPaletteShare::JoinBlock(DWORD programId) {
    if (!m_hMapping->Read(0, &m_block, sizeof m_block) || m_block.magic != kPaletteShareMagic) return false;
    const SharedPaletteBlock before = m_block;
    PruneDeadClients();
    if (m_block.clientCount >= kMaxPaletteShareClients) return false;
    const auto clients = Clients(m_block);
    const auto sameProgram = [programId](const PaletteShareClient& c) { return c.programId == programId; };
    if (programId != 0 && std::any_of(clients.begin(), clients.end(), sameProgram)) return false;
    return AddClient(programId) && StoreBlock(before);
}

bool CPaletteShare::AddClient(DWORD programId) {
    SharedPaletteBlock& block = m_block;
    // Ids wrap, and a saved block may bring any next id: one still in use, by an entry of the
    // table or a living holder's mark, is skipped, and so is 0, which stands for none.
    const auto clients = Clients(block);
    DWORD clientId = block.nextClientId;
    for (int tries = 0;; ++tries, ++clientId) {
        if (tries > 2 * static_cast<int>(kMaxPaletteShareClients)) return false;
        const bool listed = std::any_of(clients.begin(), clients.end(),
                                        [clientId](const PaletteShareClient& c) { return c.clientId == clientId; });
        if (clientId != 0 && !listed && m_hMapping->MarkPresent(clientId)) break;
    }
    block.clients[block.clientCount] = {programId, clientId, 0, 1, 1, 0, 0};
    ++block.clientCount;
    block.nextClientId = clientId + 1;
    m_clientId = clientId;
    return true;
}

bool CPaletteShare::StoreBlock(const SharedPaletteBlock& before) {
    const auto* old = reinterpret_cast<const BYTE*>(&before);
    const auto* now = reinterpret_cast<const BYTE*>(&m_block);
    std::size_t first = 0;
    std::size_t end = sizeof m_block;
    while (first < end && old[first] == now[first]) ++first;
    while (end > first && old[end - 1] == now[end - 1]) --end;
    // Only the bytes that changed, so that a write touches no more than it must.
    return first == end || m_hMapping->Write(first, now + first, end - first);
}

bool CPaletteShare::CurrentBlock() {
    if (!m_hMapping) return false;
    const bool named = m_hMapping->IsStillNamed();
    if (named && m_hMapping->Read(0, &m_block, sizeof m_block)) return true;
    SharedPaletteBlock orphan;
    if (named) {
        // Shrunk under us, so damaged: a new block takes its name, and the others follow.
        RemoveRuntimeFile(PaletteShareMappingName(m_channel));
    } else if (m_hMapping->Read(0, &orphan, sizeof orphan) && orphan.magic == kPaletteShareMagic) {
        m_block = orphan;  // newer than our copy when another program wrote meanwhile
    }
    return MoveToNamedBlock();
}

bool CPaletteShare::MoveToNamedBlock() {
    // The mapping held until now, and our mark in it, stay until the named one opens: a name
    // refused for a moment must not leave the program without a block for good.
    auto named = FileMapping::Create(PaletteShareMappingName(m_channel), sizeof(SharedPaletteBlock));
    if (!named) return false;
    // Our mark kept the block from being made afresh; if the name leads back to it, we stay.
    if (m_clientId != 0 && m_hMapping->IsStillNamed()) return m_hMapping->Read(0, &m_block, sizeof m_block);
    const SharedPaletteBlock ours = m_block;
    m_clientId = 0;
    m_hMapping = std::move(named);
    if (m_hMapping->AlreadyExisted()) return JoinBlock(m_programId);
    // No living program holds the named block: it goes on with our palette and counters,
    // and the others join it as they find it.
    m_block = ours;
    m_block.clientCount = 0;
    if (!AddClient(m_programId)) return false;
    UpdateSummary(&m_block.settings, &m_block.summary);
    return m_hMapping->Write(0, &m_block, sizeof m_block);
}

void CPaletteShare::LoadSavedBlock(const std::filesystem::path& loadPath) {
    SharedPaletteBlock& block = m_block;
    SharedPaletteBlock saved;
    if (!loadPath.empty() && ReadSavedBlock(loadPath, saved)) {
        // The counters, the palette, the reserved bytes and the next client id; the client
        // table stays ours. An id already handed out is never handed out again.
        const DWORD nextClientId = std::max(saved.nextClientId, block.nextClientId);
        std::memcpy(&block, &saved, offsetof(SharedPaletteBlock, clientCount));
        block.nextClientId = nextClientId;
        // Readers rely on a whole palette, whatever the file claimed.
        block.palette.palVersion = kPaletteVersion;
        block.palette.palNumEntries = kMaxPaletteEntries;
    }
    if (block.changeCounter < kMinChangeCounter) block.changeCounter = kMinChangeCounter;
}

int CPaletteShare::Disconnect() {
    const int result = m_pLock ? Detach() : -1;
    Release();
    return result;
}

int CPaletteShare::Detach() {
    PaletteShareLock::Guard guard(*m_pLock);
    if (!guard || !CurrentBlock()) return -1;
    const SharedPaletteBlock before = m_block;
    const SharedPaletteBlock& block = m_block;
    PruneDeadClients();
    int result = 0;
    const bool last = block.clientCount == 1 && block.clients[0].clientId == m_clientId;
    if (last && block.changeCounter != block.savedCounter && block.magic == kPaletteShareMagic && !SaveBlock()) {
        result = -1;
    }
    RemoveClient(m_clientId);
    if (!StoreBlock(before)) result = -1;
    // Let go of the mapping while the lock is held: the next program then sees whether
    // anyone is still attached.
    m_hMapping.reset();
    return result;
}

void CPaletteShare::Release() {
    m_hMapping.reset();
    m_pLock.reset();
    m_clientId = 0;
}

bool CPaletteShare::SaveBlock() {
    if (m_datPath.empty()) return false;
    SharedPaletteBlock snapshot = m_block;
    snapshot.savedCounter = snapshot.changeCounter;
    // Written under the lock, so no write can slip in unsaved, and renamed into place, so
    // that a reader never finds a short file.
    CheckedSaveFile file(m_datPath);
    if (!file.Open(nullptr)) return false;
    const bool written = file.write(reinterpret_cast<const char*>(&snapshot), sizeof snapshot) == sizeof snapshot;
    if (!written || !file.Commit(nullptr)) return false;
    m_block.savedCounter = snapshot.savedCounter;
    return true;
}

void CPaletteShare::RemoveClient(DWORD clientId) {
    RemoveClientsIf(m_block, [clientId](const PaletteShareClient& client) { return client.clientId == clientId; });
    UpdateSummary(&m_block.settings, &m_block.summary);
}

void CPaletteShare::PruneDeadClients() {
    // A program that ended without disconnecting no longer marks its client id present.
    RemoveClientsIf(m_block, [this](const PaletteShareClient& client) {
        return client.clientId != m_clientId && !m_hMapping->IsPresent(client.clientId);
    });
    UpdateSummary(&m_block.settings, &m_block.summary);
}

template <typename Work>
bool CPaletteShare::WithLockedBlock(Work&& work) {
    if (!m_pLock) return false;
    PaletteShareLock::Guard guard(*m_pLock);
    if (!guard || !CurrentBlock()) return false;
    const SharedPaletteBlock before = m_block;
    return work(m_block) && StoreBlock(before);
}

bool CPaletteShare::ReadPalette(LOGPALETTE* out, DWORD* counterOut, PaletteShareSettings* settingsOut) {
    return WithLockedBlock([&](SharedPaletteBlock& block) {
        *out = block.palette;
        *counterOut = block.changeCounter;
        if (settingsOut) *settingsOut = block.settings;
        return true;
    });
}

bool CPaletteShare::WritePalette(const LOGPALETTE* pal, DWORD* counterOut, int first, int n) {
    // Anything larger would run past the 256 entries of the block.
    if (pal->palNumEntries > kMaxPaletteEntries || first < 0 || n < 0 || first > kMaxPaletteEntries - n) {
        return false;
    }
    const int count = pal->palNumEntries == 0 ? kMaxPaletteEntries : pal->palNumEntries;
    PALETTEENTRY entries[kMaxPaletteEntries] = {};
    std::copy_n(pal->palPalEntry, count, entries);
    for (PALETTEENTRY& entry : entries) entry.peFlags = PC_RESERVED;
    return WithLockedBlock([&](SharedPaletteBlock& block) {
        std::copy_n(entries + first, n, block.palette.palPalEntry + first);
        *counterOut = BumpChangeCounter(block);
        return true;
    });
}

DWORD CPaletteShare::PeekChangeCount() const {
    // A block that was replaced or shrank answers 0, which no block holds, so that the caller
    // reads under the lock, which follows the block to its new place.
    DWORD counter = 0;
    if (!m_hMapping || !m_hMapping->IsStillNamed() ||
        !m_hMapping->Read(offsetof(SharedPaletteBlock, changeCounter), &counter, sizeof counter)) {
        return 0;
    }
    return counter;
}

std::optional<DWORD> CPaletteShare::GetClientCount() {
    if (!m_hMapping) return 0;
    DWORD count = 0;
    const bool read = WithLockedBlock([&](SharedPaletteBlock& block) {
        PruneDeadClients();
        count = block.clientCount;
        return true;
    });
    if (!read) return std::nullopt;
    return count;
}

DWORD CPaletteShare::GetChangeCount() {
    DWORD counter = 0;
    WithLockedBlock([&](SharedPaletteBlock& block) {
        counter = block.changeCounter;
        return true;
    });
    return counter;
}

bool CPaletteShare::RotateSharedPalette(int n, DWORD* counterOut) {
    return WithLockedBlock([&](SharedPaletteBlock& block) {
        const int count = block.palette.palNumEntries;
        // An empty palette has nothing to rotate, and more than 256 entries are not there.
        if (count == 0 || count > kMaxPaletteEntries) return false;
        const int shift = (n % count + count) % count;
        if (shift == 0) return false;
        PALETTEENTRY rotated[kMaxPaletteEntries] = {};
        for (int k = 0; k < count; ++k) rotated[k] = block.palette.palPalEntry[(k + shift) % count];
        std::copy_n(rotated, kMaxPaletteEntries, block.palette.palPalEntry);
        *counterOut = BumpChangeCounter(block);
        return true;
    });
}

bool CPaletteShare::SetClientParams(WORD minValue, WORD step, WORD priority, WORD flags) {
    return WithLockedBlock([&](SharedPaletteBlock& block) {
        const auto clients = Clients(block);
        const auto own = std::find_if(clients.begin(), clients.end(),
                                      [this](const PaletteShareClient& c) { return c.clientId == m_clientId; });
        if (own == clients.end()) return false;
        own->minValue = minValue;
        own->step = step;
        own->priority = priority;
        own->flags = flags;
        UpdateSummary(&block.settings, &block.summary);
        return true;
    });
}

bool CPaletteShare::SetSharedSettings(const PaletteShareSettings& settings) {
    return WithLockedBlock([&](SharedPaletteBlock& block) {
        block.settings = settings;
        UpdateSummary(&block.settings, &block.summary);
        return true;
    });
}

void CPaletteShare::UpdateSummary(PaletteShareSettings* settings, PaletteShareSummary* summary) {
    *summary = {1, 1, 0, 0};
    settings->selectedProgramId = 0;
    PaletteShareClient candidate{0, 0, 0, 1, 1, 0, 0};
    for (const PaletteShareClient& client : Clients(m_block)) {
        summary->maxMinValue = std::max(summary->maxMinValue, client.minValue);
        summary->maxStep = std::max(summary->maxStep, client.step);
        // A later entry wins a tie.
        if ((settings->flagMask & client.flags) != 0 && client.priority >= candidate.priority) {
            candidate = client;
            settings->selectedProgramId = client.programId;
        }
    }
    settings->value = std::max(settings->value, summary->maxMinValue);
    if (settings->selectedProgramId == 0) return;
    summary->selectedPriority = candidate.priority;
    summary->selectedFlags = candidate.flags;
    // A step of 0 can only come from a damaged entry; it would divide by zero.
    const WORD step = std::max<WORD>(candidate.step, 1);
    const WORD offset = static_cast<WORD>(static_cast<WORD>(settings->value - candidate.minValue) % step);
    if (offset != 0) settings->value = static_cast<WORD>(settings->value + (step - offset));
}
