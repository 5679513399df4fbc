/*
 * Builds a toolbar's buttons from the toolbar table and one picture strip, puts them on the
 * frame's dock host, and records each entry in m_buttons for command lookup and idle updates.
 * CreateEx must run first so that LoadToolBar finds the bar's widget. LoadToolBar hides the host
 * action that holds that widget, then adds one separator or button per table entry. Each click
 * sends WM_COMMAND with the button's id to the owner, and OnUpdateCmdUI asks the frame's command
 * route to enable and check every button.
 */
#include "platform/mfc/ToolBar.h"

#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ResourceLoader.h"

#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

BOOL CToolBar::CreateEx(CWnd* parent, DWORD /*controlStyle*/, DWORD style, const RECT& /*borders*/, UINT id) {
    m_dwBarStyle = style;
    return CWnd::Create({}, {}, WS_CHILD | (style & WS_VISIBLE), {0, 0, 0, 0}, parent, id);
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    QWidget* widget = GetWidget();
    const std::optional<ToolBarTemplate> toolBar = ResourceLoader::LoadToolBar(resourceId);
    if (!widget || !toolBar) return FALSE;
    const int size = toolBar->buttonSize;
    const QString stripPath = ResourceLoader::ToolBarStripPath(resourceId);
    const QPixmap strip(stripPath);
    // Separators (id 0) take no picture, so only the real buttons are counted against the strip.
    const auto pictures = static_cast<int>(std::count_if(toolBar->buttons.begin(), toolBar->buttons.end(),
                                                         [](UINT button) { return button != 0; }));
    // Example: with a buttonSize of 16 and five entries, two of them separators, the strip must be
    // exactly 16 pixels high and at least 48 wide.
    if (strip.height() != size || strip.width() < pictures * size) {
        qWarning("Toolbar %u: the picture strip %s does not hold %d pictures of %d pixels", resourceId,
                 qPrintable(stripPath), pictures, size);
        return FALSE;
    }

    // The buttons are the host's own items, so that a narrow frame folds the last of them
    // into the host's extension menu; the bar's window only carries its messages.
    QToolBar* host = GetDockHost();
    for (QAction* action : host->actions()) {
        if (host->widgetForAction(action) == widget) action->setVisible(false);
    }
    host->setIconSize(QSize(size, size));
    int picture = 0;
    for (const UINT id : toolBar->buttons) {
        if (id == 0) {
            host->addSeparator();
            m_buttons.push_back({0, nullptr});
            continue;
        }
        auto* button = new QToolButton(host);
        button->setObjectName(QString::number(id));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(size, size));
        // The picture index advances only for buttons, so the third button takes pixels 32 to 47
        // of a 16-pixel strip.
        button->setIcon(strip.copy(picture++ * size, 0, size, size));
        // value() returns an empty string for a missing part, so a string without "\n" gives the
        // button no tooltip.
        const QStringList texts = ResourceLoader::LoadString(id).split(QLatin1Char('\n'));
        if (m_dwBarStyle & CBRS_FLYBY) button->setStatusTip(texts.value(0));
        if (m_dwBarStyle & CBRS_TOOLTIPS) button->setToolTip(texts.value(1));
        // Because the button is the connection's context, the connection is removed when the
        // button is destroyed.
        QObject::connect(button, &QToolButton::clicked, button, [this, id] {
            if (CWnd* owner = GetOwner()) owner->SendMessage(WM_COMMAND, id);
        });
        host->addWidget(button);
        m_buttons.push_back({id, button});
    }
    return TRUE;
}

UINT CToolBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)].id : 0;
}

QToolButton* CToolBar::GetButton(UINT id) const {
    for (const Button& button : m_buttons) {
        // The id check keeps a request for 0 from matching a separator entry, whose button is
        // null.
        if (button.id == id && id != 0) return button.button.data();
    }
    return nullptr;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target) {
    if (!target) return;
    for (const Button& entry : m_buttons) {
        // This skips separators and buttons that have already been deleted, since their QPointer
        // is null.
        if (!entry.button) continue;
        CCmdUI ui(entry.id);
        const bool handled = target->OnCmdMsg(entry.id, &ui) != FALSE;
        // A command that no handler on the route took stays disabled, whatever ui recorded.
        entry.button->setEnabled(handled && ui.IsEnabled());
        // Making the button checkable has to come first, because setChecked has no effect on a
        // button that is not checkable.
        entry.button->setCheckable(ui.GetCheck() != 0 || entry.button->isChecked());
        entry.button->setChecked(ui.GetCheck() != 0);
    }
}
