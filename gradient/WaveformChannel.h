#pragma once
// What the document needs of a colour channel: its waveform's parameters, which the channel
// dialogs hold, and the period in screen pixels. The document finds the three channels
// through the main frame, the WaveformChannelSource; tests give it channels without windows.

#include "platform/win/WinTypes.h"

enum WaveformType : LONG { kSinusoid = 0, kTriangle = 1, kLeftSawTooth = 2, kRightSawTooth = 3 };

enum WaveformChannelIndex : int { kRedChannel = 0, kGreenChannel = 1, kBlueChannel = 2, kChannelCount = 3 };

// One channel's waveform as the parameter file holds it. Any type but the four above is a
// triangle; the period is in 1/96 inch, the phase in degrees and the gain in per cent.
struct WaveformParameters {
    LONG type = kTriangle;
    LONG period = 960;
    LONG phase = 0;
    LONG gain = 100;

    bool operator==(const WaveformParameters&) const = default;
};

class WaveformChannel {
public:
    virtual ~WaveformChannel() = default;

    virtual WaveformParameters GetWaveform() const = 0;
    // The values of a parameter file just read, taken as they are.
    virtual void SetWaveform(const WaveformParameters& waveform) = 0;
    // The period in pixels of the screen the channel was made on.
    virtual int PeriodPixels() const = 0;
};

class WaveformChannelSource {
public:
    virtual ~WaveformChannelSource() = default;

    // The channel of kRedChannel, kGreenChannel or kBlueChannel; null while it is missing.
    virtual WaveformChannel* GetWaveformChannel(int channel) const = 0;
};
