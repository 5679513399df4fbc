#include "platform/win/RegistryStore.h"

#include "platform/win/CheckedSaveFile.h"
#include "platform/win/RegularFileRead.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <optional>
#include <utility>

namespace {

const QString kDwordTag = QStringLiteral("dword:");
const QString kStringTag = QStringLiteral("sz:");
const QString kBinaryTag = QStringLiteral("hex:");
const QString kPathTag = QStringLiteral("path:");

// Names are stored case-folded, so that every spelling finds the same entry. A key path
// becomes a group of the file ("" for the root); nothing when a name cannot be stored.
std::optional<QString> SettingsGroup(const QString& keyPath) {
    QStringList parts;
    for (const QString& part : keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (part.contains(QLatin1Char('/'))) return std::nullopt;
        parts.append(part.toCaseFolded());
    }
    return parts.join(QLatin1Char('/'));
}

std::optional<QString> SettingsKey(const QString& keyPath, const QString& valueName) {
    const std::optional<QString> group = SettingsGroup(keyPath);
    if (!group || valueName.isEmpty() || valueName.contains(QLatin1Char('/')) ||
        valueName.contains(QLatin1Char('\\'))) {
        return std::nullopt;
    }
    return group->isEmpty() ? valueName.toCaseFolded() : *group + QLatin1Char('/') + valueName.toCaseFolded();
}

QString Encode(const RegistryValue& value) {
    if (const auto* dword = std::get_if<DWORD>(&value)) {
        return kDwordTag + QStringLiteral("%1").arg(*dword, 8, 16, QLatin1Char('0'));
    }
    if (const auto* text = std::get_if<QString>(&value)) return kStringTag + *text;
    if (const auto* bytes = std::get_if<QByteArray>(&value)) return kBinaryTag + QString::fromLatin1(bytes->toHex(','));
    return kPathTag + std::get<StoreRelativePath>(value).relative;
}

bool IsHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Pairs of hex digits separated by commas, as the writer puts them.
bool IsHexList(QStringView text) {
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(',') && digits == 2) {
            digits = 0;
        } else if (IsHexDigit(c) && digits < 2) {
            ++digits;
        } else {
            return false;
        }
    }
    return text.isEmpty() || digits == 2;
}

// Reads a stored text back into a value; a path is resolved against the store's folder.
LONG Decode(const QString& text, const std::filesystem::path& storeFolder, RegistryValue& value) {
    if (text.startsWith(kDwordTag)) {
        const QStringView digits = QStringView(text).mid(kDwordTag.size());
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8 || digits.startsWith(QLatin1Char('+'))) return ERROR_INVALID_DATA;
        value = DWORD{number};
        return ERROR_SUCCESS;
    }
    if (text.startsWith(kStringTag)) {
        value = text.mid(kStringTag.size());
        return ERROR_SUCCESS;
    }
    if (text.startsWith(kBinaryTag)) {
        const QStringView hex = QStringView(text).mid(kBinaryTag.size());
        if (!IsHexList(hex)) return ERROR_INVALID_DATA;
        value = QByteArray::fromHex(hex.toLatin1());
        return ERROR_SUCCESS;
    }
    if (text.startsWith(kPathTag)) {
        const std::filesystem::path relative = text.mid(kPathTag.size()).toStdString();
        value = QString::fromStdString((storeFolder / relative).lexically_normal().string());
        return ERROR_SUCCESS;
    }
    return ERROR_INVALID_DATA;
}

// The refusals not yet taken by the application.
std::vector<RegistryStore::Refusal>& UntoldRefusals() {
    static std::vector<RegistryStore::Refusal> refusals;
    return refusals;
}

}  // namespace

RegistryStore::RegistryStore(const std::filesystem::path& file, Access access)
    : m_file(std::filesystem::absolute(file)), m_access(access) {
    Load();
}

RegistryStore::~RegistryStore() = default;

bool RegistryStore::FileStamp::operator==(const FileStamp& other) const {
    return size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && inode == other.inode;
}

RegistryStore::FileStamp RegistryStore::StampOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    return {status.st_size, status.st_mtim, status.st_ino};
}

std::vector<RegistryStore::Refusal> RegistryStore::TakeRefusals() { return std::exchange(UntoldRefusals(), {}); }

bool RegistryStore::Load() {
    // Read whole at once, so that damage shows before anything is written.
    QString reason;
    std::optional<RegularFileRead> read = ReadRegularFile(m_file, &reason);
    if (!read) {
        Refuse(reason);
        return false;
    }
    const struct stat& status = read->status;
    m_stamp = status.st_ino == 0 ? FileStamp{} : FileStamp{status.st_size, status.st_mtim, status.st_ino};
    m_contents = SettingsFile(std::move(read->bytes));
    if (m_contents.Damaged() && !std::exchange(m_damageSeen, true)) KeepDamagedFile();
    return true;
}

void RegistryStore::ReadAgainIfChanged() {
    if (!m_unreadable && !(StampOf(m_file) == m_stamp)) Load();
}

void RegistryStore::Refuse(const QString& reason) {
    // Taken as empty, the file would be replaced by this program's keys alone.
    m_unreadable = true;
    qWarning("The settings file %s cannot be read (%s): it is left as it is, and no setting is saved to it.",
             m_file.c_str(), qUtf8Printable(reason));
    UntoldRefusals().push_back({m_file, reason});
}

std::filesystem::path RegistryStore::UserStoreFile() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return {};
    return std::filesystem::path(config.toStdString()) / "Quillon" / "registry.ini";
}

std::filesystem::path RegistryStore::MachineStoreFile() {
    const QByteArray overridden = qgetenv("QUILLON_MACHINE_STORE");
    if (!overridden.isEmpty()) return overridden.toStdString();
    if (!QCoreApplication::instance()) return {};
    const std::filesystem::path bin = QCoreApplication::applicationDirPath().toStdString();
    return (bin / ".." / "share" / "quillon" / "registry.ini").lexically_normal();
}

void RegistryStore::KeepDamagedFile() {
    // Only what could be read is written back, so the original is kept beside it.
    const QString path = QString::fromStdString(m_file.string());
    QString message =
        QStringLiteral("The settings file %1 is damaged: the settings that could be read are used").arg(path);
    if (m_access == Access::ReadWrite) {
        const QString kept = path + QStringLiteral(".damaged-") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        m_unsafeToWrite = !QFile::exists(kept) && !QFile::copy(path, kept);
        message += m_unsafeToWrite ? QStringLiteral(", and none is saved, as the file could not be kept.")
                                   : QStringLiteral("; the file as it was is kept as %1.").arg(kept);
    }
    qWarning("%s", qUtf8Printable(message));
}

LONG RegistryStore::CheckKey(const QString& keyPath) const {
    const std::optional<QString> group = SettingsGroup(keyPath);
    if (!group) return ERROR_INVALID_PARAMETER;
    if (group->isEmpty() || m_contents.HasGroup(*group)) return ERROR_SUCCESS;
    const QString below = *group + QLatin1Char('/');
    const auto changed = m_changed.lower_bound(below);
    return changed != m_changed.end() && changed->first.startsWith(below) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegistryStore::Query(const QString& keyPath, const QString& valueName, RegistryValue& value) const {
    const std::optional<QString> key = SettingsKey(keyPath, valueName);
    if (!key) return ERROR_INVALID_PARAMETER;
    const auto changed = m_changed.find(*key);
    if (changed != m_changed.end()) return Decode(changed->second, m_file.parent_path(), value);
    std::optional<QString> text;
    if (!m_contents.Find(*key, text)) return ERROR_FILE_NOT_FOUND;
    // A hand-edited line with bare commas reads as a list: not one of ours.
    if (!text) return ERROR_INVALID_DATA;
    return Decode(*text, m_file.parent_path(), value);
}

LONG RegistryStore::Set(const QString& keyPath, const QString& valueName, const RegistryValue& value) {
    if (m_access == Access::ReadOnly) return ERROR_ACCESS_DENIED;
    const std::optional<QString> key = SettingsKey(keyPath, valueName);
    if (!key) return ERROR_INVALID_PARAMETER;
    // Kept in memory even when the file may not be written, so that it reads back this run.
    m_changed[*key] = Encode(value);
    if (!MayWrite()) return ERROR_BADDB;
    return m_writesHeld ? ERROR_SUCCESS : Sync();
}

LONG RegistryStore::ReleaseWrites() {
    m_writesHeld = false;
    return Sync();
}

LONG RegistryStore::Sync() {
    if (m_access == Access::ReadOnly || m_changed.empty()) return ERROR_SUCCESS;
    if (!MayWrite()) return ERROR_BADDB;
    std::error_code ignored;
    std::filesystem::create_directories(m_file.parent_path(), ignored);
    // The lock file other programs of the suite take, as the settings files always had.
    QLockFile lock(QString::fromStdString(m_file.string()) + QStringLiteral(".lock"));
    if (!lock.lock()) return ERROR_ACCESS_DENIED;
    // Read again whatever the stamp says: inodes are reused, times are coarse and a changed
    // DWORD keeps the size, so another program's write may leave the same stamp.
    if (!Load() || !MayWrite()) return ERROR_BADDB;
    QByteArray bytes = m_contents.WithValues(m_changed);
    // The old file stays whole until the new one is entirely on the disk.
    CheckedSaveFile file(m_file);
    QString error;
    bool saved = file.Open(&error);
    if (saved) {
        file.write(bytes);  // one that falls short makes Commit keep the old file
        saved = file.Commit(&error);
    }
    if (!saved) {
        qWarning("The settings file %s cannot be written: %s", m_file.c_str(), qUtf8Printable(error));
        return ERROR_ACCESS_DENIED;
    }
    m_stamp = StampOf(m_file);
    m_contents = SettingsFile(std::move(bytes));
    m_changed.clear();
    return ERROR_SUCCESS;
}
