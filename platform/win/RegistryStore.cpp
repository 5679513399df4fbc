#include "platform/win/RegistryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace {

const QString kDwordTag = QStringLiteral("dword:");
const QString kStringTag = QStringLiteral("sz:");
const QString kBinaryTag = QStringLiteral("hex:");
const QString kPathTag = QStringLiteral("path:");

// Names are stored case-folded, so that every spelling finds the same entry. A key path
// becomes a settings group ("" for the root); nothing when a name cannot be stored.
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

}  // namespace

RegistryStore::RegistryStore(const std::filesystem::path& file, Access access)
    : m_file(std::filesystem::absolute(file)),
      m_access(access),
      m_settings(std::make_unique<QSettings>(QString::fromStdString(m_file.string()), QSettings::IniFormat)) {
    // Parses every section now, so that damage shows before anything is written.
    m_settings->allKeys();
    if (m_settings->status() == QSettings::FormatError) KeepDamagedFile();
}

RegistryStore::~RegistryStore() = default;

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
    // Qt keeps what it could read and writes only that back, so the original is kept beside it.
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
    if (group->isEmpty()) return ERROR_SUCCESS;
    m_settings->beginGroup(*group);
    const bool exists = !m_settings->childKeys().isEmpty() || !m_settings->childGroups().isEmpty();
    m_settings->endGroup();
    return exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegistryStore::Query(const QString& keyPath, const QString& valueName, RegistryValue& value) const {
    const std::optional<QString> key = SettingsKey(keyPath, valueName);
    if (!key) return ERROR_INVALID_PARAMETER;
    const QVariant stored = m_settings->value(*key);
    if (!stored.isValid()) return ERROR_FILE_NOT_FOUND;
    // A hand-edited line with bare commas reads as a list: not one of ours.
    if (stored.typeId() != QMetaType::QString) return ERROR_INVALID_DATA;
    return Decode(stored.toString(), m_file.parent_path(), value);
}

LONG RegistryStore::Set(const QString& keyPath, const QString& valueName, const RegistryValue& value) {
    if (m_access == Access::ReadOnly) return ERROR_ACCESS_DENIED;
    if (m_unsafeToWrite) return ERROR_BADDB;
    const std::optional<QString> key = SettingsKey(keyPath, valueName);
    if (!key) return ERROR_INVALID_PARAMETER;
    m_settings->setValue(*key, Encode(value));
    return m_writesHeld ? ERROR_SUCCESS : Sync();
}

LONG RegistryStore::Sync() {
    // Writes under a lock file and merges with what other programs wrote meanwhile.
    m_settings->sync();
    switch (m_settings->status()) {
    case QSettings::NoError:
        return ERROR_SUCCESS;
    case QSettings::AccessError:
        return ERROR_ACCESS_DENIED;
    case QSettings::FormatError:
        break;  // what could be read was merged and written; the original was kept
    }
    return ERROR_SUCCESS;
}
