#include "platform/win/ProgramLauncher.h"

#include <QProcess>
#include <QString>

#include <unistd.h>

namespace {
ProgramLauncher* replacement = nullptr;
}

ProgramLauncher& ProgramLauncher::Current() {
    static DetachedProcessLauncher real;
    return replacement ? *replacement : real;
}

void ProgramLauncher::Replace(ProgramLauncher* launcher) { replacement = launcher; }

bool DetachedProcessLauncher::Start(const std::filesystem::path& program, const QStringList& arguments) {
    // A bare name would be looked up in PATH: only a full path says which program runs.
    if (!program.is_absolute()) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error)) return false;
    if (::access(program.c_str(), X_OK) != 0) return false;
    return QProcess::startDetached(QString::fromStdString(program.string()), arguments);
}
