#pragma once
// Runs the palette probe program as a separate process that inherits this process's
// environment (and so its temporary runtime and data folders), and talks to it line by line.
// Every wait has a time-out; the process is killed when the object goes.

#include <QProcess>

#include <signal.h>
#include <unistd.h>

#include <string>

class PaletteShareProbeProcess {
public:
    // Its standard error is this process's, or the descriptor given.
    explicit PaletteShareProbeProcess(int errorFd = -1) {
        m_process.setProgram(QStringLiteral(PALETTE_SHARE_PROBE));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (errorFd >= 0) m_process.setChildProcessModifier([errorFd] { dup2(errorFd, STDERR_FILENO); });
        m_process.start();
        m_process.waitForStarted(kTimeoutMs);
    }
    ~PaletteShareProbeProcess() {
        Signal(SIGCONT);
        m_process.kill();
        m_process.waitForFinished(kTimeoutMs);
    }
    PaletteShareProbeProcess(const PaletteShareProbeProcess&) = delete;
    PaletteShareProbeProcess& operator=(const PaletteShareProbeProcess&) = delete;

    // Sends one command and returns the answer line; empty when none came in time.
    std::string Ask(const std::string& command, int timeoutMs = kTimeoutMs) {
        m_process.write((command + "\n").c_str());
        m_process.waitForBytesWritten(timeoutMs);
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(timeoutMs)) return {};
        }
        return m_process.readLine().trimmed().toStdString();
    }

    // Ends input: the probe disconnects and exits. True when it did so in time.
    bool Finish() {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(kTimeoutMs) && m_process.exitStatus() == QProcess::NormalExit;
    }

    void Signal(int signal) {
        if (m_process.processId() > 0) ::kill(static_cast<pid_t>(m_process.processId()), signal);
    }

    // Killed at once, without disconnecting, as by a crash.
    void Kill() {
        m_process.kill();
        m_process.waitForFinished(kTimeoutMs);
    }

private:
    static constexpr int kTimeoutMs = 10000;
    QProcess m_process;
};
