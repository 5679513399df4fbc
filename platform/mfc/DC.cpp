/*
 * Carries out GDI-style drawing calls with a QPainter. Begin opens the painter on a device, clips
 * it to the bounds and pushes the stored state to it. Logical coordinates pass through the MM_TEXT
 * or MM_ANISOTROPIC mapping, then through the device transform built from origin and scale. Pen,
 * brush, raster mode and background live in members, so they can be set with or without a painter.
 * Calls that work in device pixels set the device transform alone and restore the mapping with
 * ApplyMapping afterwards. 8-bit palette pictures go through a PaletteBlitter, written straight
 * into an image's memory where possible.
 */
#include "platform/mfc/DC.h"

#include "platform/win/MulDiv.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QRegion>
#include <QTransform>

#include <cmath>

#include <utility>

namespace {

QColor ToQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// The shape's box: Qt's outline of a w x h rectangle covers w + 1 pixels.
QRect ShapeBox(int left, int top, int right, int bottom) { return QRect(left, top, right - left - 1, bottom - top - 1); }

}  // namespace

// An image DC owns its blitter. A null or empty image leaves it with no painter, so drawing calls
// return FALSE or 0.
CDC::CDC(QImage* image) {
    m_pOwnBlitter = std::make_unique<PaletteBlitter>();
    if (image && !image->isNull()) Begin(image, image->rect(), {0, 0}, m_pOwnBlitter.get());
}

CDC::~CDC() = default;

void CDC::Begin(QPaintDevice* device, const QRect& bounds, QPoint origin, PaletteBlitter* blitter, double scale) {
    auto painter = std::make_unique<QPainter>();
    // If the device cannot be painted, no painter is kept and the DC draws nothing.
    if (!painter->begin(device)) return;
    painter->setClipRect(bounds);
    m_pPainter = std::move(painter);
    m_deviceBounds = bounds;
    // Scale first, then translate: with scale 2 and origin (10,0), the mapped point (3,0) lands at
    // (16,0).
    m_deviceTransform = QTransform::fromScale(scale, scale) * QTransform::fromTranslate(origin.x(), origin.y());
    m_pBlitter = blitter;
    // Pushes the mapping, pen, brush, raster mode and background that the DC already holds to the
    // new painter.
    ApplyMapping();
    ApplyPenAndBrush();
    ApplyRasterMode();
    SetBkMode(m_nBkMode);
    SetBkColor(m_bkColor);
}

// The palette takes part only in 8-bit DIB_PAL_COLORS drawing; forceBackground is ignored.
CPalette* CDC::SelectPalette(CPalette* palette, BOOL /*forceBackground*/) { return std::exchange(m_pPalette, palette); }

// Reports the palette's entry count as realised, or 0 without a palette.
UINT CDC::RealizePalette() { return m_pPalette ? static_cast<UINT>(m_pPalette->GetEntryCount()) : 0; }

int CDC::SetStretchBltMode(int mode) { return std::exchange(m_nStretchMode, mode); }

int CDC::StretchDIBits(int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                       int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    // Only SRCCOPY is drawn; any other raster operation draws nothing and returns 0.
    if (!m_pPainter || !bits || !info || rop != SRCCOPY) return 0;
    // Stretched straight onto device pixels: a scaled mapping costs no second pass.
    const QRect to = ToDevice({x, y, x + width, y + height});
    const int lines = StretchDeviceDIBits(to, sourceX, sourceY, sourceWidth, sourceHeight, bits, info, usage);
    // ToDevice left the painter on the device transform alone, so the mapping goes back on here.
    ApplyMapping();
    return lines;
}

int CDC::StretchDeviceDIBits(const QRect& to, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                             const void* bits, const BITMAPINFO* info, UINT usage) {
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // Only uncompressed pictures with a positive height, that is bottom-up ones, are drawn.
    if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB || header.biWidth <= 0 ||
        header.biHeight <= 0) {
        return 0;
    }
    // 24-bit pictures need no palette.
    if (header.biBitCount == 24) {
        return DrawRgbPicture(to, sourceX, sourceY, sourceWidth, sourceHeight, static_cast<const BYTE*>(bits), header);
    }
    // An 8-bit picture must index the selected palette: DIB_PAL_COLORS with at most 256 entries.
    if (!m_pBlitter || !m_pPalette || usage != DIB_PAL_COLORS || header.biBitCount != 8 || header.biClrUsed > 256) {
        return 0;
    }
    // With DIB_PAL_COLORS, the table after the header holds WORD indexes into the palette rather
    // than colours.
    const auto* indices = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
    // clrUsed 0 means a full table of 256 indexes.
    const PaletteLookup lookup = m_pPalette->Lookup(indices, header.biClrUsed ? static_cast<int>(header.biClrUsed) : 256);
    // One byte per pixel, with rows padded to four bytes: width 10 gives a stride of 12.
    const PaletteBlitter::Source source{static_cast<const BYTE*>(bits), header.biWidth, header.biHeight,
                                        (std::ptrdiff_t{header.biWidth} + 3) / 4 * 4};
    // Only what is being painted, in logical coordinates.
    const QRect clip = m_pPainter->worldTransform().inverted().mapRect(m_deviceBounds);
    const QRect from(sourceX, sourceY, sourceWidth, sourceHeight);
    if (DrawInPlace(source, from, to, clip, lookup)) return sourceHeight;
    // Otherwise Convert fills the blitter's buffer and returns the device rectangle it drew, whose
    // pixels start at the buffer's top-left.
    const QRect drawn = m_pBlitter->Convert(source, from, to, clip, lookup);
    if (drawn.isEmpty()) return sourceHeight;
    const QPainter::CompositionMode mode = m_pPainter->compositionMode();
    // Source composition copies the pixels as they are, so R2_NOT's inversion does not apply to
    // pictures.
    m_pPainter->setCompositionMode(QPainter::CompositionMode_Source);
    m_pPainter->drawImage(drawn.topLeft(), m_pBlitter->Buffer(), QRect(QPoint(0, 0), drawn.size()));
    m_pPainter->setCompositionMode(mode);
    // Returns sourceHeight whether or not anything fell inside the clip.
    return sourceHeight;
}

bool CDC::DrawInPlace(const PaletteBlitter::Source& source, const QRect& from, const QRect& to, const QRect& clip,
                      const PaletteLookup& lookup) {
    // The memory the painter draws in: a window's backing store, or the image itself.
    QPaintEngine* engine = m_pPainter->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // Only 32-bit pixel formats are written in place; any other falls back to drawing the buffer.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    const QTransform toDevice = m_pPainter->deviceTransform();
    // Only a whole-pixel translation maps device coordinates onto image bytes. Any scaling or
    // fractional offset falls back to drawing the buffer.
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
        toDevice.dy() != std::floor(toDevice.dy())) {
        return false;
    }
    // The painter's translation into the image, in whole pixels.
    const QPoint offset(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy()));
    // Not bits(): that would detach the image from the painter that draws in it.
    auto* bits = const_cast<BYTE*>(image->constBits());
    const PaletteBlitter::Target target{bits, image->bytesPerLine(), -offset};
    // The region the window system lets this paint touch, which leaves out the children.
    const QRegion allowed = engine->systemClip().isEmpty() ? QRegion(image->rect()) : engine->systemClip();
    for (const QRect& part : allowed.intersected(image->rect())) {
        // Each allowed rectangle, moved back by the offset into the painter's coordinates, narrows
        // the clip that Convert writes within.
        m_pBlitter->Convert(source, from, to, clip.intersected(part.translated(-offset)), lookup, target);
    }
    return true;
}

int CDC::DrawRgbPicture(const QRect& to, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                        const BYTE* bits, const BITMAPINFOHEADER& header) {
    // An empty target or an empty source draws nothing and returns 0.
    if (to.isEmpty() || sourceWidth <= 0 || sourceHeight <= 0) return 0;
    const qsizetype stride = (qsizetype{header.biWidth} * 3 + 3) / 4 * 4;
    // Read in place: row k of this view is the picture's row k from the bottom.
    const QImage rows(bits, header.biWidth, header.biHeight, stride, QImage::Format_BGR888);
    // The part is copied out of the caller's memory, then flipped so its top line comes first. In
    // the bottom-up view, sourceY counts from the picture's bottom.
    const QImage part = rows.copy(sourceX, sourceY, sourceWidth, sourceHeight).mirrored(false, true);
    const QPainter::CompositionMode mode = m_pPainter->compositionMode();
    m_pPainter->setCompositionMode(QPainter::CompositionMode_Source);
    // drawImage stretches the part to fill the target rectangle.
    m_pPainter->drawImage(to, part);
    m_pPainter->setCompositionMode(mode);
    return sourceHeight;
}

int CDC::SetMapMode(int mode) {
    // Only these two modes are taken; any other returns 0 and changes nothing.
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC) return 0;
    const int previous = std::exchange(m_nMapMode, mode);
    // MM_TEXT maps one logical unit to one pixel; the viewport origin stays as it is.
    if (mode == MM_TEXT) m_windowExt = m_viewportExt = CSize(1, 1);
    ApplyMapping();
    return previous;
}

CSize CDC::SetWindowExt(int cx, int cy) {
    const CSize previous = m_windowExt;
    // Extents change only in MM_ANISOTROPIC and must be positive. This also keeps ApplyMapping and
    // the MulDiv calls from dividing by zero.
    if (m_nMapMode != MM_ANISOTROPIC || cx <= 0 || cy <= 0) return previous;
    m_windowExt = CSize(cx, cy);
    ApplyMapping();
    return previous;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    const CSize previous = m_viewportExt;
    if (m_nMapMode != MM_ANISOTROPIC || cx <= 0 || cy <= 0) return previous;
    m_viewportExt = CSize(cx, cy);
    ApplyMapping();
    return previous;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint previous = std::exchange(m_viewportOrg, CPoint(x, y));
    ApplyMapping();
    return previous;
}

void CDC::DPtoLP(POINT* points, int count) const {
    for (int i = 0; points && i < count; ++i) {
        // The inverse of LPtoDP: subtract the origin, then scale by window over viewport extent.
        // With window 100, viewport 50 and origin 10, device 60 gives logical 100.
        points[i] = {MulDiv(points[i].x - m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx),
                     MulDiv(points[i].y - m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy)};
    }
}

void CDC::DPtoLP(RECT* rect) const {
    if (!rect) return;
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    DPtoLP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CDC::LPtoDP(POINT* points, int count) const {
    for (int i = 0; points && i < count; ++i) {
        // Logical 100, with viewport 50, window 100 and origin 10, gives device 60.
        points[i] = {MulDiv(points[i].x, m_viewportExt.cx, m_windowExt.cx) + m_viewportOrg.x,
                     MulDiv(points[i].y, m_viewportExt.cy, m_windowExt.cy) + m_viewportOrg.y};
    }
}

void CDC::LPtoDP(RECT* rect) const {
    if (!rect) return;
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Returns the rectangle in the device transform's space and leaves the painter on that transform
// alone. Each caller must call ApplyMapping afterwards.
QRect CDC::ToDevice(const RECT& logical) {
    RECT device = logical;
    LPtoDP(&device);
    m_pPainter->setWorldTransform(m_deviceTransform);
    return QRect(device.left, device.top, device.right - device.left, device.bottom - device.top);
}

void CDC::ApplyMapping() {
    if (!m_pPainter) return;
    // The same mapping as LPtoDP, but in floating point rather than through MulDiv's integers.
    const QTransform mapping =
        QTransform::fromScale(static_cast<double>(m_viewportExt.cx) / m_windowExt.cx,
                              static_cast<double>(m_viewportExt.cy) / m_windowExt.cy) *
        QTransform::fromTranslate(m_viewportOrg.x, m_viewportOrg.y);
    // The mapping applies first, then the device's scale and origin.
    m_pPainter->setWorldTransform(mapping * m_deviceTransform);
}

CPen* CDC::SelectObject(CPen* pen) {
    // A null pen is refused: the selection stays as it is and null is returned.
    if (!pen) return nullptr;
    CPen* previous = std::exchange(m_pPen, pen);
    ApplyPenAndBrush();
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush) return nullptr;
    CBrush* previous = std::exchange(m_pBrush, brush);
    ApplyPenAndBrush();
    return previous;
}

int CDC::SetROP2(int mode) {
    // Only copy and invert are taken; R2_NOT becomes Qt's NOT-destination raster operation.
    if (mode != R2_COPYPEN && mode != R2_NOT) return 0;
    const int previous = std::exchange(m_nRop2, mode);
    ApplyRasterMode();
    return previous;
}

int CDC::SetBkMode(int mode) {
    if (mode != OPAQUE && mode != TRANSPARENT) return 0;
    const int previous = std::exchange(m_nBkMode, mode);
    if (m_pPainter) m_pPainter->setBackgroundMode(mode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    const COLORREF previous = std::exchange(m_bkColor, color);
    if (m_pPainter) m_pPainter->setBackground(ToQColor(color));
    return previous;
}

// Only moves the current position and returns the previous one; nothing is drawn.
CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_current, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y) {
    if (!m_pPainter) return FALSE;
    m_pPainter->drawLine(m_current.x, m_current.y, x, y);
    m_current = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    if (!m_pPainter) return FALSE;
    // ShapeBox shrinks the box by one: Ellipse(0,0,10,10) draws in QRect(0,0,9,9), whose outline
    // covers pixels 0 to 9.
    m_pPainter->drawEllipse(ShapeBox(left, top, right, bottom));
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!m_pPainter) return FALSE;
    m_pPainter->drawRect(ShapeBox(left, top, right, bottom));
    return TRUE;
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    if (!m_pPainter || !rect || !brush) return;
    // Filled in device pixels with the brush copied over, so the raster mode does not apply and no
    // pen outline is drawn.
    const QRect to = ToDevice(*rect);
    const QPainter::CompositionMode mode = m_pPainter->compositionMode();
    m_pPainter->setCompositionMode(QPainter::CompositionMode_Source);
    m_pPainter->fillRect(to, brush->GetQBrush());
    m_pPainter->setCompositionMode(mode);
    ApplyMapping();
}

void CDC::ApplyPenAndBrush() {
    if (!m_pPainter) return;
    m_pPainter->setPen(m_pPen->GetQPen());
    m_pPainter->setBrush(m_pBrush->GetQBrush());
}

void CDC::ApplyRasterMode() {
    if (!m_pPainter) return;
    // Any other mode is ordinary source-over drawing.
    m_pPainter->setCompositionMode(m_nRop2 == R2_NOT ? QPainter::RasterOp_NotDestination
                                                     : QPainter::CompositionMode_SourceOver);
}
