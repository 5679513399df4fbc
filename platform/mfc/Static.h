#pragma once
// A static control: a line of text aligned left, centred or right (SS_LEFT, SS_CENTER,
// SS_RIGHT), or a picture (SS_BITMAP, SS_ICON) whose template text is the number of a
// bitmap or icon resource. A bitmap control takes the size of its bitmap, an icon control
// the desktop's icon size, from its top-left corner. A text control one line high widens
// from its aligned side when its text needs more room.

#include "platform/mfc/Bitmap.h"
#include "platform/mfc/Wnd.h"

#include <memory>

class QLabel;

class CStatic : public CWnd {
public:
    ~CStatic() override;

    // Whether a static control of this style is one of the kinds there are.
    static bool IsKnownKind(DWORD style);

    // Shows the bitmap and hands back the one shown before (null when none), which the
    // caller lets go; null shows nothing. A text control ignores it and returns it.
    std::unique_ptr<CBitmap> SetBitmap(std::unique_ptr<CBitmap> bitmap);
    const CBitmap* GetBitmap() const { return m_pBitmap.get(); }
    void SetWindowText(const QString& text) override;
    QString GetWindowText() const override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    QWidget* CreateWidget(QWidget* parent) override;

private:
    bool IsPicture() const;
    void ShowIcon(UINT resourceId);
    void FitOneLine(QLabel* label) const;

    std::unique_ptr<CBitmap> m_pBitmap;
};
