#pragma once
// A device context: draws with a QPainter on a window or an image. The palette selected
// into it is the one through which 8-bit pictures are drawn.

#include "platform/mfc/Brush.h"
#include "platform/mfc/GdiDefs.h"
#include "platform/mfc/Palette.h"
#include "platform/mfc/PaletteBlitter.h"
#include "platform/mfc/Pen.h"
#include "platform/mfc/Point.h"
#include "platform/win/WindowMessage.h"
#include "platform/win/WinTypes.h"

#include <QPainter>
#include <QRect>
#include <QTransform>

#include <memory>

class QImage;
class QPaintDevice;

class CDC {
public:
    // Draws nothing until a derived class begins painting.
    CDC() = default;
    // Paints on the image, with a conversion buffer of its own.
    explicit CDC(QImage* image);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Returns the palette selected before. There is no foreground or background palette:
    // the flag only keeps the call's shape.
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // The number of entries of the selected palette; nothing needs mapping.
    UINT RealizePalette();
    int SetStretchBltMode(int mode);
    // Draws a bottom-up picture by the nearest pixel: an 8-bit one whose colour table holds
    // indices into the selected palette (DIB_PAL_COLORS), converting only the part that is
    // being painted, or a 24-bit one (which has no table, so `usage` does not matter).
    // The source's y counts from its bottom line. The number of source lines, or 0 when
    // refused (an 8-bit picture without a palette, another kind of picture or table).
    int StretchDIBits(int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                      int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

    // MM_TEXT or MM_ANISOTROPIC; returns the previous mode, or 0 for any other (nothing changes).
    // MM_TEXT brings both extents back to (1, 1).
    int SetMapMode(int mode);
    int GetMapMode() const { return m_nMapMode; }
    // The extents of MM_ANISOTROPIC: on each axis a logical unit is viewport / window device
    // pixels. Ignored in MM_TEXT, and only positive extents are taken. Return the previous extent.
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    // Where logical (0, 0) lies in the window's client area; returns the previous origin.
    CPoint SetViewportOrg(int x, int y);
    // Client (device) coordinates to logical ones and back, rounded to the nearest unit.
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    // R2_COPYPEN or R2_NOT (lines and shapes invert what lies under them); returns the old mode.
    int SetROP2(int mode);
    int SetBkMode(int mode);
    COLORREF SetBkColor(COLORREF color);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    // Shapes inside [left, right) x [top, bottom), outlined with the pen and filled with the brush.
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Rectangle(int left, int top, int right, int bottom);
    // Fills with the brush whatever the mode. Under a scaled mapping the rectangle's corners
    // are mapped as LPtoDP maps them, so fills and pictures meet without a seam.
    void FillRect(const RECT* rect, CBrush* brush);

protected:
    // Starts painting: `bounds` is the part of the device being painted and `origin` the
    // device point of logical (0, 0); a logical unit is `scale` device pixels.
    void Begin(QPaintDevice* device, const QRect& bounds, QPoint origin, PaletteBlitter* blitter, double scale = 1.0);

private:
    // Converts straight into the memory the painter draws in when that is a 32-bit image seen
    // without scaling; false when it is not, and nothing was drawn.
    bool DrawInPlace(const PaletteBlitter::Source& source, const QRect& from, const QRect& to, const QRect& clip,
                     const PaletteLookup& lookup);
    // StretchDIBits onto a rectangle in device pixels.
    int StretchDeviceDIBits(const QRect& to, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                            const void* bits, const BITMAPINFO* info, UINT usage);
    int DrawRgbPicture(const QRect& to, int sourceX, int sourceY, int sourceWidth, int sourceHeight, const BYTE* bits,
                       const BITMAPINFOHEADER& header);
    // A logical rectangle in device pixels; the painter then draws with the device transform
    // alone until ApplyMapping.
    QRect ToDevice(const RECT& logical);
    // The painter's transform: the mapping mode's, then the device's.
    void ApplyMapping();
    void ApplyPenAndBrush();
    void ApplyRasterMode();

    std::unique_ptr<QPainter> m_pPainter;
    std::unique_ptr<PaletteBlitter> m_pOwnBlitter;
    PaletteBlitter* m_pBlitter = nullptr;
    QRect m_deviceBounds;
    // Device pixels of the paint device from the mapping's device units (the printer's scale).
    QTransform m_deviceTransform;
    int m_nMapMode = MM_TEXT;
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
    CPoint m_viewportOrg;
    CPalette* m_pPalette = nullptr;
    CPen* m_pPen = CPen::Stock(BLACK_PEN);
    CBrush* m_pBrush = CBrush::Stock(WHITE_BRUSH);
    int m_nRop2 = R2_COPYPEN;
    int m_nStretchMode = COLORONCOLOR;
    int m_nBkMode = OPAQUE;
    COLORREF m_bkColor = RGB(255, 255, 255);
    CPoint m_current;
};
