#pragma once
// A window of the framework. It holds its widget as a window object holds its window
// handle; a bridge widget turns Qt's events into the virtual handlers below. Messages and
// notifications are dispatched through tables that each class fills in its constructor.

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/PaletteBlitter.h"
#include "platform/mfc/Point.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/WindowDefs.h"

#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>
#include <utility>

class CDC;
class CScrollBar;
class WndEventRouter;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creates the window: PreCreateWindow, the widget, then OnCreate (FALSE when it returns -1).
    // The class name is not used; every window is of its C++ class. A WS_POPUP window with a
    // parent is a top-level window owned by the parent (OwnedWindow), its rectangle in screen
    // coordinates; a modal dialog only stays above its parent.
    virtual BOOL Create(const QString& className, const QString& windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id);
    // OnDestroy of the window and then of its children; the widgets go once the event that
    // is running has been handled, so a window may destroy itself from its own handler.
    virtual BOOL DestroyWindow();

    // The window's widget; null before creation and after destruction.
    QWidget* GetWidget() const { return m_pWidget.data(); }
    HWND GetSafeHwnd() const { return m_pWidget.data(); }
    UINT GetDlgCtrlID() const { return m_nId; }
    DWORD GetStyle() const { return m_dwStyle; }
    // A window with WS_BORDER has a one-pixel black border outside its client area; the
    // frame of a window with a caption (which includes WS_BORDER) is the desktop's.
    bool HasBorder() const { return (m_dwStyle & WS_CAPTION) == WS_BORDER; }
    CWnd* GetParent() const { return m_pParent; }
    // Notifications of control bars go to their owner, which is their parent.
    CWnd* GetOwner() const { return m_pParent; }
    // The child window with the id, or null.
    CWnd* GetDlgItem(int id) const;

    void GetClientRect(RECT* rect) const;
    // In screen coordinates, border included.
    void GetWindowRect(RECT* rect) const;
    void ScreenToClient(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ClientToScreen(POINT* point) const;
    // The rectangle is in the parent's client coordinates (screen coordinates for a top-level window).
    // A top-level window of fixed size takes the new size as its fixed one.
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    // Places and sizes the window as MoveWindow does, unless SWP_NOMOVE or SWP_NOSIZE keeps
    // either; a top-level window is then kept above every other window (&wndTopMost) or no
    // longer (&wndNoTopMost). Other z-order positions are not kept.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    // WS_EX_TOPMOST while the window is kept above the others.
    DWORD GetExStyle() const;
    // SW_HIDE, SW_SHOW, SW_SHOWNORMAL (a window also leaves the maximized state), SW_SHOWMAXIMIZED,
    // SW_RESTORE (a minimized window returns to the state it had before).
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    // Whether the window is minimized.
    BOOL IsIconic() const;
    // Returns whether the window was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    // A top-level window also counts as disabled while a modal window other than itself is
    // open, as the owner of a modal window is disabled on the original.
    BOOL IsWindowEnabled() const;
    // Gives the window the keyboard focus (within its top-level window while that is inactive).
    void SetFocus();
    // A window's title; a control's text.
    virtual void SetWindowText(const QString& text);
    virtual QString GetWindowText() const;
    // The text of the child control with the id; nothing when there is none.
    void SetDlgItemText(int id, const QString& text);
    // The number the child control's text begins with, after leading spaces: a sign (when
    // signed) and decimal digits, up to the first other character. 0, with translated FALSE,
    // when there is no control, no digit or a number too large.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    // The state of the check box with the id: BST_CHECKED or BST_UNCHECKED (also when there is none).
    UINT IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, UINT check);

    // Marks the client area, or a part of it, for painting; erase asks for OnEraseBkgnd first.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    // Paints what is marked now instead of when the event loop comes to it.
    void UpdateWindow();

    // The mouse capture: the window that receives the mouse until it releases it.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static BOOL ReleaseCapture();
    // Asks for one OnMouseLeave when the pointer next leaves the window (TrackMouseEvent with
    // TME_LEAVE); FALSE without a window.
    BOOL TrackMouseLeave();
    // Withdraws that request (TrackMouseEvent with TME_CANCEL).
    void CancelTrackMouseLeave() { m_bTrackingLeave = false; }
    // Which gestures reach the window. Only one-finger pans exist here: a GID_PAN entry that
    // wants a single-finger pan turns touches of one finger into OnGesturePan; other entries
    // are accepted and change nothing, as no other gesture is ever delivered.
    BOOL SetGestureConfig(const GESTURECONFIG* configs, UINT count);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // A message box owned by this window; the button pressed (IDOK, IDYES, IDNO, IDCANCEL).
    int MessageBox(const QString& text, const QString& caption, UINT type = MB_OK);
    // Queues the message for the window's thread; FALSE without a window.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The buffer that pictures drawn through a palette are converted into, kept between paints.
    PaletteBlitter& GetPaletteBlitter() { return m_blitter; }
    // The part of the client area being painted while a paint is running; empty otherwise.
    const QRect& GetPaintRect() const { return m_paintRect; }

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual int OnCreate(CREATESTRUCT* cs);
    virtual void OnDestroy() {}
    // WM_CLOSE: destroys the window.
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnPaint() {}
    // Fills the client area with the window colour.
    virtual BOOL OnEraseBkgnd(CDC* dc);
    // The arrow, unless a handler sets another cursor and returns TRUE.
    virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    virtual void OnLButtonDown(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnMouseMove(UINT /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {}
    // The second press of a double click; a window that does not tell them apart sees a press.
    virtual void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    // After TrackMouseLeave, once, when the pointer has left the window.
    virtual void OnMouseLeave() {}
    // One step of a one-finger pan, both points in client coordinates: the first step (GF_BEGIN)
    // starts and ends at the touch point, each later one goes from the previous point, the last
    // has GF_END. TRUE when the window handled it.
    virtual BOOL OnGesturePan(CPoint /*from*/, CPoint /*to*/, DWORD /*flags*/) { return FALSE; }
    virtual void OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {}
    // A key pressed while the window has the keyboard focus: its virtual key (0 for keys
    // without one here), then, for a key that types, its character. A handler that calls
    // these base versions leaves the key to the default handling (a dialog's Esc and Enter).
    virtual void OnKeyDown(UINT /*nChar*/, UINT /*repeatCount*/, UINT /*flags*/) { m_bKeyToDefault = true; }
    virtual void OnChar(UINT /*nChar*/, UINT /*repeatCount*/, UINT /*flags*/) { m_bKeyToDefault = true; }
    // The window got or lost the keyboard focus, also with its top-level window's activation.
    // The other window is not known here: it is always null.
    virtual void OnSetFocus(CWnd* /*oldWnd*/) {}
    virtual void OnKillFocus(CWnd* /*newWnd*/) {}
    // WM_QUERYNEWPALETTE, as the window is activated (top-level windows only): a window that
    // draws through a palette of its own realises it. TRUE when it did.
    virtual BOOL OnQueryNewPalette() { return FALSE; }
    // Last of all, once the window's widget has gone: a window object that deletes itself
    // does it here. Not called for a window whose object is deleted first.
    virtual void PostNcDestroy() {}
    // A scroll bar control of this window reports an action: its SB_ code, the position of
    // the two thumb codes, and the bar.
    virtual void OnHScroll(UINT /*code*/, UINT /*position*/, CScrollBar* /*bar*/) {}
    virtual void OnVScroll(UINT /*code*/, UINT /*position*/, CScrollBar* /*bar*/) {}
    // A menu item, accelerator, button or posted command: LOWORD(wParam) is the command id.
    // Runs it through OnCmdMsg; TRUE when some target handled it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Runs the notification table; TRUE when a handler took the notification.
    virtual BOOL OnNotify(NMHDR* header, LRESULT* result);
    // Commands, notifications, scroll bars and the message table; 0 for a message nobody handles.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Makes the window's widget; frames and controls make theirs of another kind.
    virtual QWidget* CreateWidget(QWidget* parent);
    // A modal dialog is no owned window: its modality keeps it above its parent.
    virtual bool IsModalDialog() const { return false; }
    // Where the window's children put their widgets.
    virtual QWidget* GetChildParentWidget() const { return GetWidget(); }

    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    using NotifyHandler = std::function<void(NMHDR*, LRESULT*)>;
    // A later entry for the same message replaces the earlier one, so a derived class's wins.
    void MapMessage(UINT message, MessageHandler handler);
    void MapNotify(UINT code, UINT id, NotifyHandler handler);
    // A control's notification in WM_COMMAND (EN_CHANGE of an edit...); one without a
    // handler here runs the command of the control's id, as a click does.
    void MapControl(WORD code, UINT id, std::function<void()> handler);
    // Sends a notification of this control to its parent.
    LRESULT NotifyParent(UINT code, NMHDR* header);

private:
    friend class WndEventRouter;
    void AddChild(CWnd* child) { m_children.push_back(child); }
    void RemoveChild(CWnd* child);
    // The window of the handle among the children and theirs; null when none is.
    CWnd* FindDescendant(HWND handle) const;
    // The widget is going (deleted by its parent, or by DestroyWindow).
    void WidgetDestroyed();
    // The widget has gone: PostNcDestroy.
    void WidgetGone();
    // A key event through OnKeyDown and OnChar; true when a handler took it.
    bool RouteKey(UINT virtualKey, UINT character, UINT repeatCount);
    // Where the parent's client area begins in its widget.
    QPoint ParentClientOrigin() const;

    QPointer<QWidget> m_pWidget;
    QPointer<QWidget> m_pDyingWidget;
    WndEventRouter* m_pRouter = nullptr;
    CWnd* m_pParent = nullptr;
    std::vector<CWnd*> m_children;
    UINT m_nId = 0;
    DWORD m_dwStyle = 0;
    bool m_bErasePending = true;
    bool m_bKeyToDefault = false;
    bool m_bTrackingLeave = false;
    bool m_bOneFingerPan = false;
    bool m_bPanning = false;
    CPoint m_ptPanLast;
    QRegion m_invalid;
    QRect m_paintRect;
    PaletteBlitter m_blitter;
    std::map<UINT, MessageHandler> m_messageHandlers;
    std::map<std::pair<UINT, UINT>, NotifyHandler> m_notifyHandlers;
    std::map<std::pair<WORD, UINT>, std::function<void()>> m_controlHandlers;
};

// The window itself, or the modal window open over the program, which has the input instead.
HWND GetLastActivePopup(HWND window);
// Brings the window to the front and gives it the input, as far as the desktop allows.
BOOL SetForegroundWindow(HWND window);
