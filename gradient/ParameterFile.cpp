/*
 * Reads and writes the Hue Ramp parameter file through a CArchive, with both functions walking the
 * same fields in the same order, so a change to one must be mirrored in the other. Reading checks
 * the magic number and then the version before anything else, reads the three channels and the
 * palette, and only then range-checks the periods and the entry count. Every refusal is a
 * CFileException carrying a message built by Refuse. Writing puts out the constants and the values
 * as they are, without checks.
 */
#include "gradient/ParameterFile.h"

#include "platform/mfc/Archive.h"

#include <QString>

namespace {

// Indexed in the same order as parameters.channels, so the message names the channel whose period
// failed.
const char* const kChannelNames[kChannelCount] = {"red", "green", "blue"};

// Marked noreturn so that each check can stand as a one-line guard with nothing after it.
[[noreturn]] void Refuse(const QString& reason) { throw CFileException(reason.toStdString()); }

}  // namespace

HueRampParameters ReadHueRampParameters(CArchive& archive) {
    DWORD magic = 0;
    DWORD version = 0;
    archive >> magic;
    // The magic number is tested before the version is read, so a file of another kind gets this
    // plainer message instead of a version complaint.
    if (magic != kParameterFileMagic) Refuse(QStringLiteral("It is not a Hue Ramp parameter file."));
    archive >> version;
    if (version != kParameterFileVersion) {
        Refuse(QStringLiteral("It is a parameter file of version %1; Hue Ramp reads version %2.")
                   .arg(version)
                   .arg(kParameterFileVersion));
    }
    HueRampParameters parameters;
    for (WaveformParameters& channel : parameters.channels) {
        DWORD reserved = 0;
        // The reserved word is read to keep the fields aligned and then dropped; its value is
        // never checked.
        archive >> channel.type >> channel.period >> channel.phase >> channel.gain >> reserved;
    }
    LOGPALETTE& palette = parameters.palette;
    archive >> palette.palVersion >> palette.palNumEntries;
    // Every element of the entry array is read whatever palNumEntries says, so the file length
    // stays fixed.
    for (PALETTEENTRY& entry : palette.palPalEntry) {
        archive >> entry.peRed >> entry.peGreen >> entry.peBlue >> entry.peFlags;
    }

    // Checked only once the whole file is read, so that a short file says so first.
    for (int i = 0; i < kChannelCount; ++i) {
        const LONG period = parameters.channels[i].period;
        // 96000 (1000 inches) passes and 96001 is refused; the message shows kMaxFilePeriod / 96,
        // which is 1000.
        if (period < 1 || period > kMaxFilePeriod) {
            Refuse(QStringLiteral("The %1 waveform's period, %2/96 inch, lies outside 1/96 inch to %3 inches.")
                       .arg(QLatin1String(kChannelNames[i]))
                       .arg(period)
                       .arg(kMaxFilePeriod / 96));
        }
    }
    // palNumEntries is an unsigned 16-bit count, so the lower test catches only 0.
    if (palette.palNumEntries < 1 || palette.palNumEntries > kMaxPaletteEntries) {
        Refuse(QStringLiteral("Its palette has %1 entries; a palette has 1 to %2.")
                   .arg(palette.palNumEntries)
                   .arg(kMaxPaletteEntries));
    }
    return parameters;
}

void WriteHueRampParameters(CArchive& archive, const HueRampParameters& parameters) {
    // Nothing is checked here, so values this writes can later be refused by the reader.
    archive << kParameterFileMagic << kParameterFileVersion;
    for (const WaveformParameters& channel : parameters.channels) {
        // Written as a typed DWORD so that the reserved field takes four bytes, as the reader
        // expects.
        archive << channel.type << channel.period << channel.phase << channel.gain << DWORD{0};
    }
    const LOGPALETTE& palette = parameters.palette;
    archive << palette.palVersion << palette.palNumEntries;
    for (const PALETTEENTRY& entry : palette.palPalEntry) {
        archive << entry.peRed << entry.peGreen << entry.peBlue << entry.peFlags;
    }
}
