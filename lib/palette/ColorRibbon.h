#pragma once
// The palette strip control: shows the 256 entries of its own palette as bands of colour
// and rotates the palette when dragged along the strip. The strip's pixels are indices,
// drawn through the control's palette, so a palette change recolours it without touching
// a pixel. Hosts give it palettes with SetPalette and learn of the user's rotations
// through the change callback.

#include "lib/image/Dib8Bit.h"
#include "platform/mfc/Palette.h"
#include "platform/mfc/Wnd.h"

#include <memory>

class CColorRibbon : public CWnd {
public:
    // A grey palette (entry i = (i, i, i), PC_RESERVED), drag rotation on, entry 0 not fixed.
    CColorRibbon();
    ~CColorRibbon() override;

    // Takes a palette of 1 to 256 entries and sets the control's palette from it; FALSE
    // (and nothing taken) for any other count. Neither redraws nor calls back: the host
    // invalidates the control.
    BOOL SetPalette(const LOGPALETTE* palette);
    // Moves entry (k + offset) to k among the rotating entries, from the palette shown or
    // from the copy taken when the drag began; true when the palette changed, and then
    // the change callback has run.
    bool RotatePalette(int offset, bool fromSaved);

    const LOGPALETTE& GetLogPalette() const { return m_logPalette; }

    // Set directly by the hosts after construction or creation.
    int (*m_pfnChanged)(void* user) = nullptr;
    void* m_pChangedUser = nullptr;
    void (*m_pfnClick)(void* user, int controlId, int zero) = nullptr;
    void* m_pClickUser = nullptr;
    BYTE m_bDragRotate = 1;
    BYTE m_bFixEntry0 = 0;

protected:
    // Makes the strip image once, from the creation size: horizontal when wider than high.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnPaint() override;
    // The strip covers the whole client area: nothing to erase.
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    // Whether the client area is narrower than high, and so dragged along y.
    bool IsVertical() const;
    void DragTo(CPoint point);

    std::unique_ptr<CDib8Bit> m_pStrip;
    std::unique_ptr<CPalette> m_pPalette;
    int m_dragAnchor = 0;
    LOGPALETTE m_logPalette{};
    LOGPALETTE m_savedPalette{};
};
