#include "lib/system/DibWnd.h"

#include "platform/mfc/PaintDC.h"

namespace {

constexpr int kPelsPerMeter = 5906;

}  // namespace

int CDibWnd::OnCreate(CREATESTRUCT* /*cs*/) {
    // The client area, not the window rectangle: a border would hide a strip of a picture
    // as large as the whole window. A second creation keeps the first picture.
    if (m_pImage) return 0;
    RECT client;
    GetClientRect(&client);
    auto image = std::make_unique<CDib24Bit>();
    if (image->CreateDib(client.right, client.bottom, kPelsPerMeter, kPelsPerMeter, nullptr) == 0) {
        m_pImage = std::move(image);
    }
    return 0;
}

void CDibWnd::OnPaint() {
    CPaintDC dc(this);
    if (!m_pImage) return;
    const CSize size = m_pImage->GetSize();
    dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchDIBits(0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy, m_pImage->GetPixelAddress(0, 0),
                     m_pImage->GetDrawInfo(), DIB_PAL_COLORS, SRCCOPY);
}
