#pragma once
// A child window that shows a 24-bit picture 1:1. The picture is made when the window is
// created, as large as its client area, and keeps that size; the owner draws into it
// directly and invalidates the window.

#include "lib/image/Dib24Bit.h"
#include "platform/mfc/Wnd.h"

#include <memory>

class CDibWnd : public CWnd {
public:
    // Null until the window is created, and when the picture could not be made.
    CDib24Bit* GetImage() const { return m_pImage.get(); }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    // The paint covers the window: nothing is erased.
    BOOL OnEraseBkgnd(CDC* /*dc*/) override { return FALSE; }
    void OnPaint() override;

private:
    std::unique_ptr<CDib24Bit> m_pImage;
};
