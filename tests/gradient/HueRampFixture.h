#pragma once
// The document's surroundings without windows: three channels held by a stand-in for the
// main frame, which the application names as its main window, and files made by the test.

#include "gradient/ParameterFile.h"
#include "gradient/WaveformChannel.h"
#include "gradient/Waveforms.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

#include "tests/support/FixtureFiles.h"

#include <array>

class FakeChannel : public WaveformChannel {
public:
    WaveformParameters GetWaveform() const override { return wave; }
    void SetWaveform(const WaveformParameters& waveform) override { wave = waveform; }
    int PeriodPixels() const override { return ::PeriodPixels(wave.period, dpi); }

    WaveformParameters wave;
    int dpi = 96;
};

class FakeFrame : public CWnd, public WaveformChannelSource {
public:
    WaveformChannel* GetWaveformChannel(int channel) const override {
        if (channel < 0 || channel >= kChannelCount || channel == missing) return nullptr;
        return const_cast<FakeChannel*>(&channels[static_cast<std::size_t>(channel)]);
    }

    std::array<FakeChannel, kChannelCount> channels;
    int missing = -1;
};

class FakeApp : public CWinApp {
public:
    FakeApp() : CWinApp(QStringLiteral("Hue Ramp")) { m_pMainWnd = &frame; }
    ~FakeApp() override { m_pMainWnd = nullptr; }

    FakeFrame frame;
};

// The bytes of a parameter file: the channels' five numbers each, the palette's header and
// its 256 entries.
inline Bytes ParameterFileBytes(const std::array<WaveformParameters, kChannelCount>& channels, const LOGPALETTE& palette,
                                DWORD magic = kParameterFileMagic, DWORD version = kParameterFileVersion,
                                DWORD reserved = 0) {
    Bytes bytes;
    AppendLittleEndian(bytes, magic);
    AppendLittleEndian(bytes, version);
    for (const WaveformParameters& channel : channels) {
        for (LONG value : {channel.type, channel.period, channel.phase, channel.gain}) {
            AppendLittleEndian(bytes, static_cast<DWORD>(value));
        }
        AppendLittleEndian(bytes, reserved);
    }
    AppendLittleEndian(bytes, palette.palVersion);
    AppendLittleEndian(bytes, palette.palNumEntries);
    for (const PALETTEENTRY& entry : palette.palPalEntry) {
        for (BYTE value : {entry.peRed, entry.peGreen, entry.peBlue, entry.peFlags}) bytes.push_back(value);
    }
    return bytes;
}
