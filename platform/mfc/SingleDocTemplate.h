#pragma once
// The single-document template: it makes the program's one document, its frame and the
// frame's view, and reuses the document for every later File New and File Open.

#include "platform/win/WinTypes.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class CDocument;
class CFrameWnd;
class CView;

// How the template makes each object: RUNTIME_CLASS(CMyDoc) and the like.
template <typename T>
T* CreateObject() {
    return new T;
}
#define RUNTIME_CLASS(T) (&CreateObject<T>)

// What the frame needs to make its view for a document.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    std::function<CView*()> m_pNewViewClass;
};

class CSingleDocTemplate {
public:
    // The resource id names the document string, menu and accelerators of the frame.
    CSingleDocTemplate(UINT resourceId, std::function<CDocument*()> documentClass,
                       std::function<CFrameWnd*()> frameClass, std::function<CView*()> viewClass);
    ~CSingleDocTemplate();
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // With no path a new document, else the file. The first call makes the document and its
    // frame (which makes the view) and, once the document is ready, names the frame the
    // program's main window. Later calls first ask to save a modified document. Null when
    // that was refused, or the document could not be made or read; a failed open leaves
    // the document as it was, modified flag included.
    CDocument* OpenDocumentFile(const std::filesystem::path* path);
    // Destroys the frame's window when it is still there, then deletes frame and document.
    void CloseAllDocuments();

    CDocument* GetDocument() const { return m_pDocument.get(); }
    CFrameWnd* GetFrame() const { return m_pFrame.get(); }

private:
    UINT m_nResourceId;
    std::function<CDocument*()> m_documentClass;
    std::function<CFrameWnd*()> m_frameClass;
    std::function<CView*()> m_viewClass;
    // The frame goes before the document, as the framework deletes them.
    std::unique_ptr<CDocument> m_pDocument;
    std::unique_ptr<CFrameWnd> m_pFrame;
};
