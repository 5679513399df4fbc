/*
 * Runs a private X display and window manager as child processes and drives them through X client
 * tools. Start spawns Xvfb, reads the display number it reports through a pipe, and exports
 * DISPLAY, the platform and the leak-check options before spawning openbox; the destructor stops
 * both. The static helpers each run one tool through Run and parse its standard output, so they
 * depend on DISPLAY having been set by Start.
 */
#include "tests/support/VirtualDesktop.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// kStartMs bounds each startup wait and each tool run; kWindowMs is longer because a program's
// window can take far longer to appear.
constexpr int kStartMs = 10000;
constexpr int kWindowMs = 60000;

// Returns the child's pid, or -1 when it could not be spawned; the program is looked up on PATH.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Their chatter stays out of the test's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// A pid of zero or below means never started or already reaped, so nothing is signalled; waitpid
// reaps the child so none is left behind.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// With WNOHANG, waitpid returns the pid only when the child has ended, and reaps it then; it
// returns 0 while the child still runs.
bool Exited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

}  // namespace

// openbox is stopped before the display it runs on.
VirtualDesktop::~VirtualDesktop() {
    Stop(m_windowManager);
    Stop(m_server);
}

bool VirtualDesktop::Start() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_failure = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    // The server writes the display it chose into the pipe once it accepts clients.
    m_server = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                      "tcp"});
    // Xvfb holds its own copy of the write end; closing this copy lets a read see end of file once
    // the server's copy is gone.
    close(pipeFds[1]);
    std::string number;
    pollfd readable{pipeFds[0], POLLIN, 0};
    const QDeadlineTimer deadline(kStartMs);
    // Waits in 100 ms polls until a full line has arrived, the server has exited or kStartMs has
    // passed; Xvfb writes a number such as "5\n", which becomes ":5".
    while (m_server > 0 && number.find('\n') == std::string::npos && !deadline.hasExpired()) {
        if (poll(&readable, 1, 100) <= 0) {
            if (Exited(m_server)) m_server = -1;
            continue;
        }
        char buffer[16];
        const ssize_t read = ::read(pipeFds[0], buffer, sizeof buffer);
        if (read <= 0) break;
        number.append(buffer, static_cast<std::size_t>(read));
    }
    close(pipeFds[0]);
    if (m_server <= 0 || number.find('\n') == std::string::npos) {
        m_failure = QStringLiteral("Xvfb did not start (is it installed? scripts/install-deps.sh installs it)");
        return false;
    }
    std::string display = ":";
    display += number.substr(0, number.find('\n'));
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The programs started on it end with the leak check's verdict on their own code only.
    const std::string suppressions = "suppressions=" DESKTOP_LEAK_SUPPRESSIONS;
    // An existing value keeps its options and gains ours after a colon, e.g. "detect_leaks=1"
    // becomes "detect_leaks=1:suppressions=…"; the search stops a second Start from appending it
    // twice.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    if (!leakOptions || *leakOptions == '\0') {
        setenv("LSAN_OPTIONS", suppressions.c_str(), 1);
    } else if (std::string(leakOptions).find(suppressions) == std::string::npos) {
        setenv("LSAN_OPTIONS", (leakOptions + (":" + suppressions)).c_str(), 1);
    }
    m_windowManager = Spawn({"openbox", "--sm-disable"});
    // The short pause catches an openbox that exits at once; WaitForWindowManager later confirms
    // that it took the display.
    QThread::msleep(200);
    if (m_windowManager <= 0 || Exited(m_windowManager)) {
        m_windowManager = -1;
        m_failure = QStringLiteral("openbox did not start (is it installed? scripts/install-deps.sh installs it)");
        return false;
    }
    return true;
}

bool VirtualDesktop::WaitForWindowManager() const {
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        // An EWMH window manager sets this property on the root window; xprop reports "window id"
        // only once it exists.
        if (Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id"))) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

QString VirtualDesktop::Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, times out, crashes or exits non-zero all yield an empty string.
    if (!process.waitForFinished(kStartMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<unsigned long> VirtualDesktop::StackingOrder() {
    const QString list =
        Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<unsigned long> windows;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    // xprop prints the property name, then "#", then the ids; taking only the text after "#" keeps
    // the name from matching, so "… # 0x400007, 0x600003" gives 0x400007 and 0x600003.
    for (QRegularExpressionMatchIterator it = id.globalMatch(list.section(QLatin1Char('#'), 1)); it.hasNext();) {
        windows << it.next().captured().toULong(nullptr, 16);
    }
    return windows;
}

unsigned long VirtualDesktop::AwaitWindow(const QString& title) {
    const QDeadlineTimer deadline(kWindowMs);
    while (!deadline.hasExpired()) {
        // The title is anchored at both ends so a longer title containing it does not match.
        const QString found = Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                              QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)});
        // xdotool prints one decimal window id per line; the first is taken.
        if (!found.isEmpty()) return found.section(QLatin1Char('\n'), 0, 0).toULong();
        QThread::msleep(50);
    }
    return 0;
}

void VirtualDesktop::PressKeys(unsigned long window, const QStringList& keys) {
    // The --sync flag waits until the window is active, so the keys go to it.
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    // The program takes them from its queue in turn: a menu a key opens has the next key.
    Run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
}
