#pragma once
// A program run as a separate process that inherits this process's environment (and so its
// temporary runtime and settings folders), read line by line. Every wait has a time-out;
// the process is killed when the object goes.

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <string>

class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
        m_process.waitForStarted(kTimeoutMs);
    }
    ~ChildProcess() {
        m_process.kill();
        m_process.waitForFinished(kTimeoutMs);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line it writes; empty when none came in time.
    std::string ReadLine(int timeoutMs = kTimeoutMs) {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(timeoutMs)) return {};
        }
        return m_process.readLine().trimmed().toStdString();
    }

    // The exit code once it ended by itself; -1 when it did not end in time or crashed.
    int WaitForExit(int timeoutMs = kTimeoutMs) {
        if (!m_process.waitForFinished(timeoutMs) || m_process.exitStatus() != QProcess::NormalExit) return -1;
        return m_process.exitCode();
    }

    // WaitForExit that runs `check` every few milliseconds until the process ends.
    template <typename Check>
    int WaitForExitChecking(Check check, int timeoutMs = kTimeoutMs) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            check();
            if (m_process.waitForFinished(kCheckEveryMs)) {
                return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
            }
        }
        return -1;
    }

    bool IsRunning() const { return m_process.state() == QProcess::Running; }
    qint64 ProcessId() const { return m_process.processId(); }
    void CloseInput() { m_process.closeWriteChannel(); }

    // Killed at once (SIGKILL), as by a crash.
    void Kill() {
        m_process.kill();
        m_process.waitForFinished(kTimeoutMs);
    }

private:
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kCheckEveryMs = 20;
    QProcess m_process;
};
