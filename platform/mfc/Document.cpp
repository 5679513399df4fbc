#include "platform/mfc/Document.h"

#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"

#include <algorithm>

CDocument::~CDocument() {
    for (CView* view : m_viewList) view->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    SetTitle(QStringLiteral("Untitled"));
    return TRUE;
}

BOOL CDocument::DoFileSave() { return m_strPathName.empty() ? FALSE : OnSaveDocument(m_strPathName); }

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    const QString name = m_strTitle.isEmpty() ? QStringLiteral("Untitled") : m_strTitle;
    switch (AfxMessageBox(QStringLiteral("Save changes to %1?").arg(name), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return DoFileSave();
    case IDNO: return TRUE;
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
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle();
    }
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    for (CView* view : m_viewList) {
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::AddView(CView* view) {
    if (!view || std::ranges::find(m_viewList, view) != m_viewList.end()) return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    std::erase(m_viewList, view);
    if (view && view->m_pDocument == this) view->m_pDocument = nullptr;
}
