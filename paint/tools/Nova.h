#pragma once
// A tool's settings window: a small frame with the tool's side bar at its left and, beside it,
// the stamp area that shows the tool's current stamp through the document palette. The window
// builds the stamp from the bar's values at the area's size, owns it and hands it out, and keeps
// the tool's placement and values in the settings store from one run to the next. Closing it
// only hides it; the tool keeps drawing with its stamp.

#include "paint/tools/NovaSideBar.h"
#include "paint/tools/ToolType.h"
#include "paint/tools/ToolWindowHost.h"
#include "platform/mfc/FrameWnd.h"

#include <memory>

class CDib;
class CDib8Bit;
class CNovaDib;
class CTriangleFillDib;
struct ZoomLimits;

// The window's close command, which only hides it as its close box does.
inline constexpr UINT ID_TOOL_WINDOW_CLOSE = 152;

class CNova : public CFrameWnd {
public:
    CNova(ToolType toolType, ToolWindowHost& host);
    // Saves the placement and values when the window still exists.
    ~CNova() override;

    // The window's title and its rectangle before any saved placement: left and top as they
    // stand, width and height scaled by the screen's dots per inch (96 when it reports none).
    static QString Title(ToolType toolType);
    static RECT DefaultRect(ToolType toolType, int dotsPerInch);

    // Creates the window at its default rectangle (or its saved placement), owned by the owner,
    // hidden unless asked to show it; its first stamp is built at once.
    BOOL CreateToolWindow(CWnd* owner, BOOL visible);
    BOOL Create(const QString& className, const QString& windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id) override;

    ToolType GetToolType() const { return m_toolType; }
    // The stamp for drawing; null before the first build, for a failed build and for a tool
    // whose stamp is not built here.
    CNovaDib* GetStamp() const;
    // Side of the last stamp built; 0 before the first.
    int GetStampSize() const { return m_nStampSize; }
    CNovaSideBar& GetSideBar() { return m_wndSideBar; }

    // A new stamp for the bar's values and the stamp area, owned by the caller; null when only
    // a resize is asked for and the size is the same, and for a tool whose stamp is not built here.
    // The fills' patterns take the picture's size (the screen's without a document), and their
    // work image and the Triangle's preview are made anew with them.
    std::unique_ptr<CNovaDib> CreateStamp(BOOL onlyIfResized);
    // Triangle and Bucket: builds the pattern anew for the picture's size and shows it.
    void RefreshPattern();
    // Triangle and Bucket: the fills' work image, made blank of the pattern's size when missing;
    // null without a pattern.
    CDib* GetPatternScratch();
    // Triangle: the sample triangle shown in the window, made blank when missing; null otherwise.
    CDib* GetPatternPreview();
    // Whether the fill's pattern is its image file and the file could not be used: the fill then
    // refuses. ReportPatternFailure tells the user why.
    bool PatternFailed() const;
    void ReportPatternFailure() const;
    // Reads the tool's values from the settings store into the bar; nothing without an active document.
    void LoadSettings();
    bool IsSettingsLoaded() const { return m_bSettingsLoaded; }
    // The part of a client rectangle right of the side bar.
    void GetStampArea(RECT* rect) const;

    // The Pen's brush for the view's strokes, made again when the radius or the eraser changes;
    // null for a radius of 1, and in any window but the Pen's or before its settings are loaded.
    CNovaDib* GetPenBrush();
    // The brush with a blank work image of its size, both owned by the window; both null without a brush.
    void GetPenBrushDibs(CNovaDib** brush, CDib8Bit** work);

    void RecalcLayout(BOOL notify = TRUE) override;

    // The minimum size of the window, set by its first layout; 0 until then.
    int GetMinTrackWidth() const { return m_nMinTrackWidth; }
    int GetMinTrackHeight() const { return m_nMinTrackHeight; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    // Hides the window; it and its stamp stay.
    void OnClose() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The side bar's scroll bars, passed on by the bar.
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;
    // The stamp area is painted by the window itself.
    bool PaintsClientArea() const override { return true; }

private:
    // The settings as read from the store, before they reach the bar.
    struct Values {
        int phase = 1;
        int exploding = 1;
        int zoom = 1;
        int fade = 0;
        int brushRadius = 1;
        int pattern = 1;
    };

    int PaletteEntries() const;
    std::unique_ptr<CNovaDib> NewStamp() const;
    // One of the tool's values in the program's settings; false leaves *value as it was.
    bool ReadSetting(const wchar_t* suffix, int* value) const;
    void WriteSetting(const wchar_t* suffix, int value) const;
    void PlaceFromSettings();
    Values ReadValues();
    void SetControls(const Values& values, int paletteEntries);
    // "Speed Factor = z" for the Pen, "Zoom Factor = z" for the others.
    QString ZoomLabel(int zoom) const;
    void SaveSettings();

    // A new size: loads the settings when they are not yet, and builds a stamp of the new size.
    void SizeChanged();
    // Builds the stamp anew for the bar's values and shows it.
    void Rebuild();
    // The bar's controls: enabled or disabled as their update handlers say.
    void UpdateSideBar();

    void OnPhaseChange();
    void OnZoomChange();
    void OnExtraChange();
    void OnDirection(bool exploding);
    void OnPenOption(UINT id);
    void OnHelpButton();
    void OnPatternChange();
    void OnBrowse();
    // Rebuilds after the user chose a pattern or a file, telling of a file that cannot be used.
    void RebuildPattern();
    // The Triangle's sample triangle, of a side fitting the stamp area, painted into the preview.
    void DrawPatternPreview(CTriangleFillDib& pattern, int size, CSize document);
    // The picture's size, which the fill patterns take; the screen's without a document.
    CSize DocumentSize() const;
    // The zoom factors the tool's stamp takes; for the fills those of the pattern.
    ZoomLimits ZoomRangeOf(int patternId) const;

    const ToolType m_toolType;
    ToolWindowHost& m_host;
    CNovaSideBar m_wndSideBar;
    std::unique_ptr<CNovaDib> m_pStamp;
    std::unique_ptr<CDib> m_pPatternScratch;
    std::unique_ptr<CDib> m_pPatternPreview;
    std::unique_ptr<CNovaDib> m_pPenBrush;
    std::unique_ptr<CDib> m_pPenBrushWork;
    int m_nPenBrushRadius = 0;
    int m_bPenBrushEraser = 0;
    int m_nStampSize = 0;
    bool m_bSettingsLoaded = false;
    int m_nMinTrackWidth = 0;
    int m_nMinTrackHeight = 0;
    QString m_strFillPatternPath;
};
