#pragma once
// hue_ramp's document: the gradient picture that three channel waveforms (red, green, blue)
// make, the 256-colour palette sampled from it, the sine table of the waveforms and the
// connection to the palette exchange. The waveforms' parameters belong to the channel
// dialogs; the document reads them through its frame (a WaveformChannelSource), and its
// parameter file holds them with the palette.

#include "gradient/SineTable.h"
#include "gradient/WaveformChannel.h"
#include "lib/image/Dib24Bit.h"
#include "lib/palette/PaletteShare.h"
#include "platform/mfc/Document.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

inline constexpr int kGradientRows = 128;

class CHue_rampDoc : public CDocument {
public:
    // The gradient picture (twice the screen's width with several monitors, 640 pixels
    // without a screen) and the grey palette; no exchange yet.
    CHue_rampDoc();
    ~CHue_rampDoc() override;

    // Joins the palette exchange the first time; the waveforms and the palette stay.
    BOOL OnNewDocument() override;
    // Joins the palette exchange unless joined already; false when it cannot be joined (the
    // program then keeps its palettes to itself).
    bool JoinPaletteExchange();
    // Reads a parameter file into the document without taking its name; false, with the
    // reason, when the file was refused (the document is then as it was).
    bool ReadParameters(const std::filesystem::path& path, QString* reason);
    // The parameter file. A file is read and checked whole before the channels and the
    // palette change; a refused one leaves them as they were. Throws CFileException while the
    // main frame has not all three channels.
    void Serialize(CArchive& ar) override;
    // Save As asks for a name in the work folder and makes the chosen one's folder the new
    // work folder; a failed save is told to the user.
    BOOL DoSave(const std::filesystem::path* path, BOOL replace = TRUE) override;
    // Writes the parameter file silently (the default file at closing); FALSE when it failed.
    BOOL SaveParameters(const std::filesystem::path& path);

    // Fills the picture's first row from the channels' integer waveforms and copies it to
    // every other row; nothing while a channel is missing.
    void RenderGradient(CDib24Bit* image);
    // The colour at a position between pixels from the fractional waveforms, flagged
    // PC_RESERVED; black while a channel is missing.
    void ColorAt(double x, PALETTEENTRY* out);
    // A channel's waveform with the document's sine table: the integer form at a pixel of the
    // gradient, the fractional one at a position between pixels; the value's low 8 bits.
    int WaveValue(LONG type, std::int64_t x, int P, LONG phase, LONG gain);
    int WaveValueAt(LONG type, double x, int P, LONG phase, LONG gain);

    std::unique_ptr<CDib24Bit> m_pGradient;
    LOGPALETTE m_logPalette;
    std::unique_ptr<CPaletteShare> m_pPaletteShare;

private:
    // The three channels of the frame that shows the document (of the main window while no
    // view shows it); nothing while one is missing.
    std::optional<std::array<WaveformChannel*, kChannelCount>> Channels() const;
    // Made when a waveform first needs it.
    const SineTable& Sine();

    std::optional<SineTable> m_sineTable;
};
