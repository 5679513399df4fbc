#pragma once
// How the framework runs its modal dialogs (its own, the file dialogs, message boxes).

class QDialog;

// Runs a modal dialog to its end and returns its result. The dialog is modal to its owner's
// windows only, so that windows of their own (the help window) stay usable beside it. One
// without an owner belongs to the program's main window, or to the modal window open over it;
// the main window itself blocks nothing, and before there is one a dialog blocks everything.
// While the program has been asked to end (CWinApp::RequestEnd) a dialog above the main
// window is not shown and answers as cancelled.
int ExecModal(QDialog& dialog);
// Whether a modal dialog runs above the main window.
bool IsModalDialogRunning();
// Cancels every modal dialog running above the main window, the innermost first.
void CancelModalDialogs();
