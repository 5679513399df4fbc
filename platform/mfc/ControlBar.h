#pragma once
// A bar that docks in a frame's rows. Its window sits in a host toolbar that the frame
// places; commands and notifications the bar does not handle go on to its owner, the frame.

#include "platform/mfc/Wnd.h"

#include <QPointer>
#include <QToolBar>

class CFrameWnd;

class CControlBar : public CWnd {
public:
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwBarStyle; }
    // The sides of the frame the bar may be docked to (CBRS_ALIGN_*); 0 keeps it in place.
    void EnableDocking(DWORD sides);
    BOOL DestroyWindow() override;
    // Brings the bar's buttons up to date through the target's update handlers (idle time).
    virtual void OnUpdateCmdUI(CFrameWnd* /*target*/) {}

    // The widget that carries the bar in the frame's rows; null before creation.
    QToolBar* GetDockHost() const { return m_pDockHost.data(); }
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

protected:
    // Fixes the bar's size and puts it in a row of its own in a parent frame.
    int OnCreate(CREATESTRUCT* cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    QWidget* CreateWidget(QWidget* parent) override;

    DWORD m_dwBarStyle = 0;

private:
    friend class CFrameWnd;
    QPointer<QToolBar> m_pDockHost;
    CFrameWnd* m_pDockSite = nullptr;
    DWORD m_dwDockSides = 0;
};
