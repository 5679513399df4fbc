/*
 * Reads and rewrites an INI-style settings file, keeping the bytes exactly as they were read. Scan
 * splits the bytes once into lines and sections and marks the file damaged on lines it cannot use.
 * BuildIndex then hashes each entry's full escaped key (section, backslash, key) and each group on
 * the way to it, so LinesOf and HasGroup find lines by hash and confirm them by comparing the
 * rebuilt key. Find answers from a key's last line. WithValues builds new bytes in which given
 * keys replace their lines, follow their section's last entry, or go into new sections at the end.
 * Scan and BuildIndex each run once, on first need.
 */
#include "platform/win/SettingsFile.h"


#include <algorithm>
#include <cstring>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Only space and tab are trimmed; line ends are removed by WithoutLineEnd or by Scan.
QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty() && IsSpace(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && IsSpace(text.back())) text.chop(1);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `count` hex digits at `at`; -1 when they are not all there.
int HexNumber(QByteArrayView text, qsizetype at, int count) {
    if (at + count > text.size()) return -1;
    int number = 0;
    // For example, "2F" gives 2*16+15 = 47.
    for (int i = 0; i < count; ++i) {
        const int digit = HexValue(text[at + i]);
        if (digit < 0) return -1;
        number = number * 16 + digit;
    }
    return number;
}

// A key or section name: '\' stands for '/', "%XX" and "%UXXXX" for one character each.
QString UnescapeKey(QByteArrayView text) {
    QString key;
    key.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            key += QLatin1Char('/');
            ++i;
        } else if (c == '%' && i + 1 < text.size() && text[i + 1] == 'U' && HexNumber(text, i + 2, 4) >= 0) {
            key += QChar(static_cast<char16_t>(HexNumber(text, i + 2, 4)));
            i += 6;
        } else if (c == '%' && HexNumber(text, i + 1, 2) >= 0) {
            key += QChar(static_cast<char16_t>(HexNumber(text, i + 1, 2)));
            i += 3;
        } else {
            // A plain run is decoded from UTF-8 in one piece, so a multi-byte character is never
            // split; the run stops at the next '\' or '%'.
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != '\\' && text[end] != '%') ++end;
            key += QString::fromUtf8(text.sliced(i, end - i));
            i = end;
        }
    }
    return key;
}

// The inverse of UnescapeKey. Letters, digits, '_', '-' and '.' stay as they are, and '/' becomes
// '\'. Other UTF-16 units up to 0xFF become "%XX" and the rest become "%UXXXX", in upper-case hex.
// For example, "a b/é" gives "a%20b\%E9". A surrogate pair gives two "%U" forms.
void EscapeKey(QStringView key, QByteArray& out) {
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                   c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
        }
    }
}

// Control characters as C escapes, '"' and '\' escaped, other text as UTF-8; quoted when it
// holds ';', ',' or '=' or begins or ends with a space.
void EscapeValue(QStringView value, QByteArray& out) {
    // start marks where this value begins in out, so the quote test and the insert look only at
    // its own bytes.
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c == u';' || c == u',' || c == u'=') needsQuotes = true;
        // After "\0" or "\xN", a following hex digit would be read as part of that escape, so it
        // is written as its own "\xNN". The flag stays set, so a whole run of digits is escaped:
        // 0x01 followed by "AB" gives "\x1\x41\x42".
        if (escapeNextIfDigit && c < 0x80 && HexValue(static_cast<char>(c)) >= 0) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfDigit = true;
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                // A run of non-ASCII units is converted together so that a surrogate pair stays
                // whole in UTF-8; i then moves to the run's last unit.
                qsizetype end = i + 1;
                while (end < value.size() && value[end].unicode() >= 0x80) ++end;
                out += value.sliced(i, end - i).toUtf8();
                i = end - 1;
            }
        }
    }
    // For example, " a" is written as "\" a\"" and "a;b" as "\"a;b\"". Escaped control characters
    // never produce a leading space.
    if (needsQuotes || (start < out.size() && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// What follows '=': quotes, C escapes and UTF-8; outside quotes ',' separates the items of a
// list, ';' begins a comment and spaces around an item do not count. Empty for a list.
std::optional<QString> UnescapeValue(QByteArrayView text) {
    QString value;
    QByteArray run;  // bytes not yet decoded from UTF-8
    bool quoted = false;
    qsizetype keep = 0;  // the value's length up to its last quoted or non-space character
    const auto Flush = [&] {
        if (run.isEmpty()) return;
        value += QString::fromUtf8(run);
        run.clear();
        keep = value.size();
    };
    const auto Add = [&](char16_t c) {
        Flush();
        value += QChar(c);
        keep = value.size();
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i++];
        if (c == '"') {
            Flush();
            quoted = !quoted;
            keep = value.size();
        } else if (c == '\\' && i < text.size()) {
            const char e = text[i++];
            switch (e) {
            case 'a': Add(u'\a'); break;
            case 'b': Add(u'\b'); break;
            case 'f': Add(u'\f'); break;
            case 'n': Add(u'\n'); break;
            case 'r': Add(u'\r'); break;
            case 't': Add(u'\t'); break;
            case 'v': Add(u'\v'); break;
            case 'x': {
                uint number = 0;
                while (i < text.size() && HexValue(text[i]) >= 0) number = number * 16 + HexValue(text[i++]);
                Add(static_cast<char16_t>(number));
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    uint number = static_cast<uint>(e - '0');
                    while (i < text.size() && text[i] >= '0' && text[i] <= '7') number = number * 8 + (text[i++] - '0');
                    Add(static_cast<char16_t>(number));
                } else {
                    // Any other escaped byte stands for itself, so "\"" gives '"' and "\\" gives
                    // '\'.
                    Add(static_cast<unsigned char>(e));
                }
            }
        } else if (!quoted && c == ',') {
            return std::nullopt;
        } else if (!quoted && c == ';') {
            break;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            run += c;
        } else if (quoted || !IsSpace(c) || !value.isEmpty() || !run.isEmpty()) {
            Flush();
            value += QLatin1Char(c);
            if (quoted || !IsSpace(c)) keep = value.size();
        }
    }
    Flush();
    value.truncate(keep);
    // A value of another type is written as "@Type(...)"; "@@" stands for one '@'.
    if (value.startsWith(QLatin1Char('@'))) {
        if (!value.startsWith(QLatin1String("@@"))) return std::nullopt;
        value.remove(0, 1);
    }
    return value;
}

// "[name]": "General" is the root, "%General" the group "general" (the store's names are
// case-folded; the writer no longer says which case it had).
QString SectionName(QByteArrayView raw) {
    // The comparison is as Latin-1 bytes without case, so "[GENERAL]" is the root as well.
    if (QLatin1StringView(raw).compare(QLatin1StringView("general"), Qt::CaseInsensitive) == 0) return {};
    if (QLatin1StringView(raw).compare(QLatin1StringView("%general"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("general");
    }
    return UnescapeKey(raw);
}

QByteArray SectionHeader(const QString& name) {
    // Mirrors SectionName: the root writes "[General]", and a group named "general" in any case
    // writes "[%General]", which reads back as "general".
    if (name.isEmpty()) return "[General]\n";
    if (name.compare(QLatin1StringView("general"), Qt::CaseInsensitive) == 0) return "[%General]\n";
    QByteArray header = "[";
    EscapeKey(name, header);
    return header + "]\n";
}

// The text before '=' and after it; false for a line without '='.
bool SplitEntry(QByteArrayView line, QByteArrayView& key, QByteArrayView& value) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) return false;
    key = Trimmed(line.first(equals));
    value = Trimmed(line.sliced(equals + 1));
    // A line such as "=x" has an empty key and counts as no entry, like a line without '='.
    return !key.isEmpty();
}

QByteArrayView WithoutLineEnd(QByteArrayView line) {
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
    return line;
}

bool IsPlainKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// Spelled as EscapeKey spells it, as every line the store or Qt wrote is.
bool IsCanonicalKey(QByteArrayView raw) {
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (IsPlainKeyCharacter(c) || c == '\\') continue;
        if (c != '%') return false;
        const bool wide = i + 1 < raw.size() && raw[i + 1] == 'U';
        const qsizetype digits = wide ? 4 : 2;
        const qsizetype at = i + (wide ? 2 : 1);
        const int number = HexNumber(raw, at, static_cast<int>(digits));
        // A '%' form is canonical only where EscapeKey would have written it: "%XX" for a
        // character it would not keep plain and that is not '/', "%UXXXX" only above 0xFF, and
        // digits in upper case. So "%41" and "%e9" are not canonical.
        if (number < 0 || (wide ? number <= 0xFF : IsPlainKeyCharacter(static_cast<char>(number)) || number == '/')) {
            return false;
        }
        for (qsizetype d = at; d < at + digits; ++d) {
            if (raw[d] >= 'a' && raw[d] <= 'f') return false;
        }
        i = at + digits - 1;
    }
    return true;
}

QByteArray CanonicalKey(QByteArrayView raw) {
    // Non-canonical spellings are decoded and escaped again so that every spelling of one key
    // compares equal: "%41b" becomes "Ab".
    if (IsCanonicalKey(raw)) return raw.toByteArray();
    QByteArray key;
    EscapeKey(UnescapeKey(raw), key);
    return key;
}

// FNV-1a, fed a byte at a time so that every group on a key's path gets its hash on the way.
constexpr size_t kHashStart = 14695981039346656037ull;
size_t HashOn(size_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull; }
size_t HashOf(QByteArrayView text, size_t hash = kHashStart) {
    for (const char c : text) hash = HashOn(hash, c);
    return hash;
}

QByteArray EscapedKey(QStringView key) {
    QByteArray escaped;
    EscapeKey(key, escaped);
    return escaped;
}

}  // namespace

// Only the bytes are kept; nothing is parsed until Damaged, Find, HasGroup or WithValues needs it.
SettingsFile::SettingsFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}

bool SettingsFile::Damaged() const {
    Scan();
    return m_damaged;
}

void SettingsFile::Scan() const {
    if (m_scanned) return;
    m_scanned = true;
    qsizetype start = 0;
    // A UTF-8 byte order mark is skipped and belongs to no line.
    if (m_bytes.startsWith("\xEF\xBB\xBF")) start = 3;
    qint32 current = -1;
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    while (start < size) {
        const void* newline = std::memchr(data + start, '\n', static_cast<size_t>(size - start));
        qsizetype end = newline ? static_cast<const char*>(newline) - data : size;
        // A line's text ends at its first '\r' or '\n', and one "\r", "\n" or "\r\n" is then taken
        // as its ending. So "a\rb\n" is two lines, "a\r" and "b\n".
        const void* carriageReturn = std::memchr(data + start, '\r', static_cast<size_t>(end - start));
        if (carriageReturn) end = static_cast<const char*>(carriageReturn) - data;
        const qsizetype textEnd = end;
        if (end < size && data[end] == '\r') ++end;
        if (end < size && data[end] == '\n') ++end;
        // length includes the line ending, so WithValues can copy unchanged lines byte for byte.
        Line line{start, static_cast<quint32>(end - start), -1};
        start = end;

        const QByteArrayView text = Trimmed(QByteArrayView(m_bytes).sliced(line.start, textEnd - line.start));
        QByteArrayView key;
        QByteArrayView value;
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            // The line is left out of m_lines, so a rewrite drops it, and later entries stay in
            // the previous section.
            if (close < 0) {
                m_damaged = true;
                continue;
            }
            const QString name = SectionName(text.sliced(1, close - 1));
            // A section starts with lastLine at its header's index, so keys added to a section
            // with no entries go right after the header. Text after ']' is ignored.
            m_sections.push_back({name, EscapedKey(name), static_cast<qsizetype>(m_lines.size())});
            current = static_cast<qint32>(m_sections.size() - 1);
        } else if (!text.isEmpty() && !text.startsWith(';')) {
            if (!SplitEntry(text, key, value)) {
                // Lines without a usable entry are also left out of m_lines. Blank lines and ';'
                // comments are kept, with section -1.
                m_damaged = true;
                continue;
            }
            if (current < 0) {
                // Entries before any header go into an unnamed root section, made at the first
                // such entry.
                m_sections.push_back({QString(), QByteArray(), static_cast<qsizetype>(m_lines.size())});
                current = static_cast<qint32>(m_sections.size() - 1);
            }
            line.section = current;
            // lastLine follows the last entry, so added keys go after it and ahead of any blank or
            // comment lines that follow it.
            m_sections[static_cast<size_t>(current)].lastLine = static_cast<qsizetype>(m_lines.size());
        }
        m_lines.push_back(line);
    }
}

QByteArrayView SettingsFile::Text(const Line& line) const {
    return WithoutLineEnd(QByteArrayView(m_bytes).sliced(line.start, line.length));
}

// Meant for entry lines only, since section -1 has no Section. For example, under "[Software%20X]"
// the line "a=1" gives "Software%20X\a".
QByteArray SettingsFile::KeyOf(const Line& line) const {
    QByteArrayView key;
    QByteArrayView value;
    SplitEntry(Trimmed(Text(line)), key, value);
    const QByteArray& section = m_sections[static_cast<size_t>(line.section)].escapedName;
    return section.isEmpty() ? CanonicalKey(key) : section + '\\' + CanonicalKey(key);
}

// Each entry's full key is hashed byte by byte. Each time a '\' is reached, the hash so far is
// that of a group path and is recorded with the first line below it, so "A\B\c" registers "A" and
// "A\B". The stable sort keeps one key's lines in file order, so its latest line is its last.
void SettingsFile::BuildIndex() const {
    if (m_indexed) return;
    Scan();
    m_indexed = true;
    m_keys.reserve(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].section < 0) continue;
        const Section& section = m_sections[static_cast<size_t>(m_lines[i].section)];
        QByteArrayView key;
        QByteArrayView value;
        SplitEntry(Trimmed(Text(m_lines[i])), key, value);
        // rewritten lives until the end of the iteration, because key then views its bytes.
        const QByteArray rewritten = IsCanonicalKey(key) ? QByteArray() : CanonicalKey(key);
        if (!rewritten.isEmpty()) key = rewritten;
        size_t hash = kHashStart;
        if (!section.escapedName.isEmpty()) {
            hash = HashOf(section.escapedName, hash);
            // try_emplace keeps the first line seen for each group hash.
            m_groups.try_emplace(hash, static_cast<quint32>(i));
            hash = HashOn(hash, '\\');
        }
        for (const char c : key) {
            if (c == '\\') m_groups.try_emplace(hash, static_cast<quint32>(i));
            hash = HashOn(hash, c);
        }
        m_keys.emplace_back(hash, static_cast<quint32>(i));
    }
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Keys use '/' between groups, which is escaped to '\' to match the index. Other keys may share
// the hash, so KeyOf filters them out, and the lines come back in file order.
std::vector<qsizetype> SettingsFile::LinesOf(const QString& key) const {
    BuildIndex();
    const QByteArray escaped = EscapedKey(key);
    std::vector<qsizetype> lines;
    const auto [first, last] =
        std::equal_range(m_keys.begin(), m_keys.end(), std::pair<size_t, quint32>(HashOf(escaped), 0),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = first; it != last; ++it) {
        if (KeyOf(m_lines[it->second]) == escaped) lines.push_back(it->second);
    }
    return lines;
}

// When a key is repeated, its last line wins. text is nullopt when that value is a list or a "@"
// value of another type, and the call still returns true.
bool SettingsFile::Find(const QString& key, std::optional<QString>& text) const {
    const std::vector<qsizetype> lines = LinesOf(key);
    if (lines.empty()) return false;
    QByteArrayView name;
    QByteArrayView value;
    SplitEntry(Trimmed(Text(m_lines[static_cast<size_t>(lines.back())])), name, value);
    text = UnescapeValue(value);
    return true;
}

bool SettingsFile::HasGroup(const QString& group) const {
    BuildIndex();
    const QByteArray escaped = EscapedKey(group);
    const auto found = m_groups.find(HashOf(escaped));
    // The hash alone may belong to another path, so the recorded line's key must begin with
    // "group\".
    return found != m_groups.end() && KeyOf(m_lines[found->second]).startsWith(escaped + '\\');
}

// Every line of a key is replaced, duplicates included, and each keeps its own spelling of the
// name. A missing key is split at its first '/', so "a/b/c" becomes "b\c" under section "a", and a
// key without '/' goes to the root. New sections come out sorted by name, because std::map orders
// them.
QByteArray SettingsFile::WithValues(const std::map<QString, QString>& values) const {
    Scan();
    std::unordered_map<qsizetype, QByteArray> replaced;  // by line
    std::unordered_map<qsizetype, QByteArray> added;  // after line
    std::map<QString, QByteArray> newSections;
    for (const auto& [key, text] : values) {
        const std::vector<qsizetype> lines = LinesOf(key);
        for (const qsizetype line : lines) {
            // The key's own spelling in its line, which its section may have shortened.
            QByteArrayView name;
            QByteArrayView value;
            SplitEntry(Trimmed(Text(m_lines[static_cast<size_t>(line)])), name, value);
            QByteArray& entry = replaced[line];
            entry = name.toByteArray() + '=';
            EscapeValue(text, entry);
            entry += '\n';
        }
        if (!lines.empty()) continue;
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.first(slash);
        QByteArray entry;
        EscapeKey(QStringView(key).sliced(slash + 1), entry);
        entry += '=';
        EscapeValue(text, entry);
        entry += '\n';
        // Searching from the end picks the last section with that exact name when a header
        // repeats.
        const auto existing = std::find_if(m_sections.rbegin(), m_sections.rend(),
                                           [&](const Section& s) { return s.name == section; });
        if (existing != m_sections.rend()) {
            added[existing->lastLine] += entry;
        } else {
            newSections[section] += entry;
        }
    }

    QByteArray out;
    out.reserve(m_bytes.size() + 4096);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto replacement = replaced.find(static_cast<qsizetype>(i));
        if (replacement != replaced.end()) {
            out += replacement->second;
        } else {
            out += QByteArrayView(m_bytes).sliced(m_lines[i].start, m_lines[i].length);
            // A last line with no ending gets '\n', so added lines begin on their own line.
            if (!out.endsWith('\n') && !out.endsWith('\r')) out += '\n';
        }
        const auto addition = added.find(static_cast<qsizetype>(i));
        if (addition != added.end()) out += addition->second;
    }
    for (const auto& [section, entries] : newSections) {
        // A blank line separates the existing text from each new section.
        if (!out.isEmpty()) out += '\n';
        out += SectionHeader(section) + entries;
    }
    return out;
}
