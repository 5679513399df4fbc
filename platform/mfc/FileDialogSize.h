#pragma once
// The size of the open and save dialogs: at first one that shows every column of the file
// list, afterwards the one the user gave them last, kept in the user's store for every program.
// The columns after the name are as wide as their contents.

class QFileDialog;

// Sizes a dialog that is about to open.
void SizeFileDialog(QFileDialog& dialog);
// Keeps the size of a dialog that has closed for the next one.
void RememberFileDialogSize(const QFileDialog& dialog);
