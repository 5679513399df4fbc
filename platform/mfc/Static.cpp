/*
 * Builds every static control on a QLabel. Text kinds are aligned by their style and wrap their
 * lines. Picture kinds show either a bitmap the control owns or an icon from the resource loader,
 * scaled to 32 pixels. OnCreate reads the template text either as the text to show or as a
 * resource number. SetWindowText widens a one-line text label whose text overflows, moving it left
 * by the share of the overflow its alignment calls for.
 */
#include "platform/mfc/Static.h"

#include "platform/mfc/ResourceLoader.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

// The desktop's icon size (SM_CXICON) in pixels.
constexpr int kIconSize = 32;

}  // namespace

CStatic::~CStatic() = default;

bool CStatic::IsKnownKind(DWORD style) {
    // Any other kind gives false; CreateWidget would treat such a kind as left-aligned text.
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_BITMAP:
    case SS_ICON:
        return true;
    default:
        return false;
    }
}

QWidget* CStatic::CreateWidget(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    switch (GetStyle() & SS_TYPEMASK) {
    case SS_CENTER:
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        break;
    case SS_RIGHT:
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        break;
    case SS_BITMAP:
    case SS_ICON:
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Pictures return here, before word wrap is turned on.
        return label;
    default:
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    // Static texts break their lines at the control's width.
    label->setWordWrap(true);
    return label;
}

bool CStatic::IsPicture() const {
    const DWORD kind = GetStyle() & SS_TYPEMASK;
    return kind == SS_BITMAP || kind == SS_ICON;
}

int CStatic::OnCreate(CREATESTRUCT* cs) {
    if (!IsPicture()) {
        SetWindowText(cs->lpszName);
        return 0;
    }
    // A picture that cannot be loaded leaves the control empty.
    bool isNumber = false;
    // Text that is not a number, such as "abc", leaves isNumber false, and nothing is loaded.
    const uint resourceId = cs->lpszName.toUInt(&isNumber);
    if ((GetStyle() & SS_TYPEMASK) == SS_ICON) {
        if (isNumber) ShowIcon(resourceId);
        return 0;
    }
    auto bitmap = std::make_unique<CBitmap>();
    // A bitmap that fails to load is deleted, and the control stays empty.
    if (isNumber && bitmap->LoadBitmap(resourceId)) SetBitmap(std::move(bitmap));
    return 0;
}

std::unique_ptr<CBitmap> CStatic::SetBitmap(std::unique_ptr<CBitmap> bitmap) {
    auto* label = qobject_cast<QLabel*>(GetWidget());
    // Without a widget, or on a control that is not a bitmap, the argument comes straight back to
    // the caller.
    if (!label || (GetStyle() & SS_TYPEMASK) != SS_BITMAP) return bitmap;
    // After the swap the argument holds the previous bitmap, which is handed back.
    std::swap(m_pBitmap, bitmap);
    if (m_pBitmap) {
        label->setPixmap(QPixmap::fromImage(m_pBitmap->GetImage()));
        label->resize(m_pBitmap->GetImage().size());
    } else {
        label->clear();
    }
    return bitmap;
}

void CStatic::ShowIcon(UINT resourceId) {
    auto* label = qobject_cast<QLabel*>(GetWidget());
    const QImage icon(ResourceLoader::IconPath(resourceId));
    if (!label || icon.isNull()) return;
    // KeepAspectRatio turns a 64 by 48 icon into 32 by 24, while the label is still sized 32 by
    // 32.
    const QImage scaled = icon.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(QPixmap::fromImage(scaled));
    label->resize(kIconSize, kIconSize);
}

void CStatic::SetWindowText(const QString& text) {
    auto* label = qobject_cast<QLabel*>(GetWidget());
    if (!label || IsPicture()) return;
    label->setText(text);
    FitOneLine(label);
}

void CStatic::FitOneLine(QLabel* label) const {
    const QFontMetrics metrics = label->fontMetrics();
    // A label at least two lines tall keeps its wrapping and its size.
    if (label->height() >= 2 * metrics.lineSpacing()) return;
    // Our font is not the one the layout was made for: a line that does not fit is not
    // broken into a second line nobody sees, the control grows from its aligned side.
    label->setWordWrap(false);
    // One pixel more than the text's advance.
    const int needed = metrics.horizontalAdvance(label->text()) + 1;
    if (needed <= label->width()) return;
    const int extra = needed - label->width();
    const DWORD kind = GetStyle() & SS_TYPEMASK;
    // Width 100 and 130 needed give an extra of 30: SS_CENTER moves left by 15, SS_RIGHT by 30,
    // and a left-aligned label stays put, so the aligned edge or centre keeps its place.
    const int shift = kind == SS_CENTER ? extra / 2 : kind == SS_RIGHT ? extra : 0;
    label->setGeometry(label->x() - shift, label->y(), needed, label->height());
}

QString CStatic::GetWindowText() const {
    const auto* label = qobject_cast<const QLabel*>(GetWidget());
    // Picture controls return empty text.
    return label && !IsPicture() ? label->text() : QString();
}
