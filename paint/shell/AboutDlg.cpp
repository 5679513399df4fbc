#include "paint/shell/AboutDlg.h"

#include "paint/shell/ShellHelp.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(kTemplateId, parent) {
    // The program's own manual, through the help-path value of its constants.
    MapCommand(kLinkId, [] { ShowHelpPage(kAboutHelpPage); });
}
