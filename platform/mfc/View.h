#pragma once
// A view: the window inside a frame that shows a document. It draws in OnDraw, through
// the device context that OnPrepareDC has set up, and follows the document through OnUpdate.

#include "platform/mfc/Wnd.h"

class CDocument;
class CFrameWnd;
class CObject;

class CView : public CWnd {
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame the view sits in; null when it sits in none.
    CFrameWnd* GetParentFrame() const;

    // Once the document of a new or opened file is ready: OnUpdate.
    virtual void OnInitialUpdate();
    // Sets up a device context for drawing the document (the scroll position, for example).
    virtual void OnPrepareDC(CDC* /*dc*/) {}

protected:
    // The document changed: invalidates the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    // OnPrepareDC, then OnDraw.
    void OnPaint() override;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
