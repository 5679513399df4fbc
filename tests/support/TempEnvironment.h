#pragma once
// Points HOME, the XDG folders and the runtime folder at a fresh temporary folder for
// the object's life, so that tests never touch the user's own files; restores them after.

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

    // Sets a variable for the object's life (restored with the others).
    void Set(const std::string& name, const std::string& value);

private:
    QTemporaryDir m_dir;
    std::map<std::string, std::optional<std::string>> m_saved;
};
