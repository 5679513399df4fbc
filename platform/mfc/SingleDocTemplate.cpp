/*
 * Owns the program's one document and frame, both made by the stored factory functions.
 * OpenDocumentFile creates whichever of them is missing, then starts a new document or reads the
 * file, and finally runs the frame's initial update. On failure it undoes only what that call
 * created. CloseAllDocuments, also run by the destructor, destroys the frame's window, then the
 * frame, then the document.
 */
#include "platform/mfc/SingleDocTemplate.h"

#include "platform/mfc/Document.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, std::function<CDocument*()> documentClass,
                                       std::function<CFrameWnd*()> frameClass, std::function<CView*()> viewClass)
    : m_nResourceId(resourceId),
      m_documentClass(std::move(documentClass)),
      m_frameClass(std::move(frameClass)),
      m_viewClass(std::move(viewClass)) {}

CSingleDocTemplate::~CSingleDocTemplate() { CloseAllDocuments(); }

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::filesystem::path* path) {
    const bool created = !m_pDocument;
    if (created) {
        m_pDocument.reset(m_documentClass());
        m_pDocument->m_pDocTemplate = this;
    } else if (!m_pDocument->SaveModified()) {
        return nullptr;
    }
    if (!m_pFrame) {
        // The context hands LoadFrame the document and the view factory, so the view the frame
        // makes is tied to this document.
        CCreateContext context{m_pDocument.get(), m_viewClass};
        std::unique_ptr<CFrameWnd> frame(m_frameClass());
        if (!frame->LoadFrame(m_nResourceId, 0, nullptr, &context)) {
            // Only a document made by this call is dropped; one that already existed stays.
            if (created) m_pDocument.reset();
            return nullptr;
        }
        m_pFrame = std::move(frame);
    }

    if (!path) {
        if (!m_pDocument->OnNewDocument()) {
            if (created) CloseAllDocuments();
            return nullptr;
        }
    } else {
        // The user has had the chance to save; a file that does not open changes nothing.
        const BOOL wasModified = m_pDocument->IsModified();
        // Cleared so that the file is read into an unmodified document; on failure an existing
        // document gets its old flag back.
        m_pDocument->SetModifiedFlag(FALSE);
        if (!m_pDocument->OnOpenDocument(*path)) {
            if (created) {
                CloseAllDocuments();
            } else {
                m_pDocument->SetModifiedFlag(wasModified);
            }
            return nullptr;
        }
        m_pDocument->SetPathName(*path);
    }

    // Only now, with the document ready, does the frame become the program's main window.
    CWinApp* app = AfxGetApp();
    // Only the first successful call names the main window, and only when there is an application
    // and no main window yet.
    if (created && app && !app->m_pMainWnd) {
        app->m_pMainWnd = m_pFrame.get();
        TellOfUnreadableSettingsSoon();
    }
    // Runs after every successful call, for File New as well as File Open.
    m_pFrame->InitialUpdateFrame(m_pDocument.get());
    return m_pDocument.get();
}

void CSingleDocTemplate::CloseAllDocuments() {
    // The window is destroyed before the frame object is deleted.
    if (m_pFrame) m_pFrame->DestroyWindow();
    m_pFrame.reset();
    m_pDocument.reset();
}
