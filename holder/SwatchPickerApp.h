#pragma once
// swatchPicker, the palette holder: one instance per user, whose whole user interface is
// one modal dialog showing the shared palette. The application object owns the connection
// to the palette exchange and a mirror of the shared palette, which it polls for the dialog.
// Started with the argument "remote" (as the other programs start it) it closes by itself
// once no other program is attached to the exchange.

#include "lib/palette/PaletteShare.h"
#include "platform/mfc/Palette.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/SingleInstance.h"

#include <memory>

class CSwatchPickerApp : public CWinApp {
public:
    CSwatchPickerApp();
    ~CSwatchPickerApp() override;

    // Runs the whole program and returns FALSE, so that no message loop follows the dialog.
    BOOL InitInstance() override;
    // Leaves the exchange (the last program attached saves it); 0, the exit code.
    int ExitInstance() override;

    // Connects to the exchange on channel 1 and reads its palette; Connect's result. Without
    // a connection there is no exchange object and no palette.
    int ConnectAndRead(DWORD programId);
    // True when the exchange holds a palette with a new change counter, which is then in
    // m_logPalette and m_pPalette.
    bool PollSharedPalette();
    // Opens the help file, when the installation names one, at the program's topic.
    void WinHelp(DWORD data = 0, UINT command = 0);

    // Present while the exchange is joined.
    std::unique_ptr<CPalette> m_pPalette;
    std::unique_ptr<CPaletteShare> m_pShare;
    DWORD m_changeCounter = 0;
    // The shared palette as last read; no entries until the first read.
    LOGPALETTE m_logPalette{};
    BYTE m_bRemote = 0;

private:
    std::unique_ptr<SingleInstance> m_pInstance;
};

// The program's application object; null in a program that has another.
CSwatchPickerApp* GetSwatchPickerApp();

// Whether the command line asks for remote mode: the one argument "remote", in any case.
bool IsRemoteCommandLine(const QStringList& arguments);
