#pragma once
// Lumimap's mapping filter: a modeless dialog that merges a run of palette indices into one.
// While it is open the view draws the picture through a preview palette in which the run
// takes the output index's colour, so the effect shows, animated, before any pixel changes;
// Apply then rewrites the pixels as one undo step. Values and position are stored whenever
// its window goes.

#include "mapper/IndexMapping.h"
#include "platform/mfc/Dialog.h"

class CScrollBar;

class CMappingFilterDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 145;
    static constexpr int kMinimumBar = 1013;
    static constexpr int kMaximumBar = 1014;
    static constexpr int kOutputBar = 1015;
    static constexpr int kMinimumGroup = 1032;
    static constexpr int kMaximumGroup = 1033;
    static constexpr int kOutputGroup = 1034;
    static constexpr int kApplyButton = 1035;
    static constexpr int kCloseButton = 1036;
    static constexpr DWORD kHelpContext = 1001;

    // Starts at 0, 0, 0 for a picture's first filter, later with the values the previous
    // one stored (clamped into what the bars can hold).
    explicit CMappingFilterDlg(CWnd* parent = nullptr);
    // The filter is no longer open.
    ~CMappingFilterDlg() override;

    IndexMapping GetMapping() const { return {m_nInputIndexMin, m_nInputIndexMax, m_nOutputIndex}; }

    // The mapping of the last Apply; -1 until the first.
    int m_nAppliedMin = -1;
    int m_nAppliedMax = -1;
    int m_nAppliedOutput = -1;
    int m_nInputIndexMin = 0;
    int m_nInputIndexMax = 0;
    int m_nOutputIndex = 0;

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;
    // Esc closes as the Close button does.
    void OnCancel() override;
    // WM_CLOSE (Close, Esc, the close box, a picture being opened) destroys the window.
    void OnClose() override;
    // Every way the window goes stores its values and position, its owner's closing too.
    void OnDestroy() override;
    // The view draws without preview again; the object deletes itself.
    void PostNcDestroy() override;

private:
    void OnApply();
    void OnCloseButton();
    void OnHelp();
    // Apply is off when the values are those applied last, or map an index onto itself only.
    void UpdateApplyButton();
    // Puts the value on its bar and in its group box's text.
    void ShowValue(int barId, int value);
    // The stored position when the window lies wholly on the desktop there, else centred in the work area.
    void PlaceWindow();
    void StoreSettings() const;
};

// The one open filter; null when none is.
extern CMappingFilterDlg* g_pMappingFilterDlg;
// Whether a new filter starts from the stored values: off at start and whenever a picture is
// opened, on once a filter has been made.
extern bool RestoreMappingFilterSettings;
