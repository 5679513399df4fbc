#pragma once
// The application object. Each program has exactly one, made as a static object before
// main: AfxWinMain runs its InitInstance, the message loop when that returned TRUE, and
// its ExitInstance in either case. It keeps the program's settings key and recent files,
// makes documents through its template and is the last command target of the route.

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/CommandLineInfo.h"
#include "platform/mfc/RecentFileList.h"
#include "platform/mfc/SingleDocTemplate.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>

class CWnd;
class RegistryWriteBatch;

class CWinApp : public CCmdTarget {
public:
    // The application's name: captions of message boxes and the settings key below the profile.
    explicit CWinApp(const QString& appName);
    ~CWinApp() override;

    // TRUE runs the message loop, FALSE ends the program; ExitInstance follows either way.
    virtual BOOL InitInstance() { return TRUE; }
    // Stores the recent files; the program's exit code.
    virtual int ExitInstance();
    // The message loop, until the main window has gone; then the frame and the document go
    // and ExitInstance gives the exit code.
    virtual int Run();

    // Settings go under HKEY_CURRENT_USER "Software\<key>\<application name>".
    void SetRegistryKey(const QString& key);
    // Reads the recent-file list of up to maxFiles entries (at most 16).
    void LoadStdProfileSettings(UINT maxFiles = 4);

    // Takes the template; the program has one.
    void AddDocTemplate(CSingleDocTemplate* docTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    void ParseCommandLine(CCommandLineInfo& info) const { info.Parse(m_arguments); }
    // A new document or the file of the command line; FALSE when that failed or left no main window.
    BOOL ProcessShellCommand(const CCommandLineInfo& info);
    // Asks to save the current picture, then opens the file; null when it did not open.
    virtual CDocument* OpenDocumentFile(const std::filesystem::path& path);
    void AddToRecentFileList(const std::filesystem::path& path);
    const CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // Destroys the main window when it is still there, then deletes the frame and the
    // document. Not from inside the frame's own handlers.
    void CloseAllDocuments();

    // Ends the program as the user would by closing its main window (the save prompt
    // included), or ends the message loop when there is none. Modal dialogs up at that moment
    // are cancelled first and the main window closes once the outermost has returned; until
    // then no other dialog opens, and start-up code asks IsEndRequested before going on.
    void RequestEnd();
    bool IsEndRequested() const { return m_bEndRequested; }

    // From the main window's destruction to the end of ExitInstance the settings written
    // reach the file in one write: a large settings file is written once at exit.
    void HoldSettingsWritesUntilExit();

    // File New: asks to save the current picture, then makes a new one.
    void OnFileNew();
    // File Print Setup: the page setup of the printer that every later print uses.
    void OnFilePrintSetup();

    QString m_pszAppName;
    QString m_pszRegistryKey;
    // The window whose closing ends the program; null until the first document has its frame.
    CWnd* m_pMainWnd = nullptr;
    // The command line after the program's name.
    QStringList m_arguments;
    // Set by AfxWinMain when InitInstance ended the program.
    int m_nExitCode = 0;

private:
    void OnOpenRecentFile(UINT id);
    // Run sets it while the message loop runs: an exit() from inside the loop ends the process
    // there (see Run).
    bool m_bInMessageLoop = false;
    // Asked to end, and the main window not yet closed for it.
    bool m_bEndRequested = false;
    friend void EndAnExitFromInsideTheLoop();
    // Values of a section of the program's settings, below "Software\<key>\<application name>";
    // empty when missing or of another type.
    QString GetProfileString(const QString& section, const QString& entry) const;
    void WriteProfileString(const QString& section, const QString& entry, const QString& value) const;
    void SaveStdProfileSettings() const;
    std::wstring ProfileKey(const QString& section) const;

    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<RegistryWriteBatch> m_pExitWrites;
};

// The program's application object; null when there is none.
CWinApp* AfxGetApp();
// The program's main window; null while the first document is being made and after the
// main window has gone.
CWnd* AfxGetMainWnd();
// The program: makes the Qt application, runs InitInstance, the message loop and ExitInstance.
int AfxWinMain(int argc, char* argv[]);
// Once the event loop runs, when the main window exists by then: tells the user, in one box, of
// the settings files that could not be read, and so are left as they are. Called as the main
// window is made.
void TellOfUnreadableSettingsSoon();
// From now on SIGTERM and SIGINT ask the application to end (CWinApp::RequestEnd). AfxWinMain
// does this; once is enough.
void CloseMainWindowOnSignals();
