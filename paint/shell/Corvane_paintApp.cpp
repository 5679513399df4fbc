/*
 * Implements the application object. The constructor hooks the help context and the About, Open
 * and Help commands into the shell, and the destructor unhooks them. InitInstance starts the image
 * library, registers the single-document template, opens the command line's document and shows the
 * main window. It then builds the integer tables under a wait cursor, installs the sample data,
 * moves to the saved work folder, selects the pen and runs the first-start step. ExitInstance
 * frees the tables and stops the image library, and DoModalFileDialog switches the help context
 * around a file dialog.
 */
#include "paint/shell/Corvane_paintApp.h"

#include "lib/core/IntegerTables.h"
#include "lib/image/Dib8Bit.h"
#include "lib/image/GdiplusSession.h"
#include "lib/system/SampleData.h"
#include "lib/system/WorkFolder.h"
#include "paint/shell/AboutDlg.h"
#include "paint/shell/Corvane_paintDoc.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/FirstRun.h"
#include "paint/shell/MainFrame.h"
#include "paint/shell/PaintMessages.h"
#include "paint/shell/ShellFrame.h"
#include "paint/shell/ShellSettings.h"
#include "paint/shell/WelcomeDlg.h"
#include "platform/mfc/AppHelp.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WaitCursor.h"

#include <optional>

CCorvane_paintApp::CCorvane_paintApp(const ShellConstants& constants) : CWinApp(QString::fromWCharArray(constants.title)) {
    SetShellConstants(constants);
    // The shell's dialogs and F1 reach the help context and the help through these.
    InstallHelpContext(&m_nHelpContext);
    SetAppHelpHandler([this] { OnHelp(); });
    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommand(ID_HELP, [this] { OnHelp(); });
}

CCorvane_paintApp::~CCorvane_paintApp() {
    SetAppHelpHandler(nullptr);
    InstallHelpContext(nullptr);
}

BOOL CCorvane_paintApp::InitInstance() {
    // A library that does not start is not reported: each image operation then starts it itself.
    GdiplusSession::Program().Startup();
    SetRegistryKey(QStringLiteral("Quillon"));
    LoadStdProfileSettings(10);
    AddDocTemplate(new CSingleDocTemplate(GetShellConstants().docTemplateId, RUNTIME_CLASS(CCorvane_paintDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CCorvane_paintView)));
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    if (!ProcessShellCommand(commandLine)) return FALSE;

    // Only a stored 0 shows a normal window; a missing setting or any other value maximizes it.
    m_pMainWnd->ShowWindow(ReadShellSetting(L"MaximizedFlag") == DWORD{0} ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
    if (ShellFrame* frame = ShellFrame::Of(m_pMainWnd)) frame->KeepOnDesktop();
    m_pMainWnd->UpdateWindow();

    // The wait cursor lives in an optional so the callback can show it while the tables are being
    // built and drop it when told they are done.
    std::optional<CWaitCursor> wait;
    BuildIntegerTables(kRandomTableBytes, [&wait](bool busy) {
        if (busy) {
            wait.emplace();
        } else {
            wait.reset();
        }
    });
    InstallSampleData();
    // A stored folder that no longer exists, or one that cannot be entered, leaves the current
    // directory as it was. The error code keeps both filesystem calls from throwing.
    if (const std::optional<std::filesystem::path> folder = ReadWorkFolder(ShellSettingsKey())) {
        std::error_code error;
        if (std::filesystem::exists(*folder, error)) std::filesystem::current_path(*folder, error);
    }
    // Posted rather than sent, so the pen command is handled once the message loop runs.
    m_pMainWnd->PostMessage(WM_COMMAND, ID_PEN);
    RunFirstStart();
    return TRUE;
}

void CCorvane_paintApp::RunFirstStart() {
    // The flag is written first: whatever happens to the palette, this step runs once.
    if (!TakeFirstRun()) return;
    ShellFrame* frame = ShellFrame::Of(m_pMainWnd);
    CCorvane_paintDoc* document = frame ? frame->GetPaintDocument() : nullptr;
    if (document) {
        CDib8Bit strip;
        // LoadImageFile returns 0 on success; any other result skips the palette step, but the
        // welcome dialog is still asked for.
        if (strip.LoadImageFile(GetCorvaneDocumentsFolder() / "palettes" / "fruit_icy.gif") == 0) {
            LOGPALETTE palette{};
            strip.GetPalette(&palette);
            if (document->m_pShare) {
                DWORD counter = 0;
                // The counter is not kept: the next tick with import on takes the palette back.
                document->m_pShare->WritePalette(&palette, &counter, 0, kMaxPaletteEntries);
            }
            // Entry 0 becomes black for the document and the strip only; the shared copy written
            // just above keeps the file's own entry 0.
            palette.palPalEntry[0] = {0, 0, 0, 0};
            document->SetDocPalette(&palette);
            frame->SetRibbonPalette(&palette);
        }
    }
    if (m_pMainWnd) m_pMainWnd->PostMessage(WM_SHOW_WELCOME);
}

int CCorvane_paintApp::ExitInstance() {
    FreeIntegerTables();
    GdiplusSession& session = GdiplusSession::Program();
    // Shut down only when running, because a failed Startup is not reported.
    if (session.running) session.Shutdown();
    return CWinApp::ExitInstance();
}

void CCorvane_paintApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CCorvane_paintApp::OnFileOpen() {
    CFileDialog dialog(TRUE, QStringLiteral("gif"), {},
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       QStringLiteral("GIF files (*.gif)|*.gif|All Files (*.*)|*.*||"), m_pMainWnd);
    dialog.m_ofn.nFilterIndex = 1;
    dialog.m_ofn.initialDir = InitialDialogFolder(ShellSettingsKey());
    // Cancelling does nothing; on OK the chosen path is opened as the document.
    if (DoModalFileDialog(dialog) == IDOK) OpenDocumentFile(dialog.GetPathName());
}

void CCorvane_paintApp::OnHelp() {
    // Without a main window, the Help command does nothing.
    if (m_pMainWnd) ShowHelpContext(static_cast<DWORD>(m_nHelpContext));
}

int DoModalFileDialog(CFileDialog& dialog) {
    // Afterwards the context is always set to kMainHelpContext, not to whatever was set before the
    // call.
    SetHelpContext(kFileDialogHelpContext);
    const int answer = dialog.DoModal();
    SetHelpContext(kMainHelpContext);
    return answer;
}
