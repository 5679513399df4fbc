/*
 * Implements CFile on top of a QFileDevice. Open maps the low mode bits to a Qt open mode and
 * checks that a read target is a regular file. It then opens either a plain QFile or, for a
 * create-and-replace write, a CheckedSaveFile after removing leftover replacement files. Reads,
 * writes and seeks go through m_file and throw CFileException through Fail, adding Qt's error
 * string. Close commits a save file or flushes a plain one. m_refusal holds Open's own reason for
 * refusing a path, and OpenFailure prefers it over the device's error.
 */
#include "platform/mfc/File.h"

#include "platform/codec/RegularFile.h"
#include "platform/win/CheckedSaveFile.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace {

// The name of the new file that saves of older builds wrote beside `target`: target.<8 hex digits>.tmp.
bool IsReplacementName(const std::string& name, const std::string& target) {
    // For the target "a.txt" (5 characters), a match is exactly 5 + 1 + 8 + 4 = 18 characters
    // long, such as "a.txt.0123abcd.tmp". Only lowercase hex letters are accepted.
    constexpr std::size_t kDigits = 8;
    const std::string suffix = ".tmp";
    if (name.size() != target.size() + 1 + kDigits + suffix.size() || !name.starts_with(target + '.') ||
        !name.ends_with(suffix)) {
        return false;
    }
    const auto digits = name.begin() + static_cast<std::ptrdiff_t>(target.size() + 1);
    return std::all_of(digits, digits + kDigits,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}

// Such a save killed before its rename left its new file behind; the next save of the same file
// removes such files, and nothing else.
void RemoveLeftoverReplacements(const std::filesystem::path& path) {
    const std::string target = path.filename().string();
    // A bare file name is looked for in the current folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code error;
    // The error_code overloads keep the scan from throwing. Any error, including one left by a
    // failed removal, ends the scan quietly.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsReplacementName(entry->path().filename().string(), target) &&
            entry->symlink_status(error).type() == std::filesystem::file_type::regular) {
            std::filesystem::remove(entry->path(), error);
        }
    }
}

}  // namespace

bool CFile::Open(const std::filesystem::path& path, UINT openFlags) {
    // An already open file is refused, and m_refusal is left untouched.
    if (IsOpen()) return false;
    // Cleared so that OpenFailure does not report the reason from an earlier Open.
    m_refusal.clear();
    QIODevice::OpenMode mode;
    // Only the two low bits choose the access, and modeRead is 0. The value 3 selects nothing and
    // is refused.
    switch (openFlags & 0x3) {
    case modeRead:
        mode = QIODevice::ReadOnly;
        break;
    case modeWrite:
        mode = QIODevice::WriteOnly;
        break;
    case modeReadWrite:
        mode = QIODevice::ReadWrite;
        break;
    default:
        return false;
    }
    // Unbuffered, as the framework's file is: a failed write shows at once. Text is read
    // and written a line at a time, which wants a buffer.
    if (!(openFlags & typeText)) mode |= QIODevice::Unbuffered;
    if ((mode & QIODevice::WriteOnly) && (openFlags & modeCreate) && (openFlags & modeReplaceOnClose)) {
        // Replacement is taken only for write-only access, so modeReadWrite with these flags
        // fails.
        if (mode & QIODevice::ReadOnly) return false;  // a save file cannot be read back
        return OpenReplacement(path);
    }
    // Resource paths skip the regular-file check. IsRegularFileToRead fills m_refusal when it
    // refuses.
    if ((mode & QIODevice::ReadOnly) && !path.string().starts_with(":/") && !IsRegularFileToRead(path, &m_refusal)) {
        return false;
    }
    // Without modeCreate, ExistingOnly makes a missing file fail instead of being created. With
    // it, Truncate empties an existing file.
    if (mode & QIODevice::WriteOnly) mode |= (openFlags & modeCreate) ? QIODevice::Truncate : QIODevice::ExistingOnly;
    m_file = std::make_unique<QFile>(QString::fromStdString(path.string()));
    return m_file->open(mode);
}

bool CFile::OpenReplacement(const std::filesystem::path& path) {
    RemoveLeftoverReplacements(path);
    auto file = std::make_unique<CheckedSaveFile>(path);
    const bool opened = file->Open(&m_refusal);
    // The file is kept even when opening failed, so that OpenFailure can give its error string.
    m_file = std::move(file);
    return opened;
}

bool CFile::IsOpen() const { return m_file && m_file->isOpen(); }

void CFile::Close() {
    if (!IsOpen()) return;
    if (auto* replacement = dynamic_cast<CheckedSaveFile*>(m_file.get())) {
        QString reason;
        const bool replaced = replacement->Commit(&reason);
        m_file.reset();  // an uncommitted new file goes with it
        // m_file is already reset here, so the CFile counts as closed whether or not the commit
        // worked.
        if (!replaced) throw CFileException("The file cannot be replaced. " + reason.toStdString());
        return;
    }
    // When the flush fails, the file is still closed before throwing, so IsOpen is false
    // afterwards.
    if (!m_file->flush()) {
        const QString reason = m_file->errorString();
        m_file->close();
        throw CFileException("The file cannot be written. " + reason.toStdString());
    }
    m_file->close();
}

std::int64_t CFile::GetPosition() const {
    if (!IsOpen()) Fail("The file is not open.");
    return m_file->pos();
}

std::int64_t CFile::GetLength() const {
    if (!IsOpen()) Fail("The file is not open.");
    return m_file->size();
}

std::int64_t CFile::Seek(std::int64_t offset, UINT from) {
    if (!IsOpen()) Fail("The file is not open.");
    std::int64_t base = 0;
    if (from == current) {
        base = m_file->pos();
    } else if (from == end) {
        base = m_file->size();
    } else if (from != begin) {
        Fail("Unknown seek origin.");
    }
    // A negative offset reaching before 0 fails before seeking. For example, base 10 with offset
    // -20 fails because 10 < 20.
    if ((offset < 0 && base < -offset) || !m_file->seek(base + offset)) Fail("Bad seek in the file.");
    return m_file->pos();
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen()) Fail("The file is not open.");
    const qint64 read = m_file->read(static_cast<char*>(buffer), count);
    if (read < 0) Fail("The file cannot be read.");
    return static_cast<UINT>(read);
}

void CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen()) Fail("The file is not open.");
    if (m_file->write(static_cast<const char*>(buffer), count) != static_cast<qint64>(count)) {
        Fail("The file cannot be written.");
    }
}

// This reads as (m_refusal empty and m_file present) ? device error : m_refusal. With neither a
// refusal nor a file, it is empty.
QString CFile::OpenFailure() const { return m_refusal.isEmpty() && m_file ? m_file->errorString() : m_refusal; }

void CFile::Fail(const char* what) const {
    // Without a file the reason is empty, and the message ends in a space.
    const QString reason = m_file ? m_file->errorString() : QString();
    throw CFileException(std::string(what) + " " + reason.toStdString());
}

bool CFile::ReadString(QString& line) {
    if (!IsOpen()) Fail("The file is not open.");
    line.clear();
    // Tested first, so the end of the file gives false and not an empty line.
    if (m_file->atEnd()) return false;
    QByteArray bytes = m_file->readLine();
    if (bytes.isEmpty() && m_file->error() != QFileDevice::NoError) Fail("The file cannot be read.");
    // Both "abc\n" and "abc\r\n" give "abc". A final line without "\n" also loses a trailing "\r".
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    line = QString::fromUtf8(bytes);
    return true;
}

void CFile::WriteString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (!IsOpen()) Fail("The file is not open.");
    // A short write counts as failure, the same as an error.
    if (m_file->write(bytes) != bytes.size()) Fail("The file cannot be written.");
}
