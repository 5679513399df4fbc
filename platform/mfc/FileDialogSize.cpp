#include "platform/mfc/FileDialogSize.h"

#include "platform/win/Registry.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QTreeView>

#include <optional>

namespace {

const wchar_t* const kKey = L"Software\\Quillon\\File Dialog";
const wchar_t* const kWidth = L"Width";
const wchar_t* const kHeight = L"Height";

std::optional<DWORD> ReadDword(HKEY key, const wchar_t* name) {
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD bytes = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        return std::nullopt;
    }
    return value;
}

// The size kept from the last dialog; empty when there is none or it is no size.
QSize RememberedSize() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    const std::optional<DWORD> width = ReadDword(key, kWidth);
    const std::optional<DWORD> height = ReadDword(key, kHeight);
    RegCloseKey(key);
    constexpr DWORD kLargest = 1 << 15;
    if (!width || !height || *width == 0 || *height == 0 || *width > kLargest || *height > kLargest) return {};
    return {static_cast<int>(*width), static_cast<int>(*height)};
}

// Wide enough that the file list shows each of its columns (name, size, type, date) whole.
QSize EveryColumnSize(QFileDialog& dialog) {
    QSize size = dialog.sizeHint();
    const auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list) return size;
    dialog.resize(size);
    dialog.layout()->activate();
    const QHeaderView* header = list->header();
    int columns = 0;
    for (int section = 0; section < header->count(); ++section) {
        if (!header->isSectionHidden(section)) columns += header->sectionSize(section);
    }
    const int needed = columns + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
    size.rwidth() += std::max(0, needed - list->width());
    return size;
}

}  // namespace

void SizeFileDialog(QFileDialog& dialog) {
    const QSize remembered = RememberedSize();
    dialog.resize(remembered.isValid() ? remembered : EveryColumnSize(dialog));
    // Size, type and date as wide as what they show; the name has the rest.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

void RememberFileDialogSize(const QFileDialog& dialog) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS) {
        return;
    }
    const DWORD width = static_cast<DWORD>(dialog.width());
    const DWORD height = static_cast<DWORD>(dialog.height());
    RegSetValueExW(key, kWidth, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&width), sizeof(width));
    RegSetValueExW(key, kHeight, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&height), sizeof(height));
    RegCloseKey(key);
}
