#pragma once
// hue_ramp's main window: the toolbar chosen by the screen's dots per inch, the status bar
// whose second pane shows the colour under the mouse, the ribbon bar with the colour ribbon
// of the current palette beside the toolbar, and the three channel dialogs, which hold the
// waveforms that the document reads through it. It owns the three switches that steer the
// palette (locked to the window, mirrored, exported), keeps its placement and switches in
// the settings and saves the default parameter file when it closes.

#include "gradient/WaveFormParmDlg.h"
#include "gradient/WaveformChannel.h"
#include "lib/palette/RibbonBar.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/StatusBar.h"
#include "platform/mfc/ToolBar.h"

#include <filesystem>
#include <memory>

class CHue_rampDoc;
class CHue_rampView;

inline constexpr UINT ID_LOCK_PALETTE_TO_WINDOW = 32771;
inline constexpr UINT ID_SYMMETRIC_PALETTE = 32772;
inline constexpr UINT ID_LAUNCH_PALETTE_HOLDER = 32773;
inline constexpr UINT ID_EXPORT_PALETTE = 32774;
inline constexpr UINT ID_RED_PARMS = 32775;
inline constexpr UINT ID_GREEN_PARMS = 32776;
inline constexpr UINT ID_BLUE_PARMS = 32777;
inline constexpr UINT ID_HELP_TOPICS = 32778;
// The status bar's colour readout; prompts show over the panes, so it is the first pane.
inline constexpr UINT ID_INDICATOR_COLOR = 102;
inline constexpr int kColorPane = 0;
inline constexpr DWORD kHueRampHelpContext = 1004;

// The toolbar (and picture strip) for the screen's dots per inch.
UINT GradientToolbarForDpi(int dotsPerInch);
// The default frame: a band of the height along the bottom of the work area, centred.
void PlaceFrameBottomCentre(int width, int height, RECT* out);
// Where the parameters are kept between runs: "def.hrpparms" in the user's own data folder
// ("Quillon"); empty when the desktop names no such folder.
std::filesystem::path DefaultParameterFile();
// Opens the manual at the main window's topic, when the installation names one.
void ShowHueRampHelp();

class CMainFrame : public CFrameWnd, public WaveformChannelSource {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Writes the placement and the three switches, then destroys the window.
    BOOL DestroyWindow() override;

    WaveformChannel* GetWaveformChannel(int channel) const override { return GetChannelDialog(channel); }
    CWaveFormParmDlg* GetChannelDialog(int channel) const;
    CHue_rampDoc* GetGradientDocument() const;
    CHue_rampView* GetGradientView() const;

    // The ribbon shows the palette (repainted when the event loop comes to it).
    void SetRibbonPalette(const LOGPALETTE* palette);
    // Writes the palette to the exchange when the document has joined it and export is on.
    void ExportPalette(const LOGPALETTE* palette);
    // The ribbon's change callback: the ribbon's palette (rotated by the user) becomes the
    // document's and is exported; the lock ends, so that the next update keeps it.
    static int OnRibbonPaletteChanged(void* user);

    CRibbonBar m_wndRibbonBar;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    // Made with the window; the channels 0 (red), 1 (green) and 2 (blue).
    std::unique_ptr<CWaveFormParmDlg> m_pRedDlg;
    std::unique_ptr<CWaveFormParmDlg> m_pGreenDlg;
    std::unique_ptr<CWaveFormParmDlg> m_pBlueDlg;
    // Every update and resize samples the palette across the whole window width.
    BYTE m_bLockPaletteToClientArea = 1;
    // Sampled palettes run out and back.
    BYTE m_bMirroredPalette = 0;
    // Every new palette goes to the exchange.
    BYTE m_bExportPalette = 1;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    // Keeps the channel dialogs' places and the parameters (the default file), then closes:
    // an untitled document whose parameters were kept asks nothing.
    void OnClose() override;

private:
    void PlaceWindow();
    void ReadSwitches();
    void OnLockPaletteToWindow();
    void OnUpdateLockPaletteToWindow(CCmdUI* ui);
    void OnSymmetricPalette();
    void OnUpdateSymmetricPalette(CCmdUI* ui);
    void OnLaunchPaletteHolder();
    void OnExportPalette();
    void OnUpdateExportPalette(CCmdUI* ui);
    // Each switch's button is enabled and pressed while the switch is on.
    static void UpdateSwitch(CCmdUI* ui, BYTE on);
    void OnRedParms();
    void OnGreenParms();
    void OnBlueParms();
    void OnUpdateRedParms(CCmdUI* ui);
    void OnUpdateGreenParms(CCmdUI* ui);
    void OnUpdateBlueParms(CCmdUI* ui);
    void ToggleChannelDialog(int channel);
    // Enabled; checked while the channel's dialog shows.
    void UpdateChannelDialog(CCmdUI* ui, int channel) const;
    void OnEditCopy();
    void OnHelpTopics();
    void OnRibbonSpinDelta(NMHDR* header, LRESULT* result);
};
