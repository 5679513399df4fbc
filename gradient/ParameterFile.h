#pragma once
// The parameter file ".hrpparms": 1096 bytes, little-endian. A magic number and a version,
// the three channels' waveforms (type, period, phase, gain and a reserved 0, each a 32-bit
// integer), then the document palette: its version and entry count as 16-bit numbers and
// always 256 entries of red, green, blue and flags.

#include "gradient/WaveformChannel.h"

#include <array>

class CArchive;

inline constexpr DWORD kParameterFileMagic = 0xAAFF1234;
inline constexpr DWORD kParameterFileVersion = 3;
inline constexpr int kParameterFileBytes = 1096;
// The longest period a file may hold, in 1/96 inch: 1000 inches.
inline constexpr LONG kMaxFilePeriod = 96000;

struct HueRampParameters {
    std::array<WaveformParameters, kChannelCount> channels{};
    LOGPALETTE palette{};
};

// Reads a whole file and checks it: a wrong magic number or version, a period outside 1 to
// kMaxFilePeriod or an entry count outside 1 to 256 throws CFileException, a short file
// CArchiveException, each saying what is wrong. Types, phases and gains are taken as they are.
HueRampParameters ReadHueRampParameters(CArchive& archive);
void WriteHueRampParameters(CArchive& archive, const HueRampParameters& parameters);
