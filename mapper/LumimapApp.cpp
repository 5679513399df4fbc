/*
 * Lumimap's application object. The constructor routes File Open to its own dialog. InitInstance
 * starts the shared shell with a single-document template of Lumimap's document, Lumimap's frame
 * and the paint view. Opening goes through the paint app first; only then is a non-GIF path
 * renamed.
 */
#include "mapper/LumimapApp.h"

#include "lib/system/WorkFolder.h"
#include "mapper/LumimapConstants.h"
#include "mapper/LumimapDoc.h"
#include "mapper/LumimapFrame.h"
#include "paint/shell/Corvane_paintView.h"
#include "paint/shell/ShellSettings.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/FileDialog.h"

CLumimapApp::CLumimapApp() : CCorvane_paintApp(kLumimapConstants) {
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
}

BOOL CLumimapApp::InitInstance() {
    return StartShell(new CSingleDocTemplate(GetShellConstants().docTemplateId, RUNTIME_CLASS(CLumimapDoc),
                                             RUNTIME_CLASS(CLumimapFrame), RUNTIME_CLASS(CCorvane_paintView)),
                      kLumimapRandomTableBytes);
}

void CLumimapApp::OnFileOpen() {
    CFileDialog dialog(TRUE, {}, {}, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING,
                       QStringLiteral("GIF files (*.gif)|*.gif|All Files (*.*)|*.*||"), m_pMainWnd);
    // Filter indices count from 1, so All Files is preselected.
    dialog.m_ofn.nFilterIndex = 2;
    dialog.m_ofn.initialDir = InitialDialogFolder(ShellSettingsKey());
    if (DoModalFileDialog(dialog) == IDOK) OpenDocumentFile(dialog.GetPathName());
}

CDocument* CLumimapApp::OpenDocumentFile(const std::filesystem::path& path) {
    CDocument* document = CCorvane_paintApp::OpenDocumentFile(path);
    auto* lumimapDocument = dynamic_cast<CLumimapDoc*>(document);
    // A failed open, or a document of another kind, comes back untouched.
    if (!lumimapDocument) return document;
    // Case-insensitive, so a.GIF keeps its name while a.png becomes a.gif beside it.
    if (QString::fromStdString(path.extension().string()).compare(QStringLiteral(".gif"), Qt::CaseInsensitive) != 0) {
        std::filesystem::path gifPath = path;
        gifPath.replace_extension(".gif");
        lumimapDocument->SetConvertedPathName(gifPath);
    }
    return document;
}
