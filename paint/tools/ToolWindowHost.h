#pragma once
// What a tool settings window needs of the program around it: the active document's palette
// and picture, the palette's pace, where the program keeps its settings and its help. The main frame provides it; tests put their own.

#include "platform/win/WindowMessage.h"

class CDib8Bit;
class CFileDialog;
class CPalette;

class ToolWindowHost {
public:
    virtual ~ToolWindowHost() = default;

    // The palette of the active document, which stamps are drawn through; null when there is
    // no main window or no active document.
    virtual CPalette* GetDocPalette() const = 0;
    // The active document's picture, whose size the fill patterns take; null without one.
    virtual const CDib8Bit* GetDocImage() const = 0;
    // The palette rotation's frame period in milliseconds.
    virtual UINT GetFramePeriodMs() const = 0;
    // The key under which the tools keep their values in the user's settings store.
    virtual const wchar_t* GetSettingsKey() const = 0;
    // Opens the help topic of the context number.
    virtual void ShowHelp(DWORD context) = 0;
    // Runs a file dialog with the program's help on file dialogs while it is up.
    virtual int RunFileDialog(CFileDialog& dialog) = 0;
};
