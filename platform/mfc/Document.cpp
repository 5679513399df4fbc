/*
 * Implements a document's file handling and its links to views. Opening and saving run Serialize
 * over a CArchive on a CFile and turn any std::runtime_error into a reason shown to the user. The
 * modified flag is cleared only on success. DoFileSave, DoSave and SaveModified decide where and
 * whether to save, while SetPathName and SetTitle keep the path, title, frame titles and
 * recent-file list in step. AddView, RemoveView and the destructor keep the view list and each
 * view's document pointer matching.
 */
#include "platform/mfc/Document.h"

#include "platform/mfc/Archive.h"
#include "platform/mfc/CommandIds.h"
#include "platform/mfc/File.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"

#include <algorithm>

namespace {

QString FileName(const std::filesystem::path& path) { return QString::fromStdString(path.filename().string()); }

}  // namespace

CDocument::CDocument() {
    MapCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { DoSave(nullptr); });
}

CDocument::~CDocument() {
    // Views that outlive the document are left with a null pointer rather than a dangling one.
    for (CView* view : m_viewList) view->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    SetTitle(QStringLiteral("Untitled"));
    return TRUE;
}

void CDocument::Serialize(CArchive& /*ar*/) {}

bool CDocument::ReadArchive(const std::filesystem::path& path, QString* reason) {
    // Any std::runtime_error from opening, Serialize or Close becomes the reason; other exceptions
    // pass through to the caller.
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead)) {
            throw CFileException("The file cannot be opened for reading. " + file.OpenFailure().toStdString());
        }
        CArchive archive(&file, CArchive::load);
        Serialize(archive);
        archive.Close();
        return true;
    } catch (const std::runtime_error& error) {
        if (reason) *reason = QString::fromStdString(error.what());
        return false;
    }
}

bool CDocument::WriteArchive(const std::filesystem::path& path, QString* reason) {
    try {
        CFile file;
        if (!file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeReplaceOnClose)) {
            throw CFileException("The file cannot be created. " + file.OpenFailure().toStdString());
        }
        CArchive archive(&file, CArchive::store);
        Serialize(archive);
        archive.Close();
        // The file is closed inside the try, so a failure while closing is caught and reported
        // like any other.
        file.Close();
        return true;
    } catch (const std::runtime_error& error) {
        if (reason) *reason = QString::fromStdString(error.what());
        return false;
    }
}

BOOL CDocument::OnOpenDocument(const std::filesystem::path& path) {
    QString reason;
    if (!ReadArchive(path, &reason)) {
        AfxMessageBox(QStringLiteral("%1 could not be opened.\n\n%2").arg(FileName(path), reason), MB_ICONWARNING);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::filesystem::path& path) {
    QString reason;
    if (!WriteArchive(path, &reason)) {
        AfxMessageBox(QStringLiteral("%1 could not be saved.\n\n%2").arg(FileName(path), reason), MB_ICONWARNING);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// An empty path becomes null, which the base DoSave refuses with FALSE; overrides that ask the
// user for a path receive it.
BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.empty() ? nullptr : &m_strPathName); }

BOOL CDocument::DoSave(const std::filesystem::path* path, BOOL replace) {
    if (!path) return FALSE;
    // The path may be the document's own, which SetPathName replaces.
    const std::filesystem::path target = *path;
    if (!OnSaveDocument(target)) return FALSE;
    // With replace FALSE the document keeps its old path and title. SetPathName's default also
    // adds the file to the recent list.
    if (replace) SetPathName(target);
    return TRUE;
}

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    // An empty title still gives the question a name.
    const QString name = m_strTitle.isEmpty() ? QStringLiteral("Untitled") : m_strTitle;
    switch (AfxMessageBox(QStringLiteral("Save changes to %1?").arg(name), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // Yes gives DoFileSave's result. An untitled document under the base DoSave therefore gives
    // FALSE, and the close is stopped.
    case IDYES: return DoFileSave();
    case IDNO: return TRUE;
    // Cancel, or any other answer, stops the close.
    default: return FALSE;
    }
}

void CDocument::SetPathName(const std::filesystem::path& path, BOOL addToRecent) {
    m_strPathName = path;
    SetTitle(QString::fromStdString(path.filename().string()));
    if (addToRecent) {
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path);
    }
}

void CDocument::SetTitle(const QString& title) {
    m_strTitle = title;
    for (CView* view : m_viewList) {
        // Views without a parent frame are skipped.
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle();
    }
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    for (CView* view : m_viewList) {
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::AddView(CView* view) {
    // Null and duplicate views are ignored, so each view is listed at most once.
    if (!view || std::ranges::find(m_viewList, view) != m_viewList.end()) return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    std::erase(m_viewList, view);
    // The pointer is cleared only if it points here, so a view already added to another document
    // keeps that link.
    if (view && view->m_pDocument == this) view->m_pDocument = nullptr;
}
