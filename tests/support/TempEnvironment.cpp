/*
 * Gives a test a private set of home, config, data, cache and runtime folders under one temporary
 * folder and points the matching environment variables there. The constructor creates the folders
 * and sets each variable through Set, which remembers the value from before. The destructor puts
 * those values back, or unsets variables that did not exist.
 */
#include "tests/support/TempEnvironment.h"

#include <cstdlib>
#include <stdexcept>

TempEnvironment::TempEnvironment() {
    if (!m_dir.isValid()) throw std::runtime_error("cannot make a temporary folder");
    for (const auto& folder : {Home(), ConfigHome(), DataHome(), RuntimeDir(), Root() / "cache"}) {
        std::filesystem::create_directories(folder);
    }
    // XDG runtime folders must be readable and writable only by their owner, so this is narrowed
    // to owner_all.
    std::filesystem::permissions(RuntimeDir(), std::filesystem::perms::owner_all);
    Set("HOME", Home().string());
    Set("XDG_CONFIG_HOME", ConfigHome().string());
    Set("XDG_DATA_HOME", DataHome().string());
    Set("XDG_CACHE_HOME", (Root() / "cache").string());
    Set("XDG_RUNTIME_DIR", RuntimeDir().string());
    Set("QUILLON_RUNTIME_DIR", (RuntimeDir() / "Quillon").string());
    Set("QUILLON_MACHINE_STORE", MachineStore().string());
}

TempEnvironment::~TempEnvironment() {
    for (const auto& [name, value] : m_saved) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
}

std::filesystem::path TempEnvironment::Root() const { return m_dir.path().toStdString(); }

void TempEnvironment::Set(const std::string& name, const std::string& value) {
    // Only the first Set for a name records the old value, so setting a name twice still restores
    // the value from before the object.
    if (!m_saved.contains(name)) {
        const char* old = std::getenv(name.c_str());
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(name.c_str(), value.c_str(), 1);
}
