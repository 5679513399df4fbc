/*
 * Reads the program's resource tables, which are JSON compiled under ":/resources/", into
 * templates. Menus, accelerators and toolbars go through LoadTableEntry, which finds the entry by
 * id in a list and warns on its own when it fails. Each loader then checks its fields and returns
 * none, with a warning, at the first bad one. Dialogs go through ParseDialog, which takes the
 * table's text and reports through an error string, so LoadDialog only adds the warning. Ids are
 * whole numbers from 0 to 65535, styles are names joined by "|", and boxes are four whole numbers.
 */
#include "platform/mfc/ResourceLoader.h"

#include "platform/mfc/WindowDefs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <map>

namespace {

const QString kDialogTable = QStringLiteral(":/resources/dialogs.json");

// Built once at first use; each key is the constant's own name as the macro writes it, so the JSON
// spells styles exactly as the C++ constants.
const std::map<QString, DWORD>& StyleNames() {
    static const std::map<QString, DWORD> names{
#define STYLE_NAME(name) {QStringLiteral(#name), name}
        STYLE_NAME(WS_POPUP),        STYLE_NAME(WS_CHILD),        STYLE_NAME(WS_VISIBLE),
        STYLE_NAME(WS_DISABLED),     STYLE_NAME(WS_VSCROLL),      STYLE_NAME(BS_AUTORADIOBUTTON),
        STYLE_NAME(CBS_DROPDOWNLIST), STYLE_NAME(ES_AUTOHSCROLL), STYLE_NAME(ES_READONLY),
        STYLE_NAME(WS_BORDER),       STYLE_NAME(WS_CAPTION),      STYLE_NAME(WS_SYSMENU),
        STYLE_NAME(WS_GROUP),        STYLE_NAME(WS_TABSTOP),      STYLE_NAME(DS_SETFONT),
        STYLE_NAME(DS_MODALFRAME),   STYLE_NAME(DS_FIXEDSYS),     STYLE_NAME(BS_PUSHBUTTON),
        STYLE_NAME(BS_DEFPUSHBUTTON), STYLE_NAME(BS_AUTOCHECKBOX), STYLE_NAME(BS_GROUPBOX),
        STYLE_NAME(SS_LEFT),         STYLE_NAME(SS_CENTER),       STYLE_NAME(SS_RIGHT),
        STYLE_NAME(SS_BITMAP),       STYLE_NAME(SBS_HORZ),        STYLE_NAME(SBS_VERT),
        STYLE_NAME(UDS_WRAP),        STYLE_NAME(UDS_ALIGNLEFT),   STYLE_NAME(UDS_ARROWKEYS),
        STYLE_NAME(UDS_HORZ),        STYLE_NAME(SS_CENTERIMAGE),  STYLE_NAME(SS_SUNKEN),
        STYLE_NAME(TBS_BOTH),        STYLE_NAME(TBS_NOTICKS),     STYLE_NAME(ES_NUMBER),
#undef STYLE_NAME
    };
    return names;
}

// "A | B | C" with names from the table above.
bool ParseStyle(const QJsonValue& value, DWORD* style, QString* error) {
    *style = 0;
    // A missing key reads as Undefined, not a string, so a dialog or control without "style"
    // fails; an empty or blank string is accepted and gives 0.
    if (!value.isString()) {
        *error = QStringLiteral("style is not a text");
        return false;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return true;
    // Each part is trimmed, looked up and ORed in, so "WS_CHILD | WS_VISIBLE" gives both bits; an
    // empty part, as in "A || B", is no name and fails.
    for (const QString& part : text.split(QLatin1Char('|'))) {
        const auto found = StyleNames().find(part.trimmed());
        if (found == StyleNames().end()) {
            *error = QStringLiteral("unknown style \"%1\"").arg(part.trimmed());
            return false;
        }
        *style |= found->second;
    }
    return true;
}

// [x, y, width, height] of non-negative whole numbers.
bool ParseBox(const QJsonValue& value, int values[4], QString* error) {
    // Anything but an array reads as an empty array and fails the size check.
    const QJsonArray array = value.toArray();
    if (array.size() != 4) {
        *error = QStringLiteral("a box needs four numbers");
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const double number = array[i].toDouble(-1);
        if (number < 0 || number > 32767 || number != static_cast<int>(number)) {
            *error = QStringLiteral("a box needs whole numbers from 0 to 32767");
            return false;
        }
        values[i] = static_cast<int>(number);
    }
    return true;
}

bool ParseId(const QJsonValue& value, UINT* id) {
    // The same checks as a box, up to 65535; 0 passes, so callers that need a command rule out 0
    // themselves.
    const double number = value.toDouble(-1);
    if (number < 0 || number > 65535 || number != static_cast<int>(number)) return false;
    *id = static_cast<UINT>(number);
    return true;
}

// The entry of the id in a table that is a list of objects with ids, read from the program's
// resources; null, with a warning naming the table and the entry, when there is none.
QJsonObject LoadTableEntry(const char* table, const char* what, UINT id) {
    // The file is opened and parsed again for every lookup; nothing is cached.
    const QString path = QStringLiteral(":/resources/%1").arg(QLatin1String(table));
    QFile file(path);
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the table is missing");
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        // Bad JSON gives a null document, which is not an array, so both bad JSON and a valid
        // document of another shape end here.
        if (!document.isArray()) {
            error = QStringLiteral("the table is not a list: %1").arg(parseError.errorString());
        } else {
            // Entries without a valid id are skipped, and the first entry with the id wins, so
            // later duplicates are never read.
            for (const QJsonValue& entry : document.array()) {
                UINT entryId = 0;
                if (ParseId(entry.toObject().value(QStringLiteral("id")), &entryId) && entryId == id) {
                    return entry.toObject();
                }
            }
            error = QStringLiteral("there is no %1 %2").arg(QLatin1String(what)).arg(id);
        }
    }
    // Every failure path reaches this one warning; callers test the empty object with isEmpty, and
    // a found entry is never empty because it holds an id.
    qWarning("%s %u from %s: %s", what, id, qPrintable(path), qPrintable(error));
    return {};
}

// The items of a drop-down menu, and of the menus that open from it; false when an item
// is neither a separator, nor a menu of its own, nor a command.
bool ParseMenuItems(const QJsonArray& values, UINT menuId, const QString& menuText,
                    std::vector<MenuItemTemplate>* items) {
    // Nested items recurse with their own text, so a warning names the innermost menu, while
    // menuId stays the id of the table entry.
    for (const QJsonValue& itemValue : values) {
        const QJsonObject object = itemValue.toObject();
        MenuItemTemplate menuItem;
        menuItem.text = object.value(QStringLiteral("text")).toString();
        // An item with "items" is a submenu and one with a "separator" key is a separator, and
        // both keep id 0; any other item needs a command id above 0, and one bad item anywhere
        // fails the whole menu.
        if (object.contains(QStringLiteral("items"))) {
            if (!ParseMenuItems(object.value(QStringLiteral("items")).toArray(), menuId, menuItem.text,
                                &menuItem.items)) {
                return false;
            }
        } else if (!object.contains(QStringLiteral("separator")) &&
                   (!ParseId(object.value(QStringLiteral("id")), &menuItem.id) || menuItem.id == 0)) {
            qWarning("Menu %u: an item of \"%s\" has no command id", menuId, qPrintable(menuText));
            return false;
        }
        items->push_back(menuItem);
    }
    return true;
}

}  // namespace

// A missing "popups" key gives a menu bar with no drop-downs rather than a failure.
std::optional<MenuTemplate> ResourceLoader::LoadMenu(UINT id) {
    const QJsonObject entry = LoadTableEntry("menus.json", "menu", id);
    if (entry.isEmpty()) return std::nullopt;
    MenuTemplate menu{id, {}};
    for (const QJsonValue& popupValue : entry.value(QStringLiteral("popups")).toArray()) {
        const QJsonObject popup = popupValue.toObject();
        MenuPopupTemplate item{popup.value(QStringLiteral("text")).toString(), {}};
        if (!ParseMenuItems(popup.value(QStringLiteral("items")).toArray(), id, item.text, &item.items)) {
            return std::nullopt;
        }
        menu.popups.push_back(item);
    }
    return menu;
}

// Each key needs non-empty text and an id from 0 to 65535, with 0 not refused; the key text is
// stored without being parsed.
std::optional<std::vector<AcceleratorTemplate>> ResourceLoader::LoadAccelerators(UINT id) {
    const QJsonObject entry = LoadTableEntry("accelerators.json", "accelerator table", id);
    if (entry.isEmpty()) return std::nullopt;
    std::vector<AcceleratorTemplate> keys;
    for (const QJsonValue& value : entry.value(QStringLiteral("keys")).toArray()) {
        const QJsonObject object = value.toObject();
        AcceleratorTemplate key{object.value(QStringLiteral("key")).toString(), 0};
        if (key.key.isEmpty() || !ParseId(object.value(QStringLiteral("id")), &key.id)) {
            qWarning("Accelerator table %u: an entry has no key or no command id", id);
            return std::nullopt;
        }
        keys.push_back(key);
    }
    return keys;
}

std::optional<ToolBarTemplate> ResourceLoader::LoadToolBar(UINT id) {
    const QJsonObject entry = LoadTableEntry("toolbars.json", "toolbar", id);
    if (entry.isEmpty()) return std::nullopt;
    // A missing or fractional "size" reads as 0 and is refused by the range check below; buttons
    // are bare ids, and 0 passes as a separator.
    ToolBarTemplate toolBar{id, entry.value(QStringLiteral("size")).toInt(), {}};
    if (toolBar.buttonSize < 1 || toolBar.buttonSize > 256) {
        qWarning("Toolbar %u: the button size is not from 1 to 256", id);
        return std::nullopt;
    }
    for (const QJsonValue& value : entry.value(QStringLiteral("buttons")).toArray()) {
        UINT button = 0;
        if (!ParseId(value, &button)) {
            qWarning("Toolbar %u: a button has no command id", id);
            return std::nullopt;
        }
        toolBar.buttons.push_back(button);
    }
    return toolBar;
}

// The key is the id in decimal, so 101 looks up "101"; a missing file, bad JSON, a missing key or
// a value that is not a string all give an empty string.
QString ResourceLoader::LoadString(UINT id) {
    QFile file(QStringLiteral(":/resources/strings.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QString::number(id)).toString();
}

// Only builds the path and does not check that the file exists; id 7 gives ":/toolbars/7.png".
QString ResourceLoader::ToolBarStripPath(UINT id) { return QStringLiteral(":/toolbars/%1.png").arg(id); }

QString ResourceLoader::IconPath(UINT id) { return QStringLiteral(":/icons/%1.png").arg(id); }

QString ResourceLoader::BitmapPath(UINT id) { return QStringLiteral(":/bitmaps/%1.bmp").arg(id); }

// Warns once, whether the file is missing or ParseDialog failed, and passes on the reason
// ParseDialog gave.
std::optional<DialogTemplate> ResourceLoader::LoadDialog(UINT id) {
    QFile file(kDialogTable);
    QString error;
    std::optional<DialogTemplate> dialog;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the table is missing");
    } else {
        dialog = ParseDialog(file.readAll(), id, &error);
    }
    if (!dialog) qWarning("Dialog %u from %s: %s", id, qPrintable(kDialogTable), qPrintable(error));
    return dialog;
}

std::optional<DialogTemplate> ResourceLoader::ParseDialog(const QByteArray& table, UINT id, QString* error) {
    // A null error pointer is pointed at a local, so the body can write reasons without checking.
    QString ignored;
    if (!error) error = &ignored;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(table, &parseError);
    // A document that is not a list is either bad JSON, reported with its byte offset, or valid
    // JSON of another shape.
    if (!document.isArray()) {
        *error = parseError.error != QJsonParseError::NoError
                     ? QStringLiteral("the table is not valid at %1: %2").arg(parseError.offset).arg(parseError.errorString())
                     : QStringLiteral("the table is not a list of dialogs");
        return std::nullopt;
    }
    for (const QJsonValue& entry : document.array()) {
        const QJsonObject object = entry.toObject();
        UINT entryId = 0;
        // Entries with a bad id are skipped silently, and the first entry with the id is the one
        // parsed.
        if (!ParseId(object.value(QStringLiteral("id")), &entryId) || entryId != id) continue;

        DialogTemplate dialog;
        dialog.id = id;
        int box[4];
        if (!ParseStyle(object.value(QStringLiteral("style")), &dialog.style, error) ||
            !ParseBox(object.value(QStringLiteral("rect")), box, error)) {
            return std::nullopt;
        }
        // For the dialog only the width and height are kept; x and y are checked by ParseBox but
        // dropped.
        dialog.size = {box[2], box[3]};
        // "font" is [name, size]; a missing array or element reads as an empty name and size 0,
        // not as an error.
        const QJsonArray font = object.value(QStringLiteral("font")).toArray();
        dialog.fontName = font.at(0).toString();
        dialog.fontSize = font.at(1).toInt();
        dialog.caption = object.value(QStringLiteral("caption")).toString();
        // "menu" may be absent or 0; only a value that is present and invalid fails.
        if (object.contains(QStringLiteral("menu")) && !ParseId(object.value(QStringLiteral("menu")), &dialog.menu)) {
            *error = QStringLiteral("the menu has no id from 0 to 65535");
            return std::nullopt;
        }
        for (const QJsonValue& controlValue : object.value(QStringLiteral("controls")).toArray()) {
            const QJsonObject control = controlValue.toObject();
            DialogControlTemplate item;
            // A control's id may be 0, but it must be present and whole.
            if (!ParseId(control.value(QStringLiteral("id")), &item.id)) {
                *error = QStringLiteral("a control has no id from 0 to 65535");
                return std::nullopt;
            }
            item.className = control.value(QStringLiteral("class")).toString();
            item.text = control.value(QStringLiteral("text")).toString();
            if (item.className.isEmpty()) {
                *error = QStringLiteral("control %1 has no class").arg(item.id);
                return std::nullopt;
            }
            // The reason from ParseStyle or ParseBox is prefixed with the control's id, giving for
            // example "control 1001: unknown style "X"".
            if (!ParseStyle(control.value(QStringLiteral("style")), &item.style, error) ||
                !ParseBox(control.value(QStringLiteral("rect")), box, error)) {
                *error = QStringLiteral("control %1: %2").arg(item.id).arg(*error);
                return std::nullopt;
            }
            // The box [x, y, width, height] becomes an exclusive rectangle: [7, 14, 50, 12] gives
            // {7, 14, 57, 26}, and the largest right edge, 65534, fits in LONG.
            item.rect = {box[0], box[1], box[0] + box[2], box[1] + box[3]};
            // Order is kept, and entries that are not strings become empty strings.
            for (const QJsonValue& text : control.value(QStringLiteral("items")).toArray()) {
                item.items << text.toString();
            }
            dialog.controls.push_back(item);
        }
        return dialog;
    }
    *error = QStringLiteral("there is no dialog %1").arg(id);
    return std::nullopt;
}
