/*
 * Resolves an entry of a shared library in lib/quillon, reached from the program's folder. A
 * failure warns the user once per library file for the run and returns null.
 */
#include "platform/mfc/OnDemandModule.h"

#include "platform/mfc/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QSet>

void* OnDemandModuleEntry(const char* module, const char* entry) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/quillon");
    // Never unloaded: the objects a module makes live as long as the program.
    QLibrary library(QDir(folder).absoluteFilePath(QStringLiteral("lib%1").arg(QString::fromLatin1(module))));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (void* address = reinterpret_cast<void*>(library.resolve(entry))) return address;
    // Static, so the set of libraries already reported lasts for the program's run.
    static QSet<QString> reported;
    if (!reported.contains(library.fileName())) {
        reported.insert(library.fileName());
        AfxMessageBox(QStringLiteral("A part of the program is missing or damaged: %1.").arg(library.errorString()),
                      MB_OK | MB_ICONWARNING);
    }
    return nullptr;
}
