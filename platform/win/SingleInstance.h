#pragma once
// A program that runs once per user. The running instance holds a lock file in the runtime
// folder for its whole run and listens on a local socket beside it; a later start finds the
// lock taken, asks the running one over the socket to bring its window forward, and ends.
// The kernel drops the lock with its holder, however it ends, so an instance that crashed
// never keeps the next one from starting.

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

class SingleInstance {
public:
    enum class Role {
        First,    // this process holds the lock
        Second,   // another process holds it
        Refused,  // the lock file cannot be used; Error() says why
    };

    // Takes the lock of the name ("<name>.lock" in the runtime folder). The first instance
    // listens for raise requests at once, so it needs the program's Qt application.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role GetRole() const { return m_role; }
    const QString& Error() const { return m_error; }

    // First instance: runs on the program's thread whenever a later start asks for the window.
    void OnRaiseRequest(std::function<void()> raise) { m_raise = std::move(raise); }
    // Second instance: asks the first to come forward, trying while it may still be starting;
    // true when it answered within the time.
    bool AskFirstToRaise(int timeoutMs = 5000) const;

private:
    void Listen();

    std::string m_name;
    Role m_role = Role::Refused;
    QString m_error;
    int m_lockFd = -1;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_raise;
};
