#pragma once
// The modeless dialog of one colour channel (red, green or blue): the waveform type in a
// drop-down list, period, phase and gain on three scroll bars, each value shown in the
// caption of its group box. It holds its channel's waveform for the document. Every change
// marks the main frame's document modified and updates its views; closing only hides the
// dialog, and its position is kept in the settings.

#include "gradient/WaveformChannel.h"
#include "platform/mfc/Dialog.h"

class CScrollBar;

class CWaveFormParmDlg : public CDialog, public WaveformChannel {
public:
    static constexpr UINT kTemplateId = 130;
    static constexpr int kPeriodBar = 1006;
    static constexpr int kPhaseBar = 1007;
    static constexpr int kGainBar = 1010;
    static constexpr int kPeriodGroup = 1012;
    static constexpr int kPhaseGroup = 1013;
    static constexpr int kGainGroup = 1014;
    static constexpr int kTypeList = 1028;
    static constexpr int kMinPeriod = 40;
    static constexpr int kMaxPeriod = 960;
    static constexpr int kMaxPhase = 359;
    static constexpr int kMaxGain = 100;

    // The channel's defaults: a triangle of ten inches, phase 0, gain 100 per cent; the
    // screen's dots per inch now.
    CWaveFormParmDlg(CWnd* owner, int channel);
    // Made with Create(kTemplateId, owner); visible at once, as its template is.

    // Where the dialog starts: its stored position, else stacked with the other channels
    // along the right edge of the work area; brought onto the desktop with its frame.
    void LoadDialogPosition(RECT* out) const;
    // Stores the window's position (the main frame does so at closing).
    void SaveDialogPosition() const;

    WaveformParameters GetWaveform() const override;
    // Takes the values as they are; a type or value the controls cannot show leaves them.
    void SetWaveform(const WaveformParameters& waveform) override;
    int PeriodPixels() const override;

    // "Period = 10.00 inches": the period in inches rounded to hundredths.
    static QString PeriodText(int period);

    const int m_nChannel;
    int m_nType = kTriangle;
    int m_nPhase = 0;
    int m_nGain = 100;
    int m_nPeriod = 960;
    const int m_nDpi;

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;
    // The close box hides the dialog; the View menu shows it again.
    void OnClose() override;

private:
    void OnTypeSelChange();
    // Puts a value on its bar and in its group box's caption.
    void ShowValue(int barId, int value);
    // The main frame's document is modified and its views follow.
    static void UpdateDocument();
};
