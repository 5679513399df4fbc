#pragma once
// How the framework runs its modal dialogs (its own, the file dialogs, message boxes).

class QDialog;

// Runs a modal dialog to its end and returns its result. The dialog is modal to its owner's
// windows only, so that windows of their own (the help window) stay usable beside it. One
// without an owner belongs to the program's main window, or to the modal window open over it;
// the main window itself blocks nothing, and before there is one a dialog blocks everything.
int ExecModal(QDialog& dialog);
