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
#include <vector>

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

    // A file that is there but cannot be read, and why.
    struct Refusal {
        std::filesystem::path file;
        QString reason;
    };

    // Opens the file (which need not exist yet). Of a damaged file the values that can be read
    // are used; before it is written again, the file as it was is copied beside it, once. A file
    // that cannot be read (a folder, a pipe or a device in its place, no permission, a read
    // error) is never written: the values set stay in memory, and Set answers ERROR_BADDB.
    RegistryStore(const std::filesystem::path& file, Access access);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // $XDG_CONFIG_HOME/Quillon/registry.ini (else ~/.config/Quillon/registry.ini).
    static std::filesystem::path UserStoreFile();
    // $QUILLON_MACHINE_STORE when set, else share/quillon/registry.ini beside the program's
    // bin/ folder; empty when neither is known (no application object).
    static std::filesystem::path MachineStoreFile();

    // The files refused since the last call, each once in the process's life, so that the
    // application can tell the user; each was also told on standard error.
    static std::vector<Refusal> TakeRefusals();

    // Reads the file again when its stamp shows that another program changed it.
    void ReadAgainIfChanged();

    // Key paths use backslashes ("Software\Quillon\Brackwell"); the empty path is the root.
    // A key exists while it or a key below it holds a value.
    LONG CheckKey(const QString& keyPath) const;
    // A store-relative path comes back resolved, as a string.
    LONG Query(const QString& keyPath, const QString& valueName, RegistryValue& value) const;
    // Reaches the file at once, unless writes are held.
    LONG Set(const QString& keyPath, const QString& valueName, const RegistryValue& value);

    // From now on values stay in memory until Sync.
    void HoldWrites() { m_writesHeld = true; }
    // Ends HoldWrites: what was set goes to the file now.
    LONG ReleaseWrites();
    // Writes what was set to the file, merged with what other programs wrote meanwhile: under
    // a lock file, the file is read again (whatever its stamp says, since a stamp can repeat)
    // and replaced whole.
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

    // Reads the file whole; false when it is there but cannot be read (the store then refuses it).
    bool Load();
    void KeepDamagedFile();
    void Refuse(const QString& reason);
    bool MayWrite() const { return !m_unsafeToWrite && !m_unreadable; }

    std::filesystem::path m_file;
    Access m_access;
    SettingsFile m_contents;
    FileStamp m_stamp;
    std::map<QString, QString> m_changed;  // the texts set since the last write, by key
    bool m_damageSeen = false;  // the damaged file was set aside (or that failed) and reported
    bool m_unsafeToWrite = false;  // damaged, and no copy of it could be kept
    bool m_unreadable = false;  // there, but could not be read: never read again nor written
    bool m_writesHeld = false;
};
