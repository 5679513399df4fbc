#pragma once
// The column of controls at the left of a tool settings window: colour phase, direction, zoom
// and the tool's extras. It holds the tool's settings; the window reads them from its controls.
// Buttons and lists report to the window as the bar's owner; scroll bars are passed on here.

#include "paint/tools/ToolType.h"
#include "platform/mfc/DialogBar.h"

class CButton;
class CComboBox;
class CEdit;
class CScrollBar;

// The three templates.
inline constexpr UINT IDD_SIDEBAR_STAMPS = 220;
inline constexpr UINT IDD_SIDEBAR_FILLS = 222;
inline constexpr UINT IDD_SIDEBAR_PEN = 223;

// The controls, as the templates number them.
inline constexpr UINT IDC_PHASE = 121;
inline constexpr UINT IDC_EXPLODE = 122;
inline constexpr UINT IDC_IMPLODE = 123;
inline constexpr UINT IDC_ZOOM = 124;
inline constexpr UINT IDC_EXTRA = 136;
inline constexpr UINT IDC_EXTRA_LABEL = 137;
inline constexpr UINT IDC_PHASE_LABEL = 1004;
inline constexpr UINT IDC_ZOOM_LABEL = 1007;
inline constexpr UINT IDC_DIRECTION_GROUP = 1012;
inline constexpr UINT IDC_HELP_BUTTON = 1019;
inline constexpr UINT IDC_BROWSE = 1020;
inline constexpr UINT IDC_PATTERN = 1033;
inline constexpr UINT IDC_PATTERN_FILE = 1034;
inline constexpr UINT IDC_STRAIGHT_LINE = 1035;
inline constexpr UINT IDC_SOLID_COLOR = 1036;
inline constexpr UINT IDC_ERASER = 1037;

// The pattern id of the "Image File" entry of the tool's list; 0 for a tool without one.
int ImageFilePatternId(ToolType toolType);

// "Phase Delay=x% = ys": the delay of the phase as a share of 255 frames and in seconds.
QString FormatPhaseDelay(int phase, UINT framePeriodMs);

// Where a scroll bar at current in min..max goes for a WM_HSCROLL code: a line is 1, a page a
// tenth of the range (at least 1), the thumb goes where it was dragged; kept within the range.
int ScrollTarget(UINT code, int thumbPosition, int current, int minPos, int maxPos);

class CNovaSideBar : public CDialogBar {
public:
    CNovaSideBar();
    ~CNovaSideBar() override;

    // The bar's controls by id; null when its template has no such control of that kind.
    CScrollBar* GetScrollBar(UINT id) const;
    CButton* GetButton(UINT id) const;
    CComboBox* GetPatternList() const;
    CEdit* GetPatternFile() const;

    // Whether the check box or radio button exists and is checked.
    bool IsChecked(UINT id) const;
    // The position of the scroll bar, or fallback when the template has none.
    int GetPosition(UINT id, int fallback) const;
    // Sets the range, then the position (clamped into it).
    void SetScrollBar(UINT id, int minPos, int maxPos, int pos);
    void SetControlText(UINT id, const QString& text);
    void ShowControl(UINT id, bool show);

    // The tool's fill patterns in the list, selecting the last with the id (the first when none
    // has it); the list is made wide enough for every name.
    void FillPatternList(ToolType toolType, int patternId);
    // The id of the selected pattern; 1 without a list or a selection.
    int GetSelectedPattern() const;

    // The width the bar takes at the side of its frame, its dock margins included.
    int GetDockedWidth() const;

protected:
    // The bar is as tall as its window: a short window shows the top of the bar.
    int OnCreate(CREATESTRUCT* cs) override;
    // Scroll bars report to the bar; their reports go on to the settings window.
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;

private:
    // The list shows its longest name whole, the bar growing as much as the list must.
    void FitPatternList();
};
