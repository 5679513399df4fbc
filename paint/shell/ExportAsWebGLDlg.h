#pragma once
// The HTML/WebGL export options: the page's title and caption, the direction and period of
// the animation, how wide the page shows the picture, and the output folder, a new child
// folder inside an existing parent folder. OK checks every field, creates the child folder
// (or has the user agree to overwrite an existing one) and remembers the parent folder; the
// caller reads the members and runs the export.

#include "platform/mfc/Dialog.h"

#include <filesystem>

class CCorvane_paintDoc;
class CEdit;

class CExportAsWebGLDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 140;
    static constexpr UINT kCaptionEdit = 1021;
    static constexpr UINT kDirectionList = 1022;
    static constexpr UINT kPeriodEdit = 1023;
    static constexpr UINT kChildEdit = 1024;
    static constexpr UINT kBrowseButton = 1025;
    static constexpr UINT kParentEdit = 1026;
    static constexpr UINT kPreviewEdit = 1027;
    static constexpr UINT kSizeList = 1028;
    static constexpr UINT kTitleEdit = 1029;
    static constexpr int kHelpContext = 1010;
    static constexpr int kMinPeriodMs = 30;
    static constexpr int kMaxPeriodMs = 150;

    explicit CExportAsWebGLDlg(CWnd* parent = nullptr);

    QString m_strHtmlTitle;
    QString m_strCaption;
    // The child folder, ending with a separator.
    std::filesystem::path m_strOutputFolder;
    // 0 "Forward", 1 "Backward".
    int m_nRotationDirection = 0;
    int m_nFramePeriodMs = 150;
    // 0 "Fit to Page Width", 1 "100% Zoom".
    int m_nImageSizeMode = 0;
    // The picture's width, shown with the 100 % choice.
    int m_nImageWidth = 1;
    // OK made the output folder, which did not exist before.
    bool m_bCreatedOutputFolder = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The preview of the page's path follows the two folder names.
    void OnChangeFolderName();
    void OnBrowse();
    void OnHelp();
    CEdit* Edit(UINT id) const;
    QString Text(UINT id) const;
    // Keeps the dialog open on the edit: focus on it and a beep.
    void Beep(UINT id);
    // Keeps the dialog open on the edit with a warning; with a position, the caret before
    // that character.
    void Warn(UINT id, const QString& message, int caret = -1);
};

// The frame's File > Export As HTML/WebGL command on the document's picture: checks that the
// installation has the export's templates, runs the dialog preset with the picture's width
// and the frame's palette rotation (step above 0 is backward) and period, and exports the
// picture with the document palette. A failed export is told to the user and takes with it
// the output folder the dialog made for it.
void ExportAnimationAsWebGL(CCorvane_paintDoc* document, int rotationStep, UINT framePeriodMs);
