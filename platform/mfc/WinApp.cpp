#include "platform/mfc/WinApp.h"

#include "platform/mfc/CommandIds.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/ExecModal.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/PrintService.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The end of the session (SIGTERM) or an interrupt asks the application to end, so that the
// program ends through its usual shut-down.
int closeSignalPipe[2] = {-1, -1};

void OnCloseSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(closeSignalPipe[1], &byte, 1);
}

}  // namespace

void CloseMainWindowOnSignals() {
    QCoreApplication* owner = QCoreApplication::instance();
    // Close-on-exec: the programs this one starts do not inherit the pipe.
    if (!owner || closeSignalPipe[0] != -1 || ::pipe2(closeSignalPipe, O_CLOEXEC) != 0) return;
    auto* notifier = new QSocketNotifier(closeSignalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(closeSignalPipe[0], &byte, 1);
        if (CWinApp* app = AfxGetApp()) {
            app->RequestEnd();
        } else {
            QCoreApplication::exit(0);
        }
    });
    std::signal(SIGTERM, OnCloseSignal);
    std::signal(SIGINT, OnCloseSignal);
}

namespace {

CWinApp* application = nullptr;

const QString kRecentFileSection = QStringLiteral("Recent File List");
constexpr UINT kMaxRecentFiles = ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1;

QString RecentFileEntry(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

CWinApp::CWinApp(const QString& appName) : m_pszAppName(appName) {
    application = this;
    MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](UINT id) { OnOpenRecentFile(id); });
    // The "Recent File" item stands for an empty list: there is nothing to choose.
    MapUpdateCommandUI(ID_FILE_MRU_FILE1, [this](CCmdUI* ui) {
        ui->Enable(m_pRecentFileList && m_pRecentFileList->GetCount() > 0 ? TRUE : FALSE);
    });
    MapCommand(ID_APP_EXIT, [this] {
        if (m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE);
    });
}

CWinApp::~CWinApp() {
    if (application == this) application = nullptr;
}

CWinApp* AfxGetApp() { return application; }

CWnd* AfxGetMainWnd() { return application ? application->m_pMainWnd : nullptr; }

void TellOfUnreadableSettingsSoon() {
    QCoreApplication* owner = QCoreApplication::instance();
    if (!owner) return;
    QTimer::singleShot(0, owner, [] {
        if (!AfxGetMainWnd()) return;
        const std::vector<RegistryStore::Refusal> refusals = RegistryStore::TakeRefusals();
        if (refusals.empty()) return;
        QString text;
        for (const RegistryStore::Refusal& refusal : refusals) {
            text += QStringLiteral("The settings file %1 cannot be read: %2.\n")
                        .arg(QString::fromStdString(refusal.file.string()), refusal.reason);
        }
        AfxMessageBox(text + QStringLiteral("\nIts settings are not used, and it is left as it is: settings changed "
                                            "now last only until the program ends."),
                      MB_OK | MB_ICONWARNING);
    });
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    m_pExitWrites.reset();
    return m_nExitCode;
}

void CWinApp::RequestEnd() {
    m_bEndRequested = true;
    // Closed inside a dialog's loop, the main window would be gone under the code that showed
    // the dialog; ExecModal asks again once the outermost dialog has returned.
    if (IsModalDialogRunning()) {
        CancelModalDialogs();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            CWinApp* app = AfxGetApp();
            if (!app || !std::exchange(app->m_bEndRequested, false)) return;
            if (app->m_pMainWnd) {
                app->m_pMainWnd->SendMessage(WM_CLOSE);
            } else {
                QCoreApplication::exit(0);
            }
        },
        Qt::QueuedConnection);
}

void CWinApp::HoldSettingsWritesUntilExit() {
    if (!m_pExitWrites) m_pExitWrites = std::make_unique<RegistryWriteBatch>();
}

void CWinApp::SetRegistryKey(const QString& key) { m_pszRegistryKey = key; }

void CWinApp::LoadStdProfileSettings(UINT maxFiles) {
    m_pRecentFileList = std::make_unique<CRecentFileList>(static_cast<int>(std::min(maxFiles, kMaxRecentFiles)));
    // Oldest first, so that the newest ends up at the top.
    for (int i = m_pRecentFileList->GetSize() - 1; i >= 0; --i) {
        const QString path = GetProfileString(kRecentFileSection, RecentFileEntry(i));
        if (!path.isEmpty()) m_pRecentFileList->Add(path.toStdString());
    }
}

void CWinApp::SaveStdProfileSettings() const {
    if (!m_pRecentFileList) return;
    const RegistryWriteBatch batch;
    for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
        const QString path = QString::fromStdString(m_pRecentFileList->GetAt(i).string());
        // An entry of a longer old list is emptied; no empty entries are made.
        if (!path.isEmpty() || !GetProfileString(kRecentFileSection, RecentFileEntry(i)).isEmpty()) {
            WriteProfileString(kRecentFileSection, RecentFileEntry(i), path);
        }
    }
}

std::wstring CWinApp::ProfileKey(const QString& section) const {
    return QStringLiteral("Software\\%1\\%2\\%3").arg(m_pszRegistryKey, m_pszAppName, section).toStdWString();
}

QString CWinApp::GetProfileString(const QString& section, const QString& entry) const {
    if (m_pszRegistryKey.isEmpty()) return {};
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ProfileKey(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    const std::wstring name = entry.toStdWString();
    DWORD type = REG_NONE;
    DWORD bytes = 0;
    QString value;
    // Asked for its size first: a path has no length limit.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) ==
            ERROR_SUCCESS) {
            value = QString::fromWCharArray(text.data());
        }
    }
    RegCloseKey(key);
    return value;
}

void CWinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value) const {
    if (m_pszRegistryKey.isEmpty()) return;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, ProfileKey(section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, &disposition) != ERROR_SUCCESS) {
        return;
    }
    const std::wstring text = value.toStdWString();
    RegSetValueExW(key, entry.toStdWString().c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* docTemplate) { m_pDocTemplate.reset(docTemplate); }

BOOL CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) return OpenDocumentFile(info.m_strFileName) ? TRUE : FALSE;
    OnFileNew();
    return m_pMainWnd ? TRUE : FALSE;
}

CDocument* CWinApp::OpenDocumentFile(const std::filesystem::path& path) {
    return m_pDocTemplate ? m_pDocTemplate->OpenDocumentFile(&path) : nullptr;
}

void CWinApp::OnFileNew() {
    if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFilePrintSetup() {
    if (QPrinter* printer = AfxGetPrinter()) {
        PrintService::Current().SetupPage(*printer, m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr);
    }
}

void CWinApp::AddToRecentFileList(const std::filesystem::path& path) {
    if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

void CWinApp::OnOpenRecentFile(UINT id) {
    if (!m_pRecentFileList) return;
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    const std::filesystem::path path = m_pRecentFileList->GetAt(index);
    if (path.empty()) return;
    // A file that has gone leaves the list; one the user only chose not to open stays.
    std::error_code error;
    if (!OpenDocumentFile(path) && !std::filesystem::exists(path, error)) m_pRecentFileList->Remove(index);
}

void CWinApp::CloseAllDocuments() {
    if (m_pDocTemplate) m_pDocTemplate->CloseAllDocuments();
    m_pMainWnd = nullptr;
}

int AfxWinMain(int argc, char* argv[]) {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    QApplication qtApplication(argc, argv);
    // The program ends when its main window is destroyed, not when Qt sees no window.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(app->m_pszAppName);
    app->m_arguments = QCoreApplication::arguments().mid(1);
    CloseMainWindowOnSignals();
    if (app->InitInstance()) return app->Run();
    app->m_nExitCode = 1;
    app->CloseAllDocuments();
    return app->ExitInstance();
}

// Qt calls exit() from inside the loop when the X server goes away. The static application
// object would then close its windows and write its settings after Qt's own statics are gone,
// and crash; the display is gone anyway, so the process ends here, before that teardown.
void EndAnExitFromInsideTheLoop() {
    if (application && application->m_bInMessageLoop) std::_Exit(1);
}

int CWinApp::Run() {
    // Registered once Qt's statics exist, so that it runs before they are destroyed.
    static const bool registered = std::atexit(EndAnExitFromInsideTheLoop) == 0;
    (void)registered;
    m_bInMessageLoop = true;
    QApplication::exec();
    m_bInMessageLoop = false;
    CloseAllDocuments();
    return ExitInstance();
}
