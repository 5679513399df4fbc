#include "platform/mfc/MFCLinkCtrl.h"

#include <QPushButton>

QWidget* CMFCLinkCtrl::CreateWidget(QWidget* parent) {
    auto* link = new QPushButton(parent);
    link->setCursor(Qt::PointingHandCursor);
    // Enter stays with the dialog's default button, and a click leaves the focus where it was.
    link->setAutoDefault(false);
    link->setFocusPolicy(Qt::TabFocus);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    // Text alone, as a link in a page: no button face, the caption from the control's left edge.
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; "
                                       "text-align: left; color: palette(link); }"));
    NotifyClicks(link);
    return link;
}
