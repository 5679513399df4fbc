/*
 * Cross-casts the main window; null when there is none or it keeps no view mode.
 */
#include "mapper/ViewModeSource.h"

#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

ViewModeSource* ViewModeSource::MainWindow() { return dynamic_cast<ViewModeSource*>(AfxGetMainWnd()); }
