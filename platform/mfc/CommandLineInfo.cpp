/*
 * Takes the first argument not starting with '-' as the file to open; any later arguments are
 * ignored.
 */
#include "platform/mfc/CommandLineInfo.h"

void CCommandLineInfo::Parse(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) continue;
        m_nShellCommand = FileOpen;
        m_strFileName = argument.toStdString();
        return;
    }
}
