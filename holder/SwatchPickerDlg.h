#pragma once
// The palette holder's one window: a small dialog whose client area the colour ribbon
// fills, vertical or horizontal. A palette tick, from the timer and whenever the exchange's
// block is written, polls the exchange and repaints the ribbon when another program changed
// the palette; the timer rests while nothing changes; dragging the ribbon writes the rotated palette
// to the exchange at once. The dialog remembers its place, orientation and topmost state,
// moves when its free margin is dragged, and in remote mode closes when it is alone.

#include "lib/palette/ColorRibbon.h"
#include "lib/palette/RotationTimerBlock.h"
#include "platform/mfc/Dialog.h"
#include "platform/win/RuntimeFileWatch.h"

#include <memory>

class CAboutDlg;

class CSwatchPickerDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 102;
    // The hidden placeholder whose rectangle the ribbon takes, and the ribbon's own id.
    static constexpr int kPlaceholderId = 1000;
    static constexpr UINT kRibbonId = 99;
    // The tick's interval, unless the timer's resolution is coarser.
    static constexpr UINT kTickMs = 35;
    // In remote mode, how often a resting dialog still counts the programs: one that ended
    // without leaving writes nothing that would tell.
    static constexpr UINT kRemoteCheckMs = 1000;

    explicit CSwatchPickerDlg(CWnd* parent = nullptr);
    ~CSwatchPickerDlg() override;

    // Stores the window's place, then destroys it.
    BOOL DestroyWindow() override;

    // The ribbon's change callback: the rotated palette goes to the exchange.
    static int OnRibbonPaletteChanged(void* dialog);
    LRESULT OnPaletteTick(WPARAM wParam, LPARAM lParam);

    CColorRibbon* GetRibbon() const { return m_pRibbon.get(); }
    bool IsVertical() const { return m_bVertical != 0; }
    UINT GetTimerInterval() const { return m_timerInterval; }
    CAboutDlg* GetAboutDialog() const { return m_pAboutDlg.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnClose() override;
    void OnDestroy() override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void OnViewVertical() { SetOrientation(true); }
    void OnViewHorz() { SetOrientation(false); }
    void SetOrientation(bool vertical);
    void OnAlwaysOnTop();
    void OnAbout();
    void OnLoadPalette();
    void OnSavePaletteAs();
    // The window at left, top, sized for the orientation, moved onto the screen.
    void PlaceWindow(LONG left, LONG top);
    // The placeholder's size for the orientation, its top-left corner kept.
    void SizePlaceholder(CWnd* placeholder);
    // A new ribbon over the placeholder, showing the application's palette.
    void MakeRibbon(CWnd* placeholder);
    // Shows the application's palette in the ribbon.
    void ShowSharedPalette();
    void KillTimer();
    void KillRemoteCheck();
    // The timer rests after some ticks in a row that found nothing new.
    void CountTick(bool changed);

    // The About box while it is open.
    std::unique_ptr<CAboutDlg> m_pAboutDlg;
    UINT m_timerId = 0;
    UINT m_remoteCheckId = 0;
    UINT m_timerPeriod = 0;
    UINT m_timerInterval = 0;
    GlobalBlock m_hTimerBlock;
    RotationTimerBlock* m_pTimerBlock = nullptr;
    int m_quietTicks = 0;
    // Ticks when any program writes the shared palette or joins or leaves it.
    std::unique_ptr<RuntimeFileWatch> m_pShareWatch;
    std::unique_ptr<CColorRibbon> m_pRibbon;
    POINT m_dragStart{};
    RECT m_dragWindowRect{};
    BYTE m_bVertical = 1;
    RECT m_initialWindowRect{};
    RECT m_initialFrameRect{};
};
