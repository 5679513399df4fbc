/*
 * Draws a view with the same OnPrepareDC then OnDraw pair for the screen, each printed page and
 * the preview, and unregisters the view from its document when it is destroyed. Printing and
 * preview both ask OnPreparePrinting first. PrintPages then draws pages from the minimum to the
 * maximum in CPrintInfo onto a printer DC sized to the client area.
 */
#include "platform/mfc/View.h"

#include "platform/mfc/Document.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/PaintDC.h"
#include "platform/mfc/PrintInfo.h"
#include "platform/mfc/PrintService.h"
#include "platform/mfc/PrinterDC.h"

#include <QPrinter>

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const {
    // The nearest ancestor that is a frame wins.
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
    }
    return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* /*sender*/, LPARAM /*hint*/, CObject* /*hintObject*/) { Invalidate(TRUE); }

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    // A preview skips the print dialog.
    if (info->m_bPreview) return TRUE;
    QPrinter* printer = AfxGetPrinter();
    return printer && PrintService::Current().ChoosePrinter(*printer, GetWidget()) ? TRUE : FALSE;
}

void CView::OnPrint(CDC* dc, CPrintInfo* /*info*/) {
    OnPrepareDC(dc);
    OnDraw(dc);
}

void CView::PrintPages(QPrinter* printer, CPrintInfo* info) {
    RECT client{};
    GetClientRect(&client);
    info->m_rectDraw = client;
    // The DC gets the client size, so OnDraw's client coordinates scale onto the page.
    CPrinterDC dc(printer, {client.right - client.left, client.bottom - client.top});
    // Pages turn through the paint device: print support itself loads with the printing module.
    QPagedPaintDevice* pages = printer;
    for (UINT page = info->GetMinPage(); page <= info->GetMaxPage(); ++page) {
        // A new page is started before every page except the first. For pages 1 to 3 this gives:
        // draw 1, new page, draw 2, new page, draw 3. A failed newPage ends the job.
        if (page != info->GetMinPage() && !pages->newPage()) return;
        info->m_nCurPage = page;
        OnPrint(&dc, info);
    }
}

void CView::OnFilePrint() {
    CPrintInfo info;
    QPrinter* printer = AfxGetPrinter();
    if (!printer || !OnPreparePrinting(&info)) return;
    PrintPages(printer, &info);
}

void CView::OnFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = TRUE;
    QPrinter* printer = AfxGetPrinter();
    if (!printer || !OnPreparePrinting(&info)) return;
    // The preview draws through PrintPages with the printer it hands over.
    PrintService::Current().Preview(*printer, GetWidget(), [this, &info](QPrinter* page) { PrintPages(page, &info); });
}
