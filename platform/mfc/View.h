#pragma once
// A view: the window inside a frame that shows a document. It draws in OnDraw, through
// the device context that OnPrepareDC has set up, and follows the document through OnUpdate.

#include "platform/mfc/Wnd.h"

class CDocument;
class CFrameWnd;
class CObject;
class CPrintInfo;
class QPrinter;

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

    // File Print: the print dialog, then the pages on the chosen printer; the view's client
    // area, as OnDraw paints it, is scaled onto each page.
    void OnFilePrint();
    // File Print Preview: the pages in a preview window, which can print them.
    void OnFilePrintPreview();

protected:
    // The document changed: invalidates the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    // OnPrepareDC, then OnDraw.
    void OnPaint() override;

    // Before a print job or preview: a view that prints calls DoPreparePrinting; FALSE
    // (the default) prints nothing.
    virtual BOOL OnPreparePrinting(CPrintInfo* /*info*/) { return FALSE; }
    // The print dialog (none for a preview); FALSE when the user cancelled.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // One page: OnPrepareDC, then OnDraw.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);

private:
    friend class CDocument;
    // Draws the job's pages on the printer.
    void PrintPages(QPrinter* printer, CPrintInfo* info);

    CDocument* m_pDocument = nullptr;
};
