/*
 * Builds Qt menus from menu templates and keeps their items in step with the window's command
 * handlers. Each leaf action keeps its command id as data and sends WM_COMMAND with it when
 * triggered. Every menu, nested ones included, runs UpdateMenuItems on aboutToShow, which asks
 * OnCmdMsg through one CCmdUI per item.
 */
#include "platform/mfc/MenuBar.h"

#include "platform/mfc/Wnd.h"

#include <QMenu>
#include <QMenuBar>

namespace {

void AddItems(QMenu* menu, const std::vector<MenuItemTemplate>& items, CWnd* window) {
    for (const MenuItemTemplate& item : items) {
        // Children win: an item with items becomes a submenu whatever its id. Id 0 without
        // children is a separator.
        if (!item.items.empty()) {
            AddItems(menu->addMenu(item.text), item.items, window);
        } else if (item.id == 0) {
            menu->addSeparator();
        } else {
            QAction* action = menu->addAction(item.text);
            action->setData(item.id);
            // The status tip is the text before the first newline of the string resource with the
            // command's id.
            action->setStatusTip(ResourceLoader::LoadString(item.id).section(QLatin1Char('\n'), 0, 0));
            QObject::connect(action, &QAction::triggered, menu, [window, id = item.id] {
                window->SendMessage(WM_COMMAND, id);
            });
        }
    }
    // Each recursive call connects its own menu, so submenus update when they open.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, window] { UpdateMenuItems(menu, window); });
}

}  // namespace

void FillMenuBar(QMenuBar* bar, const MenuTemplate& menu, CWnd* window) {
    for (const MenuPopupTemplate& popup : menu.popups) AddItems(bar->addMenu(popup.text), popup.items, window);
}

void UpdateMenuItems(QMenu* menu, CWnd* window) {
    for (QAction* action : menu->actions()) {
        // A menu of its own is brought up to date when it opens.
        if (action->isSeparator() || action->menu() || !action->isVisible()) continue;
        CCmdUI ui(action->data().toUInt());
        // An id that no handler takes disables the item, whatever the CCmdUI says.
        const bool handled = window->OnCmdMsg(ui.m_nID, &ui) != FALSE;
        action->setEnabled(handled && ui.IsEnabled());
        action->setCheckable(ui.GetCheck() != 0);
        action->setChecked(ui.GetCheck() != 0);
    }
}
