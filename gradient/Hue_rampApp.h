#pragma once
// hue_ramp's application object: one instance per user, the start-up sequence (the window
// placement, the parameters kept from the last run, the first export of the palette, the
// sample data, the work folder, the palette holder started beside it), File Open of
// parameter files, help and the About box.

#include "platform/mfc/WinApp.h"
#include "platform/win/SingleInstance.h"

#include <filesystem>
#include <memory>

class CHue_rampDoc;
class CMainFrame;

class CHue_rampApp : public CWinApp {
public:
    CHue_rampApp();
    ~CHue_rampApp() override;

    BOOL InitInstance() override;
    // Lets the next start be the first instance again; a later start that brought the running
    // one forward ends with success.
    int ExitInstance() override;

    // Opens a parameter file chosen in the work folder, which then becomes the folder of that file.
    void OnFileOpen();

    // The parameters kept from the last run: the user's own default file, else the one the
    // installation provides; empty when there is neither.
    static std::filesystem::path FindDefaultParameterFile();

private:
    CMainFrame* MainFrame() const;
    CHue_rampDoc* ActiveDocument() const;
    // The default file read into the document (not under its name), shown and exported; a
    // file that cannot be read is told to the user and the document keeps its parameters.
    void LoadDefaultParameters(const std::filesystem::path& path);
    // Brings the running window forward at a later start's request.
    void RaiseMainWindow();

    std::unique_ptr<SingleInstance> m_pInstance;
    // This start found hue_ramp running and asked it to come forward.
    bool m_bHandedToFirst = false;
};
