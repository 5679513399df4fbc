/*
 * Runs hue_ramp as a single instance. The constructor maps the About, Open, Help and Print Setup
 * commands. InitInstance settles the instance role, registers the single-document template,
 * processes the command line and shows the main window. It then loads the kept parameters or joins
 * the palette exchange, installs sample data, enters the work folder and may launch the swatch
 * picker. MainFrame and ActiveDocument reach the document through the main window, so both return
 * null until ProcessShellCommand has made it. ExitInstance reports success for a start that only
 * raised the running instance.
 */
#include "gradient/Hue_rampApp.h"

#include "gradient/HueRampSettings.h"
#include "gradient/Hue_rampDoc.h"
#include "gradient/Hue_rampView.h"
#include "gradient/MainFrame.h"
#include "lib/palette/Launchers.h"
#include "lib/system/RegistryHelpers.h"
#include "lib/system/SampleData.h"
#include "lib/system/WorkFolder.h"
#include "paint/shell/AboutDlg.h"
#include "paint/shell/ShellConstants.h"
#include "platform/mfc/AppHelp.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/win/SpecialFolders.h"

#include <optional>

namespace {

// The same id is given to the shell constants and to the document template, so both refer to one
// set of resources.
constexpr UINT kDocTemplateId = 128;

// What the shared About box needs of hue_ramp: its name, settings key and help path value.
constexpr ShellConstants kHueRampConstants{L"Hue Ramp", kHueRampSettingsKey, L"hue_ramp_help_path", kDocTemplateId,
                                           L"Hue Ramp\n\nHueR\n\n\nHueramp.Document\nHueR Document"};

}  // namespace

CHue_rampApp::CHue_rampApp() : CWinApp(QStringLiteral("Hue Ramp")) {
    SetShellConstants(kHueRampConstants);
    MapCommand(ID_APP_ABOUT, [] {
        CAboutDlg about;
        about.DoModal();
    });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommand(ID_HELP, [] { ShowHueRampHelp(); });
    MapCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
}

CHue_rampApp::~CHue_rampApp() = default;

// This is null when there is no main window or when it is not a CMainFrame.
CMainFrame* CHue_rampApp::MainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

CHue_rampDoc* CHue_rampApp::ActiveDocument() const {
    const CMainFrame* frame = MainFrame();
    return frame ? frame->GetGradientDocument() : nullptr;
}

// The user's own default file comes first, then def.hrpparms under Quillon in the common
// application-data folder. File-system errors land in error and count as not found.
std::filesystem::path CHue_rampApp::FindDefaultParameterFile() {
    std::error_code error;
    const std::filesystem::path local = DefaultParameterFile();
    if (!local.empty() && std::filesystem::is_regular_file(local, error)) return local;
    // The user's folder is made now, so that the parameters can be kept at closing.
    if (!local.empty()) std::filesystem::create_directories(local.parent_path(), error);
    const std::filesystem::path common = GetSpecialFolderPath(SpecialFolder::CommonAppData);
    if (common.empty()) return {};
    const std::filesystem::path installed = common / "Quillon" / "def.hrpparms";
    return std::filesystem::is_regular_file(installed, error) ? installed : std::filesystem::path();
}

BOOL CHue_rampApp::InitInstance() {
    // The mutex name is what instances share, and a later start finds it already held.
    m_pInstance = std::make_unique<SingleInstance>("__HueRampMutex__");
    switch (m_pInstance->GetRole()) {
    case SingleInstance::Role::Refused:
        AfxMessageBox(QStringLiteral("Hue Ramp cannot start: %1.").arg(m_pInstance->Error()), MB_ICONWARNING);
        return FALSE;
    case SingleInstance::Role::Second:
        // The running one comes forward; this one ends untouched, having done what was asked.
        m_pInstance->AskFirstToRaise();
        m_pInstance.reset();
        // ExitInstance reads this flag and then returns 0, whatever exit code the framework gives.
        m_bHandedToFirst = true;
        return FALSE;
    case SingleInstance::Role::First:
        break;
    }
    // Only the first instance listens for raise requests, which arrive at RaiseMainWindow.
    m_pInstance->OnRaiseRequest([this] { RaiseMainWindow(); });
    SetAppHelpHandler([] { ShowHueRampHelp(); });

    SetRegistryKey(QStringLiteral("Quillon\\Hue_Ramp"));
    LoadStdProfileSettings(10);
    AddDocTemplate(new CSingleDocTemplate(kDocTemplateId, RUNTIME_CLASS(CHue_rampDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CHue_rampView)));
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // Returning FALSE here ends the start before any window is shown.
    if (!ProcessShellCommand(commandLine)) return FALSE;

    DWORD maximized = 0;
    // A missing value counts as not maximized, so only a stored nonzero flag maximizes the window.
    const bool stored = RegReadDword(HKEY_CURRENT_USER, kHueRampSettingsKey, L"MaximizedFlag", &maximized) == ERROR_SUCCESS;
    m_pMainWnd->ShowWindow(stored && maximized != 0 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    m_pMainWnd->UpdateWindow();

    // Without a document there are no defaults and no export, but the later steps still run.
    if (CHue_rampDoc* document = ActiveDocument()) {
        if (commandLine.m_strFileName.empty()) {
            // A file named on the command line is what the user asked for: the kept
            // parameters would replace it, and the next Save would overwrite it with them.
            if (const std::filesystem::path path = FindDefaultParameterFile(); !path.empty()) {
                LoadDefaultParameters(path);
            }
        } else if (document->JoinPaletteExchange()) {
            // Opened from a file, the document joins the exchange all the same: the palette
            // holder started below watches it and would close at once without a partner.
            MainFrame()->ExportPalette(&document->m_logPalette);
        }
    }
    // Ended during the warning: the window closes once the loop runs, and nothing more starts.
    if (IsEndRequested()) return TRUE;

    InstallSampleDataWithoutWebGL();
    // The stored work folder becomes the current folder only if it still exists, and errors are
    // ignored.
    if (const std::optional<std::filesystem::path> folder = ReadWorkFolder(kHueRampSettingsKey)) {
        std::error_code error;
        if (std::filesystem::exists(*folder, error)) std::filesystem::current_path(*folder, error);
    }
    // The default of 1 survives a failed read, so the swatch picker starts unless the flag is
    // stored as zero.
    DWORD exportPalette = 1;
    RegReadDword(HKEY_CURRENT_USER, kHueRampSettingsKey, L"exportPaletteFlag", &exportPalette);
    if (exportPalette != 0) {
        LaunchSwatchPicker();
        // In front of the holder that has just started.
        SetForegroundWindow(m_pMainWnd->GetSafeHwnd());
    }
    return TRUE;
}

// This is called only once ActiveDocument has returned a document, so neither frame nor document
// is null here.
void CHue_rampApp::LoadDefaultParameters(const std::filesystem::path& path) {
    CMainFrame* frame = MainFrame();
    CHue_rampDoc* document = ActiveDocument();
    QString reason;
    if (!document->ReadParameters(path, &reason)) {
        AfxMessageBox(QStringLiteral("The parameters kept from the last run could not be read from %1, so Hue Ramp "
                                     "starts with its default waveforms.\n\n%2")
                          .arg(QString::fromStdString(path.string()), reason),
                      MB_ICONWARNING);
    }
    // The ribbon is given the palette before the views redraw and the palette is exported, so all
    // three agree whether or not the file was read.
    frame->SetRibbonPalette(&document->m_logPalette);
    document->UpdateAllViews(nullptr);
    frame->ExportPalette(&document->m_logPalette);
}

int CHue_rampApp::ExitInstance() {
    // The help handler is cleared and the instance released before the framework's own exit runs.
    SetAppHelpHandler(nullptr);
    m_pInstance.reset();
    const int exitCode = CWinApp::ExitInstance();
    return m_bHandedToFirst ? 0 : exitCode;
}

void CHue_rampApp::OnFileOpen() {
    CFileDialog dialog(TRUE, QStringLiteral("hrpparms"), {},
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       QStringLiteral("hrpparms (*.hrpparms)|*.hrpparms||"), m_pMainWnd);
    dialog.m_ofn.nFilterIndex = 1;
    dialog.m_ofn.lpstrTitle = QStringLiteral("Open");
    dialog.m_ofn.initialDir = InitialDialogFolder(kHueRampSettingsKey);
    if (dialog.DoModal() != IDOK) return;
    const std::filesystem::path path = dialog.GetPathName();
    // The work folder is remembered before the file is opened, so it changes even if opening
    // fails.
    RememberWorkFolder(kHueRampSettingsKey, path);
    OpenDocumentFile(path);
    CMainFrame* frame = MainFrame();
    CHue_rampDoc* document = ActiveDocument();
    // OpenDocumentFile may leave no frame or document, and then nothing is refreshed or exported.
    if (!frame || !document) return;
    document->UpdateAllViews(nullptr);
    // The ribbon's palette is what gets exported here, not the document's m_logPalette.
    frame->ExportPalette(&frame->m_wndRibbonBar.m_ribbon.GetLogPalette());
}

void CHue_rampApp::RaiseMainWindow() {
    CWnd* window = m_pMainWnd;
    // A window without a widget is not shown anywhere, so there is nothing to raise.
    if (!window || !window->GetWidget()) return;
    if (window->IsIconic()) window->ShowWindow(SW_RESTORE);
    // The last active popup comes forward, so an open dialog keeps the focus instead of the frame
    // behind it.
    SetForegroundWindow(GetLastActivePopup(window->GetSafeHwnd()));
}
