#pragma once
// Lumimap's application object: the shell's start-up without tools, first run or welcome,
// an open dialog for every kind of picture, and opened pictures renamed to the GIF they save as.

#include "paint/shell/Corvane_paintApp.h"

// Lumimap's integer tables: nothing reads their random bytes, so they stay few.
inline constexpr std::size_t kLumimapRandomTableBytes = 50000;

class CLumimapApp : public CCorvane_paintApp {
public:
    CLumimapApp();

    BOOL InitInstance() override;
    // Opens the file; a picture of another kind than GIF is then the GIF of the same name
    // beside it, which its first save writes.
    CDocument* OpenDocumentFile(const std::filesystem::path& path) override;
    void OnFileOpen();
};
