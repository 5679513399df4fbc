#pragma once
// F1 and the Help button of a dialog reach the application's help, which opens the
// application's current help context. The application installs its handler when it
// starts, a test its own; with none, a help request does nothing.

#include <functional>

// Null removes the handler.
void SetAppHelpHandler(std::function<void()> handler);
void RunAppHelp();
