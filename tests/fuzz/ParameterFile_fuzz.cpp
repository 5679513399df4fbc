// hue_ramp's parameter-file reader on any bytes. A file it accepts must write back as the
// same 1096 bytes, its reserved numbers as 0; anything else it must refuse with the
// framework's exceptions, never crash or read out of bounds.
#include "gradient/ParameterFile.h"
#include "platform/mfc/Archive.h"
#include "tests/fuzz/FuzzInput.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

std::filesystem::path Scratch(const char* name) {
    static QTemporaryDir folder;
    return std::filesystem::path(folder.path().toStdString()) / name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path input = FuzzInputFile(data, size);
    HueRampParameters parameters;
    try {
        CFile file;
        if (!file.Open(input, CFile::modeRead)) std::abort();
        CArchive archive(&file, CArchive::load);
        parameters = ReadHueRampParameters(archive);
    } catch (const CFileException&) {
        return 0;
    } catch (const CArchiveException&) {
        return 0;
    }
    if (size < static_cast<std::size_t>(kParameterFileBytes)) std::abort();  // accepted a short file

    const std::filesystem::path output = Scratch("output.hrpparms");
    CFile file;
    if (!file.Open(output, CFile::modeWrite | CFile::modeCreate)) std::abort();
    CArchive archive(&file, CArchive::store);
    WriteHueRampParameters(archive, parameters);
    archive.Close();
    file.Close();
    std::vector<std::uint8_t> expected(data, data + kParameterFileBytes);
    for (std::size_t reserved : {24u, 44u, 64u}) std::memset(&expected[reserved], 0, 4);
    std::vector<std::uint8_t> written(static_cast<std::size_t>(kParameterFileBytes) + 1);
    std::ifstream(output, std::ios::binary).read(reinterpret_cast<char*>(written.data()),
                                                  static_cast<std::streamsize>(written.size()));
    written.resize(static_cast<std::size_t>(kParameterFileBytes));
    if (written != expected) std::abort();
    return 0;
}
