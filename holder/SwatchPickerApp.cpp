/*
 * Runs the palette holder. InitInstance lets only the first instance through, connects to the
 * palette exchange, runs the dialog modally and tears down when it ends. ConnectAndRead and
 * PollSharedPalette keep m_logPalette and m_pPalette in step with the exchange, using its change
 * counter to notice new writes. ExitInstance drops the palette and leaves the exchange.
 */
#include "holder/SwatchPickerApp.h"

#include "holder/SwatchPickerDlg.h"
#include "lib/system/SampleData.h"
#include "paint/shell/ShellConstants.h"
#include "paint/shell/ShellHelp.h"
#include "platform/mfc/AppHelp.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/MessageBox.h"

namespace {

constexpr DWORD kHelpContext = 1004;
// The shell's About box opens the About topic through them.
constexpr ShellConstants kSwatchPickerConstants{L"Swatch_Picker", L"Software\\Quillon\\Swatch_Picker",
                                                L"swatch_picker_help_path", 0, L""};

}  // namespace

CSwatchPickerApp::CSwatchPickerApp() : CWinApp(QStringLiteral("swatchPicker")) {
    SetShellConstants(kSwatchPickerConstants);
    // This command and the help handler set in InitInstance both end in WinHelp, which ignores its
    // arguments.
    MapCommand(ID_HELP, [this] { WinHelp(0, 0); });
}

CSwatchPickerApp::~CSwatchPickerApp() = default;

CSwatchPickerApp* GetSwatchPickerApp() { return dynamic_cast<CSwatchPickerApp*>(AfxGetApp()); }

bool IsRemoteCommandLine(const QStringList& arguments) {
    // "REMOTE" qualifies; "remote x" or an empty command line does not.
    return arguments.size() == 1 && arguments.front().compare(QLatin1String("remote"), Qt::CaseInsensitive) == 0;
}

BOOL CSwatchPickerApp::InitInstance() {
    m_pInstance = std::make_unique<SingleInstance>("swatchPicker");
    switch (m_pInstance->GetRole()) {
    case SingleInstance::Role::Refused:
        MessageBoxW(nullptr, QStringLiteral("Swatch Picker cannot start: %1.").arg(m_pInstance->Error()),
                    QStringLiteral("Swatch Picker Error"), MB_OK | MB_ICONERROR);
        return FALSE;
    case SingleInstance::Role::Second:
        // The running one comes forward (with its open modal window); this one ends untouched.
        m_pInstance->AskFirstToRaise();
        return FALSE;
    case SingleInstance::Role::First:
        break;
    }

    // This runs before the dialog exists, because its ribbon reads m_logPalette and m_pShare. A
    // failed connection leaves both empty, and the holder then runs without the exchange.
    ConnectAndRead(0);
    if (IsRemoteCommandLine(m_arguments)) m_bRemote = 1;
    SetAppHelpHandler([this] { WinHelp(0, 0); });

    CSwatchPickerDlg dialog;
    m_pMainWnd = &dialog;
    TellOfUnreadableSettingsSoon();
    // The callback refers to the stack dialog. m_pInstance is reset below, before the dialog's
    // scope ends.
    m_pInstance->OnRaiseRequest([&dialog] {
        if (HWND window = dialog.GetSafeHwnd()) SetForegroundWindow(GetLastActivePopup(window));
    });
    InstallSampleDataWithoutWebGL();
    dialog.DoModal();
    m_pMainWnd = nullptr;

    SetAppHelpHandler(nullptr);
    m_pInstance.reset();
    return FALSE;
}

int CSwatchPickerApp::ExitInstance() {
    m_pPalette.reset();
    if (m_pShare) {
        m_pShare->Disconnect();
        m_pShare.reset();
    }
    CWinApp::ExitInstance();
    return 0;
}

int CSwatchPickerApp::ConnectAndRead(DWORD programId) {
    auto share = std::make_unique<CPaletteShare>();
    const int result = share->Connect(kPaletteShareChannel, programId);
    // A connection that failed is not kept: every user of the exchange then sees there is none.
    if (result != 0) return result;
    m_pShare = std::move(share);
    // Without a first successful read no CPalette exists, and PollSharedPalette then always
    // returns false.
    if (m_pShare->ReadPalette(&m_logPalette, &m_changeCounter, nullptr)) {
        m_pPalette = std::make_unique<CPalette>();
        m_pPalette->CreatePalette(&m_logPalette);
    }
    return result;
}

bool CSwatchPickerApp::PollSharedPalette() {
    if (!m_pPalette || !m_pShare) return false;
    DWORD counter = 0;
    if (!m_pShare->ReadPalette(&m_logPalette, &counter, nullptr)) return false;
    if (counter == m_changeCounter) return false;
    // The existing CPalette is updated in place rather than made anew.
    m_pPalette->SetPaletteEntries(0, m_logPalette.palNumEntries, m_logPalette.palPalEntry);
    m_changeCounter = counter;
    return true;
}

void CSwatchPickerApp::WinHelp(DWORD /*data*/, UINT /*command*/) { ShowHelpContext(kHelpContext); }
