#pragma once
// Starting another program: the executable itself with an argument list, never through
// a shell, so no text in a path or an argument can change what runs. One replaceable
// service, so that tests can watch what would be started.

#include <QStringList>

#include <filesystem>

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;

    // Starts the program detached; false when its path is not absolute, or it is missing, not
    // executable or did not start.
    virtual bool Start(const std::filesystem::path& program, const QStringList& arguments) = 0;

    // The service in use: detached processes unless a test replaced it.
    static ProgramLauncher& Current();
    // Puts another launcher in place (not owned); null brings back the real one.
    static void Replace(ProgramLauncher* launcher);
};

class DetachedProcessLauncher : public ProgramLauncher {
public:
    bool Start(const std::filesystem::path& program, const QStringList& arguments) override;
};
