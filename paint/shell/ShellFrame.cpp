/*
 * Finds the shell frame by dynamic cast; null windows and other kinds give null.
 */
#include "paint/shell/ShellFrame.h"

#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

ShellFrame* ShellFrame::Of(CWnd* window) { return dynamic_cast<ShellFrame*>(window); }

ShellFrame* ShellFrame::MainWindow() { return Of(AfxGetMainWnd()); }
