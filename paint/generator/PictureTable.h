#pragma once
// A program's picture table: which of the generators' pictures each of its resources shows.
// The same command id means different commands in different programs, so each program
// names its own pictures:
//   {"buttons": {"<command id>": "<picture>", ...},
//    "icons":   {"<icon id>": "<picture>", ...},
//    "bitmaps": {"<bitmap id>": {"picture": "<picture>", "size": <pixels>}, ...}}

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <optional>

// The table, or none (and the reason on standard error) when it cannot be read.
inline std::optional<QJsonObject> ReadPictureTable(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument table = QJsonDocument::fromJson(file.readAll(), &error);
    if (!table.isObject()) {
        std::fprintf(stderr, "%s is not a picture table: %s\n", path, qPrintable(error.errorString()));
        return std::nullopt;
    }
    return table.object();
}
