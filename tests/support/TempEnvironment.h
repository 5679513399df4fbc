#pragma once
// Points HOME, the XDG folders, the runtime folder and the machine store at a fresh temporary
// folder for the object's life, so that tests never touch the user's own files or an
// installation; restores them after.

#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    std::filesystem::path Root() const;
    std::filesystem::path Home() const { return Root() / "home"; }
    std::filesystem::path ConfigHome() const { return Root() / "config"; }
    std::filesystem::path DataHome() const { return Root() / "data"; }
    std::filesystem::path RuntimeDir() const { return Root() / "runtime"; }
    // Where HKEY_LOCAL_MACHINE is read from; nothing is there until a test puts it there.
    std::filesystem::path MachineStore() const { return Root() / "share" / "quillon" / "registry.ini"; }

    // Sets a variable for the object's life (restored with the others).
    void Set(const std::string& name, const std::string& value);

private:
    QTemporaryDir m_dir;
    std::map<std::string, std::optional<std::string>> m_saved;
};
