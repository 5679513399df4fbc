/*
 * Stores the chosen colour in the settings, then closes as the shell's dialog does.
 */
#include "mapper/LumimapBackgroundColorDlg.h"

#include "paint/shell/ShellSettings.h"

void CLumimapBackgroundColorDlg::OnOK() {
    WriteShellSetting(L"background_color", DWORD{m_nRed} | (DWORD{m_nGreen} << 8) | (DWORD{m_nBlue} << 16));
    CBackgroundColorDlg::OnOK();
}
