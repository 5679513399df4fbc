#pragma once
// What a print job or a print preview tells the view that prints: whether it is a preview,
// the pages to print, the page being printed and where on it to draw (logical units).

#include "platform/win/WinTypes.h"

class CPrintInfo {
public:
    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

    BOOL m_bPreview = FALSE;
    UINT m_nCurPage = 1;
    // The part of the page the view draws on, in the view's logical units.
    RECT m_rectDraw{};

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
};
