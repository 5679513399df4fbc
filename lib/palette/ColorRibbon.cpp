/*
 * The palette strip window. Its strip image is made once, before creation, and holds index i along
 * its length; OnPaint draws it through the control's CPalette. m_logPalette holds the palette
 * state, and SetPalette and RotatePalette copy it into the CPalette. Button down captures the
 * mouse and saves the anchor and the palette. Each later move or release rotates that saved copy
 * by the distance from the anchor, so the rotation follows the pointer instead of adding up.
 */
#include "lib/palette/ColorRibbon.h"

#include "lib/image/PackedDib.h"
#include "lib/image/PaletteHelpers.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/PaintDC.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

CColorRibbon::CColorRibbon() : m_logPalette(GreyRampPalette()) {
    m_pPalette = std::make_unique<CPalette>();
    m_pPalette->CreatePalette(&m_logPalette);
}

CColorRibbon::~CColorRibbon() = default;

BOOL CColorRibbon::SetPalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > kMaxPaletteEntries) return FALSE;
    m_logPalette = *palette;
    if (m_pPalette) m_pPalette->SetPaletteEntries(0, m_logPalette.palNumEntries, m_logPalette.palPalEntry);
    return TRUE;
}

bool CColorRibbon::RotatePalette(int offset, bool fromSaved) {
    const int fixed = m_bFixEntry0 ? 1 : 0;
    const int count = m_logPalette.palNumEntries;
    const int rotating = count - fixed;
    if (rotating <= 0) return false;
    // Normalises the offset into 0 to rotating - 1: with entry 0 fixed, 255 entries rotate and an
    // offset of -1 becomes 254.
    offset %= rotating;
    if (offset < 0) offset += rotating;

    const LOGPALETTE& source = fromSaved ? m_savedPalette : m_logPalette;
    LOGPALETTE rotated{};
    rotated.palVersion = source.palVersion;
    rotated.palNumEntries = source.palNumEntries;
    if (fixed) rotated.palPalEntry[0] = source.palPalEntry[0];
    for (int k = 0; k < rotating; ++k) {
        // With offset 1 and no entry fixed, entry 0 takes the old entry 1 and entry 255 takes the
        // old entry 0.
        rotated.palPalEntry[fixed + k] = source.palPalEntry[fixed + (k + offset) % rotating];
    }
    // The whole structure is compared, so a zero offset, or a palette whose rotating entries are
    // all alike, changes nothing and runs no callback.
    if (std::memcmp(&rotated, &m_logPalette, sizeof(LOGPALETTE)) == 0) return false;

    m_logPalette = rotated;
    if (m_pPalette) m_pPalette->SetPaletteEntries(0, static_cast<UINT>(count), m_logPalette.palPalEntry);
    if (m_pfnChanged) m_pfnChanged(m_pChangedUser);
    return true;
}

BOOL CColorRibbon::PreCreateWindow(CREATESTRUCT& cs) {
    if (!m_pStrip) {
        const bool horizontal = cs.cx > cs.cy;
        auto strip = std::make_unique<CDib8Bit>();
        if (strip->CreateDib(horizontal ? 256 : cs.cx, horizontal ? cs.cy : 256, kDefaultPelsPerMeter,
                             kDefaultPelsPerMeter, nullptr) == 0) {
            const CSize size = strip->GetSize();
            // Row 0 is the bottom line: a vertical strip shows index 0 at the top.
            for (int y = 0; y < size.cy; ++y) {
                BYTE* row = strip->GetPixelAddress(0, y);
                // A horizontal strip is 256 pixels wide, with pixel x holding index x; the other
                // axis keeps its creation size.
                for (int x = 0; x < size.cx; ++x) row[x] = static_cast<BYTE>(horizontal ? x : 255 - y);
            }
            // If the strip cannot be made, it stays null, and painting and dragging then do
            // nothing.
            m_pStrip = std::move(strip);
        }
    }
    return CWnd::PreCreateWindow(cs);
}

void CColorRibbon::OnPaint() {
    CPaintDC dc(this);
    if (!m_pStrip || !m_pPalette) return;
    CPalette* previous = dc.SelectPalette(m_pPalette.get(), FALSE);
    dc.RealizePalette();
    dc.SetStretchBltMode(COLORONCOLOR);
    CRect client;
    GetClientRect(&client);
    const CSize size = m_pStrip->GetSize();
    // With DIB_PAL_COLORS, GDI reads the colour table as indices into the selected palette, so the
    // pixels take the palette's current entries.
    dc.StretchDIBits(0, 0, client.Width(), client.Height(), 0, 0, size.cx, size.cy, m_pStrip->GetPixelAddress(0, 0),
                     m_pStrip->GetDrawInfo(), DIB_PAL_COLORS, SRCCOPY);
    // Puts the DC's previous palette back before the DC is released.
    dc.SelectPalette(previous, FALSE);
}

BOOL CColorRibbon::OnEraseBkgnd(CDC* /*dc*/) { return FALSE; }

BOOL CColorRibbon::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (!m_pStrip || !m_bDragRotate) return CWnd::OnSetCursor(wnd, hitTest, message);
    // With drag rotation on, the cursor shows a resize arrow along the strip's axis.
    SetCursor(LoadStandardCursor(IsVertical() ? IDC_SIZENS : IDC_SIZEWE));
    return TRUE;
}

void CColorRibbon::OnLButtonDown(UINT /*flags*/, CPoint point) {
    if (m_pStrip && m_pPalette && m_bDragRotate) {
        SetCapture();
        m_dragAnchor = IsVertical() ? point.y : point.x;
        // Every later DragTo rotates this copy.
        m_savedPalette = m_logPalette;
    } else if (m_pfnClick) {
        m_pfnClick(m_pClickUser, static_cast<int>(GetDlgCtrlID()), 0);
    }
}

void CColorRibbon::OnMouseMove(UINT /*flags*/, CPoint point) {
    if (GetCapture() == this) DragTo(point);
}

void CColorRibbon::OnLButtonUp(UINT /*flags*/, CPoint point) {
    if (GetCapture() != this) return;
    DragTo(point);
    ReleaseCapture();
}

bool CColorRibbon::IsVertical() const {
    CRect client;
    GetClientRect(&client);
    return client.Width() < client.Height();
}

void CColorRibbon::DragTo(CPoint point) {
    if (!m_pPalette || !m_pStrip) return;
    CRect client;
    GetClientRect(&client);
    const int length = client.Height() > client.Width() ? client.Height() : client.Width();
    if (length <= 0) return;
    // 256 entries per strip length, rounded half up, with the sign of the drag.
    const int distance = m_dragAnchor - (IsVertical() ? point.y : point.x);
    // Strip length 512 and a drag of 101 pixels give (25856 + 256) / 512 = 51 steps; a drag toward
    // smaller x or y gives a positive offset.
    const auto steps = static_cast<int>((std::int64_t{std::abs(distance)} * 256 + length / 2) / length);
    RotatePalette(distance < 0 ? -steps : steps, true);
    Invalidate(TRUE);
    // Repaints at once, so the strip follows the pointer during the drag.
    UpdateWindow();
}
