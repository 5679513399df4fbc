// The paint document's HTML/WebGL export: the page, its player script and its two pictures.

#include "paint/shell/Corvane_paintDoc.h"

#include "lib/image/ImageFiles.h"
#include "lib/image/PaletteHelpers.h"
#include "platform/mfc/File.h"
#include "platform/mfc/WaitCursor.h"

#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlayerTemplate = "palette_vane.js";
constexpr const char* kPageTemplate = "index.html";
constexpr const char* kScripts[] = {"webgl-boilerplate.js", "webgl-debug.js", "webgl-utils.js"};
// Save format code of a GIF file.
constexpr int kGifFormat = 2;

// A template's lines while its placeholders are filled in. Each placeholder is looked for in
// the template's own text only: what a replacement put in (a title, a caption) is masked in a
// second copy of the lines that the searches read, so user text that looks like a
// placeholder stays as it is.
class TemplateLines {
public:
    // False when the file cannot be opened or read.
    bool Read(const fs::path& path) {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::typeText)) return false;
        try {
            QString line;
            while (file.ReadString(line)) m_lines.push_back(line);
            file.Close();
        } catch (const CFileException&) {
            return false;
        }
        m_searchable = m_lines;
        return true;
    }

    // Replaces the first occurrence of the placeholder in the first line that holds it (only
    // in the given line when one is given); the line's index, or -1 when it is not there.
    int Replace(const QString& placeholder, const QString& text, int onlyLine = -1) {
        int line = -1;
        if (onlyLine < 0) {
            line = CCorvane_paintDoc::FindLineContaining(m_searchable, placeholder);
        } else if (onlyLine < static_cast<int>(m_searchable.size()) &&
                   m_searchable[static_cast<std::size_t>(onlyLine)].contains(placeholder)) {
            line = onlyLine;
        }
        if (line < 0) return -1;
        const auto at = static_cast<std::size_t>(line);
        const qsizetype position = m_searchable[at].indexOf(placeholder);
        m_lines[at].replace(position, placeholder.size(), text);
        m_searchable[at].replace(position, placeholder.size(), QString(text.size(), QChar::Null));
        return line;
    }

    // The whole line that holds the placeholder becomes the text; false when none holds it.
    bool ReplaceLine(const QString& placeholder, const QString& text) {
        const int line = CCorvane_paintDoc::FindLineContaining(m_searchable, placeholder);
        if (line < 0) return false;
        m_lines[static_cast<std::size_t>(line)] = text;
        m_searchable[static_cast<std::size_t>(line)] = QString(text.size(), QChar::Null);
        return true;
    }

    // Every line followed by a line end, replacing the file; false when that fails.
    bool Write(const fs::path& path) const {
        CFile file;
        if (!file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeText)) return false;
        try {
            for (const QString& line : m_lines) file.WriteString(line + QLatin1Char('\n'));
            file.Close();
        } catch (const CFileException&) {
            return false;
        }
        return true;
    }

private:
    std::vector<QString> m_lines;
    std::vector<QString> m_searchable;
};

QString Placeholder(const char* name) { return QStringLiteral("$a$%1$z$").arg(QLatin1String(name)); }

QString HexColor(BYTE red, BYTE green, BYTE blue) {
    return QString::asprintf("#%02x%02x%02x", red, green, blue);
}

std::optional<TemplateLines> FillPlayerScript(const fs::path& referenceFolder, int rotationDirection,
                                              int framePeriodMs) {
    TemplateLines lines;
    if (!lines.Read(referenceFolder / kPlayerTemplate)) return std::nullopt;
    // Forward on the desktop moves every colour to the next higher index: the page's step
    // of +1 does the same.
    if (lines.Replace(Placeholder("interval"), QString::number(framePeriodMs)) < 0 ||
        lines.Replace(Placeholder("inc"), rotationDirection == 0 ? QStringLiteral("1") : QStringLiteral("-1")) < 0) {
        return std::nullopt;
    }
    return lines;
}

std::optional<TemplateLines> FillIndexHtml(const fs::path& referenceFolder, const QString& title,
                                           const QString& caption, const BYTE* backgroundBgr, int fitToPageWidth,
                                           const CDib* picture) {
    if (!backgroundBgr) return std::nullopt;
    TemplateLines lines;
    if (!lines.Read(referenceFolder / kPageTemplate)) return std::nullopt;
    const CSize size = picture ? picture->GetSize() : CSize();
    const BYTE blue = backgroundBgr[0];
    const BYTE green = backgroundBgr[1];
    const BYTE red = backgroundBgr[2];
    if (lines.Replace(Placeholder("title"), title.toHtmlEscaped()) < 0 ||
        lines.Replace(Placeholder("css_width"),
                      fitToPageWidth ? QStringLiteral("100%") : QStringLiteral("%1px").arg(size.cx)) < 0 ||
        lines.Replace(Placeholder("css_color"), HexColor(255 - red, 255 - green, 255 - blue)) < 0 ||
        lines.Replace(Placeholder("css_background_color"), HexColor(red, green, blue)) < 0) {
        return std::nullopt;
    }
    const bool captionFilled = caption.isEmpty() ? lines.ReplaceLine(Placeholder("caption"), QStringLiteral(" "))
                                                 : lines.Replace(Placeholder("caption"), caption.toHtmlEscaped()) >= 0;
    if (!captionFilled) return std::nullopt;
    const int widthLine = lines.Replace(Placeholder("html_width"), QString::number(size.cx));
    if (widthLine < 0 || lines.Replace(Placeholder("html_height"), QString::number(size.cy), widthLine) < 0) {
        return std::nullopt;
    }
    return lines;
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

}  // namespace

int CCorvane_paintDoc::FindLineContaining(const std::vector<QString>& lines, const QString& text) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(text)) return static_cast<int>(i);
    }
    return -1;
}

int CCorvane_paintDoc::WritePlayerScript(const fs::path& referenceFolder, const fs::path& outputFolder,
                                         int rotationDirection, int framePeriodMs) {
    const std::optional<TemplateLines> lines = FillPlayerScript(referenceFolder, rotationDirection, framePeriodMs);
    return lines && lines->Write(outputFolder / kPlayerTemplate) ? 0 : -1;
}

int CCorvane_paintDoc::WriteIndexHtml(const fs::path& referenceFolder, const fs::path& outputFolder,
                                      const QString& title, const QString& caption, const BYTE* backgroundBgr,
                                      int fitToPageWidth, const CDib* picture) {
    const std::optional<TemplateLines> lines =
        FillIndexHtml(referenceFolder, title, caption, backgroundBgr, fitToPageWidth, picture);
    return lines && lines->Write(outputFolder / kPageTemplate) ? 0 : -1;
}

int CCorvane_paintDoc::ExportWebGL(const QString& title, const QString& caption, int rotationDirection,
                                   int fitToPageWidth, int framePeriodMs, const BYTE* backgroundBgr,
                                   const CDib* picture, const fs::path& referenceFolder, const fs::path& outputFolder) {
    if (!picture || !IsFolder(referenceFolder) || !IsFolder(outputFolder) ||
        SameFolder(referenceFolder, outputFolder)) {
        return -1;
    }
    LOGPALETTE palette{};
    if (picture->GetPalette(&palette) != 0) return -1;
    const CWaitCursor wait;

    // A missing or damaged reference file fails the export before anything is written.
    const std::optional<TemplateLines> player = FillPlayerScript(referenceFolder, rotationDirection, framePeriodMs);
    const std::optional<TemplateLines> page =
        FillIndexHtml(referenceFolder, title, caption, backgroundBgr, fitToPageWidth, picture);
    if (!player || !page) return -1;
    for (const char* script : kScripts) {
        std::error_code error;
        if (!fs::is_regular_file(referenceFolder / script, error)) return -1;
    }

    for (const char* script : kScripts) {
        std::error_code error;
        fs::copy_file(referenceFolder / script, outputFolder / script, fs::copy_options::overwrite_existing, error);
        if (error) return -1;
    }
    if (!SavePaletteStripGif(outputFolder / "palette.gif", &palette)) return -1;
    // The picture's indices read as grey levels through a grey ramp.
    std::unique_ptr<CDib> mono = picture->Clone();
    if (!mono) return -1;
    const LOGPALETTE grey = GreyRampPalette();
    mono->SetPalette(&grey);
    if (const int saved = mono->SaveImageFile(outputFolder / "mono.gif", kGifFormat); saved != 0) return saved;
    if (!player->Write(outputFolder / kPlayerTemplate)) return -1;
    return page->Write(outputFolder / kPageTemplate) ? 0 : -1;
}
