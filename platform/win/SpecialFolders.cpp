/*
 * Maps each special folder to a Qt standard location, converted to a filesystem path.
 */
#include "platform/win/SpecialFolders.h"

#include <QStandardPaths>

std::filesystem::path GetSpecialFolderPath(SpecialFolder folder) {
    switch (folder) {
    case SpecialFolder::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    case SpecialFolder::LocalAppData:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    case SpecialFolder::CommonAppData: {
        // The first entry is the user's own folder; the shared ones follow.
        const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        // When only the user's own folder is listed, the fixed system folder below is used
        // instead.
        if (locations.size() > 1) return locations[1].toStdString();
        return "/usr/local/share";
    }
    }
    // Reached only for a value outside the enumeration, and gives an empty path.
    return {};
}
