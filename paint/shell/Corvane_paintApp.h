#pragma once
// The paint program's application object: the start-up sequence, the shut-down, File Open,
// the About box and help. It owns no picture state: the document and the main frame do.

#include "paint/shell/ShellConstants.h"
#include "paint/shell/ShellHelp.h"
#include "platform/mfc/WinApp.h"

class CFileDialog;

// The help context while an open or save dialog is up.
inline constexpr int kFileDialogHelpContext = 1010;

class CCorvane_paintApp : public CWinApp {
public:
    // The program's constants become the shell's for the object's life.
    explicit CCorvane_paintApp(const ShellConstants& constants);
    ~CCorvane_paintApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    void OnAppAbout();
    // The open dialog, then the file: the current picture is offered for saving first.
    void OnFileOpen();
    // Opens the help file at the current context; nothing without a help file or main window.
    void OnHelp();

    // The help topic that F1 opens; the shell's dialogs set theirs while they are up.
    int m_nHelpContext = kMainHelpContext;

protected:
    // The start-up both programs share: the image library, the settings, the template, the
    // command line's document, the main window shown, the integer tables with that many random
    // bytes, the sample data and the work folder. FALSE when no document or window came of it.
    BOOL StartShell(CSingleDocTemplate* docTemplate, std::size_t randomBytes);

private:
    // At the very first run: the palette strip of the sample data becomes the shared and the
    // document's palette, and the welcome dialog is asked for.
    void RunFirstStart();
};

// Runs an open or save dialog with the file dialogs' help context, then the main one again.
int DoModalFileDialog(CFileDialog& dialog);
