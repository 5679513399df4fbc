/*
 * Serves the registry calls from RegistryStore files. Each HKEY points to a RegistryKey with its
 * root flag, backslash path, write permission and shared store. The two roots are static keys with
 * no store; every opened key is a heap RegistryKey that RegCloseKey deletes. OpenStore keeps one
 * store per root in globals and reuses it while the file stays the same. RegistryWriteBatch counts
 * nesting in g_batchDepth; while that is above zero the user's store holds its writes, and they
 * are released when the last batch ends.
 */
#include "platform/win/Registry.h"

#include "platform/win/RegistryStore.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

struct RegistryKey {
    bool machine = false;
    QString path;  // backslash-separated, from the root
    bool writable = false;
    std::shared_ptr<RegistryStore> store;  // null for the two roots
};

namespace {

// With no store, the roots themselves cannot be queried or set (ERROR_INVALID_HANDLE): open an
// empty subKey below a root first.
RegistryKey g_currentUser{false, {}, false, nullptr};
RegistryKey g_localMachine{true, {}, false, nullptr};

// The stores, each read once for the process while its file stays the same (another file, as
// tests set it, makes another store) and again only when another program changed it.
std::shared_ptr<RegistryStore> g_userStore;
std::shared_ptr<RegistryStore> g_machineStore;
// The batches alive: the user's store holds its writes meanwhile.
int g_batchDepth = 0;

std::shared_ptr<RegistryStore> OpenStore(const std::filesystem::path& file, bool machine) {
    // A reference, so that making a new store replaces the global itself.
    std::shared_ptr<RegistryStore>& store = machine ? g_machineStore : g_userStore;
    if (store && store->File() == std::filesystem::absolute(file)) {
        store->ReadAgainIfChanged();
    } else {
        if (store) store->Sync();  // what a batch held reaches its own file
        store = std::make_shared<RegistryStore>(
            file, machine ? RegistryStore::Access::ReadOnly : RegistryStore::Access::ReadWrite);
    }
    // A store opened or reused during a batch holds its writes as well, so switching files in the
    // middle of a batch keeps batching.
    if (!machine && g_batchDepth > 0) store->HoldWrites();
    return store;
}

// A null subKey thus opens the root itself, and a null value name becomes the empty name, which
// the store refuses.
QString FromWide(const wchar_t* text) { return text ? QString::fromWCharArray(text) : QString(); }

QString JoinPath(const QString& parent, const QString& child) {
    if (parent.isEmpty()) return child;
    if (child.isEmpty()) return parent;
    // "Software" and "Prefs" give "Software\Prefs"; doubled separators are skipped later, when the
    // store splits the path.
    return parent + QLatin1Char('\\') + child;
}

// KEY_READ carries neither bit, so it opens read-only; KEY_WRITE and KEY_ALL_ACCESS ask for
// writing.
bool WantsWrite(REGSAM access) { return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0; }

// The key holds the store behind its root for its life.
LONG OpenKey(HKEY root, const wchar_t* subKey, REGSAM access, bool create, HKEY* result, DWORD* disposition) {
    if (!root || !result) return ERROR_INVALID_HANDLE;
    *result = nullptr;
    const bool writable = create || WantsWrite(access);
    // Creating counts as writing, so RegCreateKeyExW under HKEY_LOCAL_MACHINE is refused even with
    // read access.
    if (root->machine && writable) return ERROR_ACCESS_DENIED;
    const std::filesystem::path file = root->machine ? RegistryStore::MachineStoreFile()
                                                     : RegistryStore::UserStoreFile();
    // The path is empty when no config location exists or, for the machine store, when no
    // application object exists.
    if (file.empty()) return ERROR_FILE_NOT_FOUND;
    auto key = std::make_unique<RegistryKey>(
        RegistryKey{root->machine, JoinPath(root->path, FromWide(subKey)), writable, OpenStore(file, root->machine)});
    const LONG exists = key->store->CheckKey(key->path);
    // A missing key is accepted only when creating; any other error, such as a path part with a
    // slash, fails both the open and the create.
    if (exists != ERROR_SUCCESS && !(create && exists == ERROR_FILE_NOT_FOUND)) return exists;
    if (disposition) *disposition = exists == ERROR_SUCCESS ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = key.release();
    return ERROR_SUCCESS;
}

bool IsRoot(HKEY key) { return key == &g_currentUser || key == &g_localMachine; }

}  // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &g_localMachine;

LONG RegOpenKeyExW(HKEY root, const wchar_t* subKey, DWORD /*options*/, REGSAM access, HKEY* result) {
    return OpenKey(root, subKey, access, false, result, nullptr);
}

LONG RegCreateKeyExW(HKEY root, const wchar_t* subKey, DWORD /*reserved*/, const wchar_t* /*keyClass*/,
                     DWORD /*options*/, REGSAM access, const void* /*securityAttributes*/, HKEY* result,
                     DWORD* disposition) {
    return OpenKey(root, subKey, access, true, result, disposition);
}

LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                      DWORD* cbData) {
    if (!key || !key->store) return ERROR_INVALID_HANDLE;
    // A buffer without a size could not be checked, so it is refused.
    if (data && !cbData) return ERROR_INVALID_PARAMETER;
    RegistryValue value;
    const LONG found = key->store->Query(key->path, FromWide(valueName), value);
    if (found != ERROR_SUCCESS) return found;

    DWORD valueType = REG_NONE;
    QByteArray bytes;
    if (const auto* dword = std::get_if<DWORD>(&value)) {
        valueType = REG_DWORD;
        // The four bytes go out in the host's byte order.
        bytes = QByteArray(reinterpret_cast<const char*>(dword), sizeof(DWORD));
    } else if (const auto* text = std::get_if<QString>(&value)) {
        valueType = REG_SZ;
        std::wstring wide = text->toStdWString();
        bytes = QByteArray(reinterpret_cast<const char*>(wide.c_str()),
                           static_cast<qsizetype>((wide.size() + 1) * sizeof(wchar_t)));
    } else {
        valueType = REG_BINARY;
        bytes = std::get<QByteArray>(value);
    }
    if (type) *type = valueType;
    if (!cbData) return ERROR_SUCCESS;
    const DWORD capacity = *cbData;
    *cbData = static_cast<DWORD>(bytes.size());
    if (!data) return ERROR_SUCCESS;
    if (capacity < *cbData) return ERROR_MORE_DATA;
    std::memcpy(data, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, const wchar_t* valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD cbData) {
    if (!key || !key->store) return ERROR_INVALID_HANDLE;
    if (!key->writable) return ERROR_ACCESS_DENIED;
    if (!data && cbData != 0) return ERROR_INVALID_PARAMETER;
    RegistryValue value;
    switch (type) {
    case REG_DWORD: {
        // Exactly four bytes; any other size is refused.
        if (cbData != sizeof(DWORD)) return ERROR_INVALID_PARAMETER;
        DWORD number = 0;
        std::memcpy(&number, data, sizeof number);
        value = number;
        break;
    }
    case REG_SZ: {
        // Copied first: the caller's bytes need not be aligned for wchar_t.
        std::wstring text(cbData / sizeof(wchar_t), L'\0');
        if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(wchar_t));
        // The text ends at its first NUL, so a counted terminator is dropped: 12 bytes holding
        // "ab" and a NUL store "ab".
        text.resize(wcsnlen(text.c_str(), text.size()));
        value = QString::fromStdWString(text);
        break;
    }
    case REG_BINARY:
        value = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(cbData));
        break;
    default:
        return ERROR_INVALID_PARAMETER;
    }
    // The store may still refuse: ERROR_ACCESS_DENIED on a read-only store, or ERROR_BADDB when
    // the file may not be written, although the value then reads back in memory.
    return key->store->Set(key->path, FromWide(valueName), value);
}

LONG RegCloseKey(HKEY key) {
    if (!key) return ERROR_INVALID_HANDLE;
    // The roots are static objects and are never deleted.
    if (!IsRoot(key)) delete key;
    return ERROR_SUCCESS;
}

RegistryWriteBatch::RegistryWriteBatch() { ++g_batchDepth; }

RegistryWriteBatch::~RegistryWriteBatch() {
    // Only the end of the outermost batch writes, and only when the user's store was opened; the
    // result of the write is discarded.
    if (--g_batchDepth == 0 && g_userStore) g_userStore->ReleaseWrites();
}
