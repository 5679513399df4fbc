#pragma once
// One settings file that holds registry keys and their typed values: the user's store
// (HKCU) and the installation's machine store (HKLM). Key and value names are matched
// without regard to case. Each value keeps its type in its text ("dword:0000002a",
// "sz:text", "hex:01,ff"), so that a DWORD and the string "42" stay apart.

#include "platform/win/SettingsFile.h"
#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <variant>

// A folder or file relative to the store's own folder ("path:../../bin/"). The build
// writes these into the machine store so that the installation can be moved; they
// read back as absolute paths, with a trailing separator kept.
struct StoreRelativePath {
    QString relative;
};

// DWORD, string, binary, or (written only) a store-relative path.
using RegistryValue = std::variant<DWORD, QString, QByteArray, StoreRelativePath>;

class RegistryStore {
public:
    // ReadOnly: a store nothing writes through this class again (the machine store).
    enum class Access { ReadOnly, ReadWrite };

    // Opens the file (which need not exist yet). Of a damaged file the values that can be read
    // are used; before it is written again, the file as it was is copied beside it.
    RegistryStore(const std::filesystem::path& file, Access access);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // $XDG_CONFIG_HOME/Quillon/registry.ini (else ~/.config/Quillon/registry.ini).
    static std::filesystem::path UserStoreFile();
    // $QUILLON_MACHINE_STORE when set, else share/quillon/registry.ini beside the program's
    // bin/ folder; empty when neither is known (no application object).
    static std::filesystem::path MachineStoreFile();

    // Key paths use backslashes ("Software\Quillon\Brackwell"); the empty path is the root.
    // A key exists while it or a key below it holds a value.
    LONG CheckKey(const QString& keyPath) const;
    // A store-relative path comes back resolved, as a string.
    LONG Query(const QString& keyPath, const QString& valueName, RegistryValue& value) const;
    // Reaches the file at once, unless writes are held.
    LONG Set(const QString& keyPath, const QString& valueName, const RegistryValue& value);

    // From now on values stay in memory until Sync.
    void HoldWrites() { m_writesHeld = true; }
    // Writes what was set to the file, merged with what other programs wrote meanwhile: under
    // a lock file, the file is read again if it changed, and replaced whole.
    LONG Sync();
    const std::filesystem::path& File() const { return m_file; }

private:
    // Which version of the file was read: another program's write changes one of these.
    struct FileStamp {
        off_t size = -1;
        timespec modified{};
        ino_t inode = 0;
        bool operator==(const FileStamp& other) const;
    };
    static FileStamp StampOf(const std::filesystem::path& file);

    void Load();
    void KeepDamagedFile();

    std::filesystem::path m_file;
    Access m_access;
    SettingsFile m_contents;
    FileStamp m_stamp;
    std::map<QString, QString> m_changed;  // the texts set since the last write, by key
    bool m_unsafeToWrite = false;  // damaged, and no copy of it could be kept
    bool m_writesHeld = false;
};
