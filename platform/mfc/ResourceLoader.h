#pragma once
// A program's resources are data tables in its resources/ folder, compiled into the program
// under ":/resources/". This is the one loader that reads them.

#include "platform/win/WinTypes.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct DialogControlTemplate {
    UINT id = 0;
    QString className;
    QString text;
    DWORD style = 0;
    RECT rect{};  // dialog units; right and bottom exclusive
};

struct DialogTemplate {
    UINT id = 0;
    DWORD style = 0;
    SIZE size{};  // dialog units
    QString fontName;
    int fontSize = 0;
    QString caption;
    std::vector<DialogControlTemplate> controls;
};

class ResourceLoader {
public:
    // The dialog template with the id from ":/resources/dialogs.json"; none (with a warning
    // that says why) when the table is missing or damaged or has no such dialog.
    static std::optional<DialogTemplate> LoadDialog(UINT id);
    // The same from the text of a dialog table; `error` says why when there is none.
    static std::optional<DialogTemplate> ParseDialog(const QByteArray& table, UINT id, QString* error);
};
