#include "platform/mfc/FileDialogSize.h"

#include "platform/win/Registry.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <iterator>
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

// The widest type the list can show: a folder's, or that of a file one of the filters lets through.
QString WidestType(const QFileDialog& dialog, const QFontMetrics& metrics) {
    const QMimeDatabase types;
    QString widest = types.mimeTypeForName(QStringLiteral("inode/directory")).comment();
    for (const QString& filter : dialog.nameFilters()) {
        // "GIF files (*.gif)": the patterns are in the parentheses.
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
        const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
        for (const QString& pattern : patterns.split(QRegularExpression(QStringLiteral("[ ;]")), Qt::SkipEmptyParts)) {
            const QString type = types.mimeTypeForFile(pattern, QMimeDatabase::MatchExtension).comment();
            if (metrics.horizontalAdvance(type) > metrics.horizontalAdvance(widest)) widest = type;
        }
    }
    return widest;
}

// The width the file list needs to show each of its columns (name, size, type, date) whole,
// the name as wide as Qt first makes it.
int EveryColumnWidth(const QFileDialog& dialog, const QTreeView& list) {
    const QFontMetrics metrics = list.fontMetrics();
    const QLocale locale = QLocale::system();
    const QString widest[] = {
        QString(26, QLatin1Char('w')), locale.formattedDataSize(1023 * 1024 - 1), WidestType(dialog, metrics),
        locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat)};
    const QHeaderView* header = list.header();
    const int padding = 2 * metrics.averageCharWidth();
    int columns = 0;
    for (int section = 0; section < static_cast<int>(std::size(widest)); ++section) {
        if (section >= header->count() || header->isSectionHidden(section)) continue;
        columns += std::max(header->sectionSizeHint(section), metrics.horizontalAdvance(widest[section]) + padding);
    }
    return columns + list.verticalScrollBar()->sizeHint().width() + 2 * list.frameWidth();
}

// Widens the dialog, about its middle, once it is laid out for showing and before it appears,
// as far as its file list needs.
class WidenWhenShown : public QObject {
public:
    WidenWhenShown(QFileDialog& dialog, QTreeView& list) : QObject(&dialog), m_dialog(dialog), m_list(list) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Show) {
            const int shortfall = EveryColumnWidth(m_dialog, m_list) - m_list.width();
            if (shortfall > 0) {
                m_dialog.setGeometry(m_dialog.geometry().adjusted(-shortfall / 2, 0, shortfall - shortfall / 2, 0));
            }
            deleteLater();
        }
        return false;
    }

private:
    QFileDialog& m_dialog;
    QTreeView& m_list;
};

}  // namespace

void SizeFileDialog(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    const QSize remembered = RememberedSize();
    if (remembered.isValid()) {
        dialog.resize(remembered);
    } else if (list) {
        new WidenWhenShown(dialog, *list);
    }
    // Size, type and date as wide as what they show; the name has the rest.
    if (list) {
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
