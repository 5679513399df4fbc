#include "platform/mfc/File.h"

#include <string>

bool CFile::Open(const std::filesystem::path& path, UINT openFlags) {
    if (m_file.isOpen()) return false;
    QIODevice::OpenMode mode;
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
    if (mode & QIODevice::WriteOnly) mode |= (openFlags & modeCreate) ? QIODevice::Truncate : QIODevice::ExistingOnly;
    // Unbuffered, as the framework's file is: a failed write shows at once. Text is read
    // and written a line at a time, which wants a buffer.
    if (!(openFlags & typeText)) mode |= QIODevice::Unbuffered;
    m_file.setFileName(QString::fromStdString(path.string()));
    return m_file.open(mode);
}

void CFile::Close() {
    if (!m_file.isOpen()) return;
    if (!m_file.flush()) {
        const QString reason = m_file.errorString();
        m_file.close();
        throw CFileException("The file cannot be written. " + reason.toStdString());
    }
    m_file.close();
}

std::int64_t CFile::GetPosition() const {
    if (!m_file.isOpen()) Fail("The file is not open.");
    return m_file.pos();
}

std::int64_t CFile::GetLength() const {
    if (!m_file.isOpen()) Fail("The file is not open.");
    return m_file.size();
}

std::int64_t CFile::Seek(std::int64_t offset, UINT from) {
    if (!m_file.isOpen()) Fail("The file is not open.");
    std::int64_t base = 0;
    if (from == current) {
        base = m_file.pos();
    } else if (from == end) {
        base = m_file.size();
    } else if (from != begin) {
        Fail("Unknown seek origin.");
    }
    if ((offset < 0 && base < -offset) || !m_file.seek(base + offset)) Fail("Bad seek in the file.");
    return m_file.pos();
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!m_file.isOpen()) Fail("The file is not open.");
    const qint64 read = m_file.read(static_cast<char*>(buffer), count);
    if (read < 0) Fail("The file cannot be read.");
    return static_cast<UINT>(read);
}

void CFile::Write(const void* buffer, UINT count) {
    if (!m_file.isOpen()) Fail("The file is not open.");
    if (m_file.write(static_cast<const char*>(buffer), count) != static_cast<qint64>(count)) {
        Fail("The file cannot be written.");
    }
}

void CFile::Fail(const char* what) const {
    const QString reason = m_file.errorString();
    throw CFileException(std::string(what) + " " + reason.toStdString());
}

bool CFile::ReadString(QString& line) {
    if (!m_file.isOpen()) Fail("The file is not open.");
    line.clear();
    if (m_file.atEnd()) return false;
    QByteArray bytes = m_file.readLine();
    if (bytes.isEmpty() && m_file.error() != QFileDevice::NoError) Fail("The file cannot be read.");
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    line = QString::fromUtf8(bytes);
    return true;
}

void CFile::WriteString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (!m_file.isOpen()) Fail("The file is not open.");
    if (m_file.write(bytes) != bytes.size()) Fail("The file cannot be written.");
}
