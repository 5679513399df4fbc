#pragma once
// The text of a settings file in the INI form the store has always written: sections of
// escaped keys and values ("[software]", "quillon\corvane%20paint\left=dword:0000000a").
// The bytes are held once with the span of each line; keys are found through an index of
// the hashes of their escaped spelling, built at the first lookup without decoding a line,
// so that a large file costs little above its size and time.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class SettingsFile {
public:
    explicit SettingsFile(QByteArray bytes = {});

    // Some lines could not be read: a section without its ']', a line without '='. What
    // WithValues writes leaves them out.
    bool Damaged() const;

    // Keys are paths joined with '/' ("software/quillon/x"); of a key written twice the later
    // line holds. False when the key is absent; `text` stays empty when the value is not one
    // string (a list of them, or a value of another type).
    bool Find(const QString& key, std::optional<QString>& text) const;
    // Some key lies below the group.
    bool HasGroup(const QString& group) const;

    // The file's text with these keys set to these strings: a key's lines are rewritten where
    // they are, a new key goes at the end of its section, a new section at the end of the file.
    QByteArray WithValues(const std::map<QString, QString>& values) const;

private:
    struct Line {
        qsizetype start = 0;
        quint32 length = 0;  // with the line's end
        qint32 section = -1;  // -1: not a value (a section's name, a comment, a blank line)
    };
    struct Section {
        QString name;  // "" for the root
        QByteArray escapedName;  // as a key's start is spelled, '/' as '\'
        qsizetype lastLine = 0;  // its header or its last value
    };

    // Finds the lines and sections at the first use, so that the text just written costs
    // nothing until it is read.
    void Scan() const;
    QByteArrayView Text(const Line& line) const;
    // The line's full key, escaped as the writer spells it.
    QByteArray KeyOf(const Line& line) const;
    void BuildIndex() const;
    std::vector<qsizetype> LinesOf(const QString& key) const;

    QByteArray m_bytes;
    mutable bool m_scanned = false;
    mutable std::vector<Line> m_lines;
    mutable std::vector<Section> m_sections;
    mutable bool m_damaged = false;
    mutable bool m_indexed = false;
    mutable std::vector<std::pair<size_t, quint32>> m_keys;  // hash of a key, its line; by hash
    mutable std::unordered_map<size_t, quint32> m_groups;  // hash of a group, a line below it
};
