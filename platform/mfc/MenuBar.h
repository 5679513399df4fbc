#pragma once
// A window's menu bar, built from its menu template: each item sends its command to the
// window (WM_COMMAND), an item with items of its own opens a menu of them, and a menu's
// items are enabled and checked by the window's update handlers just before it opens (an
// item that nobody handles is disabled).

#include "platform/mfc/ResourceLoader.h"

class CWnd;
class QMenu;
class QMenuBar;

void FillMenuBar(QMenuBar* bar, const MenuTemplate& menu, CWnd* window);
// Enables and checks the items of one menu through the window's update handlers.
void UpdateMenuItems(QMenu* menu, CWnd* window);
