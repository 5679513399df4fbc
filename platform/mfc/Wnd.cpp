/*
 * Builds each CWnd on a QWidget and keeps parent and child objects linked. Create makes the widget
 * through CreateWidget, and geometry calls convert RECTs relative to the parent's contentsRect
 * into Qt widget geometry and back. WindowProc dispatches messages through the per-object handler
 * tables. Destruction runs in stages: DestroyWindow runs OnDestroy down the tree through
 * WidgetDestroyed and defers deleting the widget; WidgetGone, reached as the widget is destroyed,
 * runs PostNcDestroy; the destructor forgets the router and deletes any widget it still holds. One
 * file-level pointer records the mouse capture.
 */
#include "platform/mfc/Wnd.h"

#include "platform/mfc/Brush.h"
#include "platform/mfc/Cursor.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/OwnedWindow.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/WndBridge.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWindow>

#include <algorithm>
#include <cstdint>

namespace {

// The single capture holder shared by every CWnd; it is cleared when that window's widget is
// destroyed, when the object is deleted, or on ReleaseCapture.
CWnd* capture = nullptr;

// RECT right and bottom are exclusive, so {10,20,110,70} becomes QRect(10,20,100,50).
QRect ToQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

// The outermost owner of a window: windows with the same one are one family.
const QWidget* FamilyRoot(const QWidget* window) {
    while (window->parentWidget()) window = window->parentWidget();
    return window;
}

// Only ancestors count, so a window is never owned by itself.
bool IsOwnedBy(const QWidget* window, const QWidget* owner) {
    for (const QWidget* above = window->parentWidget(); above; above = above->parentWidget()) {
        if (above == owner) return true;
    }
    return false;
}

// As Qt decides it: an application-modal window blocks every other window, a window-modal one
// its own family except the windows it owns.
bool IsBlockedByModal(const QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window || IsOwnedBy(window, modal)) return false;
    return modal->windowModality() == Qt::ApplicationModal || FamilyRoot(modal) == FamilyRoot(window);
}

}  // namespace

CWnd::~CWnd() {
    if (capture == this) capture = nullptr;
    // Children may outlive this object, so they lose their back pointer; otherwise their
    // destructors would call RemoveChild on a deleted parent.
    for (CWnd* child : m_children) child->m_pParent = nullptr;
    if (m_pParent) m_pParent->RemoveChild(this);
    // A derived class's handlers are gone by now: the widget goes without OnDestroy or PostNcDestroy.
    if (m_pRouter) m_pRouter->Forget();
    // Nothing reached while the widgets go finds this window still there.
    QWidget* widget = m_pWidget.data();
    QWidget* dying = m_pDyingWidget.data();
    m_pWidget = nullptr;
    m_pDyingWidget = nullptr;
    // Deleting the live widget also deletes its Qt children. The dying one is the widget that
    // DestroyWindow scheduled and that has not been deleted yet; QPointer has already nulled
    // either one that Qt deleted.
    delete widget;
    delete dying;
}

BOOL CWnd::Create(const QString& /*className*/, const QString& windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
    // A window is created once; Create on a live window fails.
    if (m_pWidget) return FALSE;
    // The rect is stored as height, width, top and left; {10,20,110,70} gives 50, 100, 20 and 10.
    // PreCreateWindow may change any field.
    CREATESTRUCT cs{parent, id, rect.bottom - rect.top, rect.right - rect.left, rect.top, rect.left, style, windowName};
    if (!PreCreateWindow(cs)) return FALSE;
    QWidget* parentWidget = cs.hwndParent ? cs.hwndParent->GetChildParentWidget() : nullptr;
    // A parent without a widget for its children makes Create fail before any member changes.
    if (cs.hwndParent && !parentWidget) return FALSE;

    m_pParent = cs.hwndParent;
    m_nId = cs.id;
    m_dwStyle = cs.style;
    m_bErasePending = true;
    QWidget* widget = CreateWidget(parentWidget);
    m_pWidget = widget;
    if (m_pParent) m_pParent->AddChild(this);
    if ((m_dwStyle & WS_POPUP) && m_pParent && !IsModalDialog()) {
        OwnedWindow::Attach(widget, m_pParent, m_dwStyle, RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy});
    }
    // The one-pixel margin keeps the border out of the contents rect, which every
    // client-coordinate function here uses.
    if (HasBorder()) widget->setContentsMargins(1, 1, 1, 1);
    widget->setEnabled((m_dwStyle & WS_DISABLED) == 0);
    // cs is in the parent's client coordinates; the origin added is (0,0) for a top-level window.
    widget->setGeometry(QRect(cs.x, cs.y, cs.cx, cs.cy).translated(ParentClientOrigin()));
    widget->setWindowTitle(cs.lpszName);
    // OnCreate runs with the widget sized but still hidden; -1 tears it down through
    // DestroyWindow, so OnDestroy runs too.
    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // Visibility is applied last, so the window first shows with what OnCreate built.
    widget->setVisible((m_dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    QWidget* widget = GetWidget();
    if (!widget) return FALSE;
    // Owned windows go first, as the system destroys them: without their own DestroyWindow.
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
        if (QWidget* owned = child->GetWidget(); owned && owned->isWindow()) child->CWnd::DestroyWindow();
    }
    // An active owned window hands the activation back to its owner.
    QWidget* owner = widget->isWindow() && widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
    // This is read before the widget is hidden, since hiding changes which window is active.
    const bool active = widget->isActiveWindow();
    WidgetDestroyed();
    widget->hide();
    if (owner && active && owner->isVisible()) owner->activateWindow();
    // The destructor can still delete the widget if the object goes before deleteLater runs, which
    // waits for the running event to finish.
    m_pDyingWidget = widget;
    widget->deleteLater();
    return TRUE;
}

void CWnd::WidgetDestroyed() {
    // The first call clears m_pWidget, so OnDestroy runs at most once per widget.
    if (!m_pWidget) return;
    if (capture == this) capture = nullptr;
    OnDestroy();
    // Children get OnDestroy after their parent.
    for (CWnd* child : m_children) child->WidgetDestroyed();
    // The router stays known until the widget has gone, for PostNcDestroy.
    if (m_pRouter) m_pRouter->Detach();
    m_pWidget = nullptr;
}

void CWnd::WidgetGone() {
    // The widget is in its destructor: nobody deletes it again.
    m_pRouter = nullptr;
    m_pWidget = nullptr;
    m_pDyingWidget = nullptr;
    PostNcDestroy();
}

bool CWnd::RouteKey(UINT virtualKey, UINT character, UINT repeatCount) {
    // The base OnKeyDown and OnChar set the flag. A handler that does not call them leaves it
    // false and so takes the key. Either handler is enough: an overridden OnKeyDown with the base
    // OnChar gives true.
    m_bKeyToDefault = false;
    OnKeyDown(virtualKey, repeatCount, 0);
    bool taken = !m_bKeyToDefault;
    if (character != 0) {
        m_bKeyToDefault = false;
        OnChar(character, repeatCount, 0);
        taken = taken || !m_bKeyToDefault;
    }
    return taken;
}

void CWnd::RemoveChild(CWnd* child) { std::erase(m_children, child); }

CWnd* CWnd::FindDescendant(HWND handle) const {
    // Uncreated children have a null handle, so a null handle would match them; it returns null
    // instead. The search is depth-first, with each child checked before its own children.
    if (!handle) return nullptr;
    for (CWnd* child : m_children) {
        if (child->GetSafeHwnd() == handle) return child;
        if (CWnd* found = child->FindDescendant(handle)) return found;
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const {
    // Only direct children are searched, and the first one with the id wins.
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [id](const CWnd* child) { return child->m_nId == static_cast<UINT>(id); });
    return found != m_children.end() ? *found : nullptr;
}

QPoint CWnd::ParentClientOrigin() const {
    // A top-level window is placed on the screen.
    if (GetWidget() && GetWidget()->isWindow()) return {};
    const QWidget* parentWidget = m_pParent ? m_pParent->GetChildParentWidget() : nullptr;
    // A child is offset by the parent's contents margins, such as (1,1) when the parent has a
    // border.
    return parentWidget ? parentWidget->contentsRect().topLeft() : QPoint();
}

void CWnd::GetClientRect(RECT* rect) const {
    const QSize size = GetWidget() ? GetWidget()->contentsRect().size() : QSize();
    *rect = {0, 0, size.width(), size.height()};
}

void CWnd::GetWindowRect(RECT* rect) const {
    const QWidget* widget = GetWidget();
    if (!widget) {
        *rect = {};
        return;
    }
    // The size is the whole widget, so border margins are included.
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    *rect = {topLeft.x(), topLeft.y(), topLeft.x() + widget->width(), topLeft.y() + widget->height()};
}

void CWnd::ScreenToClient(POINT* point) const {
    const QWidget* widget = GetWidget();
    if (!widget) return;
    // Client coordinates start at the contents rect: with a one-pixel border, a screen point 5,5
    // from the widget's corner gives 4,4.
    const QPoint client = widget->mapFromGlobal(QPoint(point->x, point->y)) - widget->contentsRect().topLeft();
    *point = {client.x(), client.y()};
}

void CWnd::ScreenToClient(RECT* rect) const {
    // Only the top-left corner is mapped; the width and height stay.
    POINT topLeft{rect->left, rect->top};
    ScreenToClient(&topLeft);
    *rect = {topLeft.x, topLeft.y, topLeft.x + rect->right - rect->left, topLeft.y + rect->bottom - rect->top};
}

void CWnd::ClientToScreen(POINT* point) const {
    const QWidget* widget = GetWidget();
    if (!widget) return;
    const QPoint screen = widget->mapToGlobal(QPoint(point->x, point->y) + widget->contentsRect().topLeft());
    *point = {screen.x(), screen.y()};
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
    QWidget* widget = GetWidget();
    if (!widget) return;
    const QRect geometry = ToQRect(rect).translated(ParentClientOrigin());
    // A fixed-size window's equal minimum and maximum would block the new size, so both are reset
    // to it.
    if (widget->isWindow() && widget->minimumSize() == widget->maximumSize()) widget->setFixedSize(geometry.size());
    widget->setGeometry(geometry);
    if (repaint) Invalidate(TRUE);
}

// These are sentinels compared only by address; they never get a widget.
const CWnd CWnd::wndTopMost{};
const CWnd CWnd::wndNoTopMost{};

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    QWidget* widget = GetWidget();
    if (!widget) return FALSE;
    // With both flags set, the geometry is not touched. The current geometry goes back into
    // parent-client coordinates, so the kept part is unchanged: with SWP_NOSIZE, x=5, y=6 and a
    // 100x50 window, MoveWindow gets {5,6,105,56}.
    if ((flags & SWP_NOMOVE) == 0 || (flags & SWP_NOSIZE) == 0) {
        const QRect now = widget->geometry().translated(-ParentClientOrigin());
        const QPoint place = (flags & SWP_NOMOVE) != 0 ? now.topLeft() : QPoint(x, y);
        const QSize size = (flags & SWP_NOSIZE) != 0 ? now.size() : QSize(cx, cy);
        MoveWindow({place.x(), place.y(), place.x() + size.width(), place.y() + size.height()});
    }
    if (widget->isWindow() && (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost)) {
        Qt::WindowFlags windowFlags = widget->windowFlags();
        windowFlags.setFlag(Qt::WindowStaysOnTopHint, insertAfter == &wndTopMost);
        if (widget->isVisible() && widget->windowHandle()) {
            // New flags would hide a shown window (and end a modal dialog's loop): the widget
            // only records them, and the window system is told directly.
            widget->overrideWindowFlags(windowFlags);
            widget->windowHandle()->setFlags(windowFlags);
        } else {
            widget->setWindowFlags(windowFlags);
        }
    }
    return TRUE;
}

DWORD CWnd::GetExStyle() const {
    return GetWidget() && GetWidget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? WS_EX_TOPMOST : 0;
}

BOOL CWnd::ShowWindow(int command) {
    QWidget* widget = GetWidget();
    if (!widget) return FALSE;
    // The result is the earlier visibility, not success.
    const BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
    if (command == SW_SHOWMAXIMIZED && widget->isWindow()) {
        widget->showMaximized();
    } else if (command == SW_SHOWNORMAL && widget->isWindow()) {
        widget->showNormal();
    } else if (command == SW_RESTORE && widget->isWindow()) {
        // Out of the minimized state, back to maximized or normal as it was before.
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
        widget->show();
    } else {
        // Every other command, including the maximize, normal and restore ones on a child widget,
        // only shows; SW_HIDE hides.
        widget->setVisible(command != SW_HIDE);
    }
    return wasVisible;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    QWidget* widget = GetWidget();
    if (!widget) return FALSE;
    const BOOL wasDisabled = widget->isEnabled() ? FALSE : TRUE;
    widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

void CWnd::SetFocus() {
    if (QWidget* widget = GetWidget()) widget->setFocus(Qt::OtherFocusReason);
}

BOOL CWnd::IsWindowEnabled() const {
    const QWidget* widget = GetWidget();
    if (!widget || !widget->isEnabled()) return FALSE;
    // Only top-level windows are checked against modality; a child reports just its own enabled
    // state.
    return widget->isWindow() && IsBlockedByModal(widget) ? FALSE : TRUE;
}

BOOL CWnd::IsIconic() const { return GetWidget() && GetWidget()->isMinimized() ? TRUE : FALSE; }

BOOL CWnd::IsWindowVisible() const { return GetWidget() && GetWidget()->isVisible() ? TRUE : FALSE; }

void CWnd::SetWindowText(const QString& text) {
    if (GetWidget()) GetWidget()->setWindowTitle(text);
}

QString CWnd::GetWindowText() const { return GetWidget() ? GetWidget()->windowTitle() : QString(); }

void CWnd::SetDlgItemText(int id, const QString& text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    if (translated) *translated = FALSE;
    const CWnd* item = GetDlgItem(id);
    if (!item) return 0;
    const QString text = item->GetWindowText();
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    // A minus sign is read only when signed; unsigned, "-5" has no digit where one is expected and
    // yields 0. Only spaces are skipped, not tabs.
    const bool negative = isSigned && i < text.size() && text[i] == QLatin1Char('-');
    if (negative) ++i;
    const qsizetype firstDigit = i;
    std::int64_t value = 0;
    // The limits are 4294967295 unsigned, and 2147483647 or 2147483648 signed, so "-2147483648"
    // parses. The 64-bit value is at most the limit before each step, so value*10+digit cannot
    // overflow before the check.
    const std::int64_t limit = isSigned ? (negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1) : 0xFFFFFFFF;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > limit) return 0;
    }
    // Text with no digit, such as "" or " -", fails; trailing characters do not, so "12ab" gives
    // 12.
    if (i == firstDigit) return 0;
    if (translated) *translated = TRUE;
    // A negative number comes back in its modular UINT form: "-1" gives 0xFFFFFFFF.
    return static_cast<UINT>(negative ? -value : value);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    const auto* button = dynamic_cast<const CButton*>(GetDlgItem(id));
    return button ? static_cast<UINT>(button->GetCheck()) : BST_UNCHECKED;
}

void CWnd::CheckDlgButton(int id, UINT check) {
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(id))) button->SetCheck(static_cast<int>(check));
}

void CWnd::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    QWidget* widget = GetWidget();
    if (!widget) return;
    const QRect client = widget->contentsRect();
    // The rect is in client coordinates; it is shifted by the contents origin and clipped to the
    // client area, so parts over the border drop out.
    const QRect area = rect ? ToQRect(*rect).translated(client.topLeft()).intersected(client) : client;
    if (area.isEmpty()) return;
    // This only sets the flag; a later call with erase FALSE does not clear it.
    if (erase) m_bErasePending = true;
    m_invalid += area;
    widget->update(area);
}

void CWnd::UpdateWindow() {
    QWidget* widget = GetWidget();
    // repaint paints the accumulated region synchronously; a hidden window waits.
    if (widget && widget->isVisible() && !m_invalid.isEmpty()) widget->repaint(m_invalid);
}

// The earlier holder is returned, null when there was none; only the pointer changes here.
CWnd* CWnd::SetCapture() { return std::exchange(capture, this); }

CWnd* CWnd::GetCapture() { return capture; }

BOOL CWnd::ReleaseCapture() {
    capture = nullptr;
    return TRUE;
}

BOOL CWnd::TrackMouseLeave() {
    if (!GetWidget()) return FALSE;
    m_bTrackingLeave = true;
    return TRUE;
}

BOOL CWnd::SetGestureConfig(const GESTURECONFIG* configs, UINT count) {
    QWidget* widget = GetWidget();
    // A null array with entries fails; a null array with count 0 just reapplies the current
    // setting.
    if (!widget || (!configs && count > 0)) return FALSE;
    constexpr DWORD oneFinger = GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY;
    for (UINT i = 0; i < count; ++i) {
        // Entries for other gestures are skipped, and a later GID_PAN entry overrides an earlier
        // one.
        if (configs[i].dwID == GID_PAN) m_bOneFingerPan = (configs[i].dwWant & oneFinger) != 0;
    }
    // Touch events are accepted only while a one-finger pan is wanted.
    widget->setAttribute(Qt::WA_AcceptTouchEvents, m_bOneFingerPan);
    return TRUE;
}

// Synchronous: this goes straight to WindowProc, including a derived override.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

int CWnd::MessageBox(const QString& text, const QString& caption, UINT type) {
    return MessageBoxService::Current().Show(GetWidget(), text, caption, type);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageW(GetSafeHwnd(), message, wParam, lParam);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) { return TRUE; }

int CWnd::OnCreate(CREATESTRUCT* /*cs*/) { return 0; }

BOOL CWnd::OnEraseBkgnd(CDC* dc) {
    if (!GetWidget()) return FALSE;
    const QColor window = GetWidget()->palette().color(QPalette::Window);
    // The palette's window colour is converted to RGB, and its alpha is dropped.
    CBrush brush(RGB(static_cast<BYTE>(window.red()), static_cast<BYTE>(window.green()),
                     static_cast<BYTE>(window.blue())));
    RECT client;
    GetClientRect(&client);
    dc->FillRect(&client, &brush);
    return TRUE;
}

BOOL CWnd::OnSetCursor(CWnd* /*wnd*/, UINT /*hitTest*/, UINT /*message*/) {
    SetCursor(LoadStandardCursor(IDC_ARROW));
    return FALSE;
}

BOOL CWnd::OnNotify(NMHDR* header, LRESULT* result) {
    if (!header) return FALSE;
    // Handlers are keyed by code and sender id; an unmapped pair returns FALSE and leaves the
    // result untouched.
    const auto found = m_notifyHandlers.find({header->code, static_cast<UINT>(header->idFrom)});
    if (found == m_notifyHandlers.end()) return FALSE;
    found->second(header, result);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A zero lParam skips the control table. Entries are keyed by HIWORD (the notification code)
    // and LOWORD (the id). A notification without an entry runs the id's command.
    if (lParam != 0) {
        const auto found = m_controlHandlers.find({HIWORD(wParam), LOWORD(wParam)});
        if (found != m_controlHandlers.end()) {
            found->second();
            return TRUE;
        }
    }
    return OnCmdMsg(LOWORD(wParam), nullptr);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The result is OnCommand's BOOL.
    if (message == WM_COMMAND) return OnCommand(wParam, lParam);
    // A mapped scroll message goes to its handler: track bars are no scroll bars.
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && !m_messageHandlers.contains(message)) {
        // A bar of a child, as a dialog bar passes its own on, counts as well.
        auto* bar = dynamic_cast<CScrollBar*>(FindDescendant(reinterpret_cast<HWND>(lParam)));
        if (message == WM_HSCROLL) {
            OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
        } else {
            OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
        }
        return 0;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        OnNotify(reinterpret_cast<NMHDR*>(lParam), &result);
        // The handler sets this result; it stays 0 when none took the message.
        return result;
    }
    const auto found = m_messageHandlers.find(message);
    if (found != m_messageHandlers.end()) return found->second(wParam, lParam);
    // WM_CLOSE and WM_QUERYNEWPALETTE reach their virtual handlers only without a table entry;
    // WM_CLOSE still returns 0.
    if (message == WM_CLOSE) OnClose();
    if (message == WM_QUERYNEWPALETTE) return OnQueryNewPalette();
    return 0;
}

QWidget* CWnd::CreateWidget(QWidget* parent) { return new WndBridge<QWidget>(this, parent); }

void CWnd::MapMessage(UINT message, MessageHandler handler) { m_messageHandlers[message] = std::move(handler); }

void CWnd::MapNotify(UINT code, UINT id, NotifyHandler handler) { m_notifyHandlers[{code, id}] = std::move(handler); }

void CWnd::MapControl(WORD code, UINT id, std::function<void()> handler) {
    m_controlHandlers[{code, id}] = std::move(handler);
}

LRESULT CWnd::NotifyParent(UINT code, NMHDR* header) {
    if (!m_pParent || !header) return 0;
    // The sender fields come from this control and overwrite what the caller set; wParam carries
    // the id too.
    header->hwndFrom = GetSafeHwnd();
    header->idFrom = m_nId;
    header->code = code;
    return m_pParent->SendMessage(WM_NOTIFY, m_nId, reinterpret_cast<LPARAM>(header));
}

HWND GetLastActivePopup(HWND window) {
    const QWidget* modal = QApplication::activeModalWidget();
    // The handle is any active modal widget other than the window itself, whichever family it
    // belongs to; without one, the window itself.
    return modal && modal != window ? const_cast<QWidget*>(modal) : window;
}

BOOL SetForegroundWindow(HWND window) {
    // A handle that is not a widget gives null; only top-level windows are brought forward.
    auto* widget = qobject_cast<QWidget*>(window);
    if (!widget || !widget->isWindow()) return FALSE;
    widget->show();
    widget->raise();
    widget->activateWindow();
    return TRUE;
}
