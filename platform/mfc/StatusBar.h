#pragma once
// The status bar along the bottom of a frame: panes of text, each as wide as its indicator
// string from the string table, and the prompts of menu items and toolbar buttons while
// the pointer is over them.

#include "platform/mfc/Wnd.h"

#include <QPointer>

#include <vector>

class QLabel;

class CStatusBar : public CWnd {
public:
    // The bar of a frame (it becomes the frame's status bar); FALSE when it cannot be made.
    BOOL Create(CWnd* parent, DWORD style, UINT id);
    // One pane per string id, sized by the string; FALSE when a string is missing.
    BOOL SetIndicators(const UINT* ids, int count);
    BOOL SetPaneText(int index, const QString& text);
    QString GetPaneText(int index) const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    using CWnd::Create;

    std::vector<QPointer<QLabel>> m_panes;
};
