/*
 * Holds hue_ramp's gradient: a 24-bit image one or two screens wide, the logical palette and, once
 * joined, the palette exchange link. The waveform parameters live in the channels the frame
 * exposes. Channels finds them, and Serialize, RenderGradient and ColorAt all go through it; when
 * the channels are absent they fail or do nothing. Wave values come from the shared routines,
 * using a sine table made on first use. DoSave asks for a name with its own dialog.
 */
#include "gradient/Hue_rampDoc.h"

#include "gradient/HueRampSettings.h"
#include "gradient/ParameterFile.h"
#include "gradient/Waveforms.h"
#include "lib/image/PackedDib.h"
#include "lib/image/PaletteHelpers.h"
#include "lib/system/WorkFolder.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

namespace {

// This width is used when the screen width is not positive.
constexpr int kWidthWithoutScreen = 640;

// Twice the screen's width when the desktop spans several monitors, so that the gradient
// covers a window stretched over two of them.
int GradientWidth() {
    const ScreenMetrics& metrics = ScreenMetrics::Current();
    const int screen = metrics.ScreenSize().cx;
    if (screen <= 0) return kWidthWithoutScreen;
    const RECT desktop = metrics.VirtualScreen();
    // A 1920-wide screen on a 3840-wide virtual desktop gives 3840, and a single 1920-wide monitor
    // gives 1920.
    return screen < desktop.right - desktop.left ? 2 * screen : screen;
}

}  // namespace

CHue_rampDoc::CHue_rampDoc() : m_pGradient(std::make_unique<CDib24Bit>()), m_logPalette(GreyRampPalette()) {
    m_pGradient->CreateDib(GradientWidth(), kGradientRows, kDefaultPelsPerMeter, kDefaultPelsPerMeter, nullptr);
}

CHue_rampDoc::~CHue_rampDoc() = default;

BOOL CHue_rampDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    // A failed join is ignored, and the new document works without the exchange.
    JoinPaletteExchange();
    return TRUE;
}

bool CHue_rampDoc::JoinPaletteExchange() {
    // A second call keeps the existing connection.
    if (m_pPaletteShare) return true;
    auto share = std::make_unique<CPaletteShare>();
    // Without the exchange the program still designs palettes; it only keeps them to itself.
    if (share->Connect(kPaletteShareChannel, 0) != 0) return false;
    m_pPaletteShare = std::move(share);
    return true;
}

bool CHue_rampDoc::ReadParameters(const std::filesystem::path& path, QString* reason) {
    return ReadArchive(path, reason);
}

// The result is all or nothing: one missing channel makes the whole result empty.
std::optional<std::array<WaveformChannel*, kChannelCount>> CHue_rampDoc::Channels() const {
    // The frame of the first file opened at start-up is not the main window yet while it
    // reads the file: the document finds it through its view.
    const CWnd* frame = GetViews().empty() ? nullptr : GetViews().front()->GetParentFrame();
    const auto* source = dynamic_cast<const WaveformChannelSource*>(frame ? frame : AfxGetMainWnd());
    if (!source) return std::nullopt;
    std::array<WaveformChannel*, kChannelCount> channels{};
    for (int i = 0; i < kChannelCount; ++i) {
        channels[i] = source->GetWaveformChannel(i);
        if (!channels[i]) return std::nullopt;
    }
    return channels;
}

// The table is built on first use and kept for the document's lifetime.
const SineTable& CHue_rampDoc::Sine() {
    if (!m_sineTable) m_sineTable.emplace();
    return *m_sineTable;
}

void CHue_rampDoc::Serialize(CArchive& ar) {
    const auto channels = Channels();
    // Both reading and writing need the channels, and without them the archive fails with this
    // exception.
    if (!channels) throw CFileException("The waveform parameters are not there to be read or written.");
    if (ar.IsStoring()) {
        HueRampParameters parameters;
        for (int i = 0; i < kChannelCount; ++i) parameters.channels[i] = (*channels)[i]->GetWaveform();
        parameters.palette = m_logPalette;
        WriteHueRampParameters(ar, parameters);
        return;
    }
    const HueRampParameters parameters = ReadHueRampParameters(ar);
    // The channels are set from the file before the palette is replaced.
    for (int i = 0; i < kChannelCount; ++i) (*channels)[i]->SetWaveform(parameters.channels[i]);
    m_logPalette = parameters.palette;
}

BOOL CHue_rampDoc::SaveParameters(const std::filesystem::path& path) { return WriteArchive(path, nullptr); }

// Given a path, the base save runs. Otherwise this dialog asks for one. The work folder is
// remembered only after a successful save, and the name is adopted only when replace is set.
BOOL CHue_rampDoc::DoSave(const std::filesystem::path* path, BOOL replace) {
    if (path) return CDocument::DoSave(path, replace);
    CFileDialog dialog(FALSE, QStringLiteral("hrpparms"), {}, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       QStringLiteral("hrpparms (*.hrpparms)|*.hrpparms||"), AfxGetMainWnd());
    dialog.m_ofn.nFilterIndex = 1;
    dialog.m_ofn.lpstrTitle = QStringLiteral("Save Hue Ramp Parameters As");
    dialog.m_ofn.initialDir = InitialDialogFolder(kHueRampSettingsKey);
    if (dialog.DoModal() != IDOK) return FALSE;
    const std::filesystem::path chosen = dialog.GetPathName();
    if (!OnSaveDocument(chosen)) return FALSE;
    RememberWorkFolder(kHueRampSettingsKey, chosen);
    if (replace) SetPathName(chosen);
    return TRUE;
}

void CHue_rampDoc::RenderGradient(CDib24Bit* image) {
    const auto channels = Channels();
    // Missing channels, or a null or empty image, leave the image unchanged.
    if (!channels || !image || image->IsEmpty()) return;
    const CSize size = image->GetSize();
    std::array<WaveformParameters, kChannelCount> waves;
    std::array<int, kChannelCount> periods{};
    for (int i = 0; i < kChannelCount; ++i) {
        waves[i] = (*channels)[i]->GetWaveform();
        periods[i] = (*channels)[i]->PeriodPixels();
    }
    // Pixels are blue, green, red: the channels in reverse order.
    BYTE* row = image->GetPixelAddress(0, 0);
    for (int x = 0; x < size.cx; ++x) {
        for (int i = 0; i < kChannelCount; ++i) {
            const WaveformParameters& wave = waves[i];
            // Channel 0 is written to byte 2 (red) and channel 2 to byte 0 (blue).
            row[3 * x + 2 - i] = static_cast<BYTE>(WaveValue(wave.type, x, periods[i], wave.phase, wave.gain));
        }
    }
    // Only row 0 is computed and every other row is a copy of it, so the gradient varies only
    // across the image.
    for (int y = 1; y < size.cy; ++y) image->Blt(0, y, size.cx, 1, image, 0, 0);
}

void CHue_rampDoc::ColorAt(double x, PALETTEENTRY* out) {
    *out = {0, 0, 0, PC_RESERVED};
    const auto channels = Channels();
    if (!channels) return;
    BYTE* values[kChannelCount] = {&out->peRed, &out->peGreen, &out->peBlue};
    for (int i = 0; i < kChannelCount; ++i) {
        // Here x is a double, so a colour can be taken between pixel positions.
        const WaveformParameters wave = (*channels)[i]->GetWaveform();
        *values[i] = static_cast<BYTE>(WaveValueAt(wave.type, x, (*channels)[i]->PeriodPixels(), wave.phase, wave.gain));
    }
}

// Both wrappers pass the document's sine table to the shared wave routines.
int CHue_rampDoc::WaveValue(LONG type, std::int64_t x, int P, LONG phase, LONG gain) {
    return ::WaveValue(type, x, P, phase, gain, Sine());
}

int CHue_rampDoc::WaveValueAt(LONG type, double x, int P, LONG phase, LONG gain) {
    return ::WaveValueAt(type, x, P, phase, gain, Sine());
}
