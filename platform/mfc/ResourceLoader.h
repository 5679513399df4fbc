#pragma once
// A program's resources are data tables in its resources/ folder, compiled into the program
// (never into a library the programs share) under ":/resources/", with the pictures drawn
// for it at build time under ":/toolbars/", ":/icons/" and ":/bitmaps/". This is the one
// loader that finds them.

#include "platform/win/WinTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct DialogControlTemplate {
    UINT id = 0;
    QString className;
    QString text;
    DWORD style = 0;
    RECT rect{};  // dialog units; right and bottom exclusive
    QStringList items;  // a drop-down list's strings, in order (the template's init data)
};

struct DialogTemplate {
    UINT id = 0;
    DWORD style = 0;
    SIZE size{};  // dialog units
    QString fontName;
    int fontSize = 0;
    QString caption;
    UINT menu = 0;  // the menu bar's id in "menus.json"; 0 for none
    std::vector<DialogControlTemplate> controls;
};

// A menu bar: its drop-down menus, each with its items; an item of id 0 is a separator,
// unless it has items of its own: then it opens a menu of them.
struct MenuItemTemplate {
    UINT id = 0;
    QString text;  // "&New\tCtrl+N": the mnemonic and, after a tab, the key shown
    std::vector<MenuItemTemplate> items;
};

struct MenuPopupTemplate {
    QString text;
    std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuPopupTemplate> popups;
};

// A key ("Ctrl+Z", "Alt+Backspace", "F11") and the command it sends.
struct AcceleratorTemplate {
    QString key;
    UINT id = 0;
};

// A toolbar's buttons in order (0 for a separator) and their size in pixels; the images are
// one strip of square pictures, one for each button that is not a separator, in
// ":/toolbars/<id>.png".
struct ToolBarTemplate {
    UINT id = 0;
    int buttonSize = 0;
    std::vector<UINT> buttons;
};

class ResourceLoader {
public:
    // The menu, accelerator table and toolbar of an id from "menus.json", "accelerators.json"
    // and "toolbars.json"; none, with a warning that says why, when the table is missing or
    // damaged or has no such entry.
    static std::optional<MenuTemplate> LoadMenu(UINT id);
    static std::optional<std::vector<AcceleratorTemplate>> LoadAccelerators(UINT id);
    static std::optional<ToolBarTemplate> LoadToolBar(UINT id);
    // The string of the id from "strings.json" (an object from ids to texts); empty when
    // there is none.
    static QString LoadString(UINT id);

    // Where the program's pictures with the id lie: a toolbar's strip (PNG), an icon (PNG)
    // and a bitmap (BMP, for the project's BMP reader).
    static QString ToolBarStripPath(UINT id);
    static QString IconPath(UINT id);
    static QString BitmapPath(UINT id);

    // The dialog template with the id from ":/resources/dialogs.json"; none (with a warning
    // that says why) when the table is missing or damaged or has no such dialog.
    static std::optional<DialogTemplate> LoadDialog(UINT id);
    // The same from the text of a dialog table; `error` says why when there is none.
    static std::optional<DialogTemplate> ParseDialog(const QByteArray& table, UINT id, QString* error);
};
