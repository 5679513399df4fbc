/*
 * Tests the WebGL export of the paint document. WriteIndexHtml fills a page template's
 * placeholders and WritePlayerScript a script's, FindLineContaining finds the first line holding a
 * text, and ExportWebGL copies the templates from a reference folder into an output folder beside
 * two GIFs. The fixture copies the installed templates into a temporary reference folder, so that
 * damage cases can change the copies. Successful exports are checked by reading the written files
 * back, and failing ones by finding the output folder empty and the reference folder unchanged.
 */
#include "paint/shell/Corvane_paintDoc.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Every fixture and damage case copies from this folder and never writes to it.
const fs::path kInstalledTemplates = QUILLON_WEBGL_TEMPLATES;
const char* const kReferenceFiles[] = {"index.html", "palette_vane.js", "webgl-boilerplate.js", "webgl-debug.js",
                                       "webgl-utils.js"};
// The five reference files plus the two GIFs the export makes; the overwrite test checks all
// seven.
const char* const kExportedFiles[] = {"index.html",     "palette_vane.js", "webgl-boilerplate.js",
                                      "webgl-debug.js", "webgl-utils.js",  "palette.gif",
                                      "mono.gif"};

// The whole file as bytes, so comparisons also see line ends and trailing text.
std::string Text(const fs::path& path) {
    const Bytes bytes = ReadFixtureFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Entry i: a colour of its own, entry 0 dark blue.
LOGPALETTE Colours() {
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7),
                                  PC_RESERVED};
    }
    // Entry 0 is replaced after the loop. The export's background bytes {90, 0, 0}, given blue
    // first, match it and give the "#00005a" the page test looks for.
    palette.palPalEntry[0] = {0, 0, 90, PC_RESERVED};
    return palette;
}

// A picture whose every pixel has an index of its own pattern, through Colours().
std::unique_ptr<CDib8Bit> Picture(int width, int height) {
    auto picture = std::make_unique<CDib8Bit>();
    const LOGPALETTE palette = Colours();
    EXPECT_EQ(picture->CreateDib(width, height, 5906, 5906, &palette), 0);
    for (int y = 0; y < height; ++y) {
        // Worked: pixel (1, 0) is 37 and pixel (0, 1) is 11, so neighbouring pixels differ and a
        // transposed or shifted picture would not read back equal.
        for (int x = 0; x < width; ++x) *picture->GetPixelAddress(x, y) = static_cast<BYTE>((x * 37 + y * 11) % 256);
    }
    return picture;
}

class WebGLExport : public testing::Test {
protected:
    WebGLExport() {
        // The output folder exists but stays empty, so the failure tests can check it with
        // fs::is_empty.
        fs::create_directories(reference);
        fs::create_directories(output);
        for (const char* name : kReferenceFiles) fs::copy_file(kInstalledTemplates / name, reference / name);
    }

    int Export(const QString& title = QStringLiteral("Waves"), int direction = 0, int period = 60) const {
        const BYTE background[3] = {90, 0, 0};
        return CCorvane_paintDoc::ExportWebGL(title, QStringLiteral("Under the sea"), direction, 1, period,
                                              background, picture.get(), reference, output);
    }

    // env is declared first because members are built in declaration order. The reference and
    // output paths need its root to exist.
    TempEnvironment env;
    fs::path reference = env.Root() / "share" / "webgl";
    fs::path output = env.Root() / "out" / "Waves";
    std::unique_ptr<CDib8Bit> picture = Picture(9, 5);
};

TEST(WebGLTemplates, PlaceholdersAreFilledOnceFromTheTemplatesOwnText) {
    const BYTE black[3] = {0, 0, 0};
    // Worked: blue 0x10, green 0x80 and red 0xff give the background #ff8010. The text colour is
    // each byte taken from 0xff, #007fef, in the same way that black gives #ffffff.
    const BYTE orange[3] = {0x10, 0x80, 0xff};  // blue, green, red
    const auto picture = Picture(640, 480);
    struct Case {
        const char* name;
        std::string page;  // the template; "" leaves the page out of the case
        QString title;
        QString caption;
        const BYTE* background;
        int fitToPageWidth;
        std::string expected;  // "" when the writer fails
    };
    const std::string full =
        "<title>$a$title$z$</title>\n"
        "w $a$css_width$z$\n"
        "c $a$css_color$z$ b $a$css_background_color$z$\n"
        "<p>$a$caption$z$</p>\n"
        "<canvas width=\"$a$html_width$z$\" height=\"$a$html_height$z$\">\n";
    const Case cases[] = {
        {"black background, fit to the page", full, "Waves", "Sea", black, 1,
         "<title>Waves</title>\nw 100%\nc #ffffff b #000000\n<p>Sea</p>\n<canvas width=\"640\" height=\"480\">\n"},
        {"a colour and its inverse, 100 % zoom", full, "Waves", "Sea", orange, 0,
         "<title>Waves</title>\nw 640px\nc #007fef b #ff8010\n<p>Sea</p>\n<canvas width=\"640\" height=\"480\">\n"},
        {"an empty caption turns its whole line into one space", full, "Waves", "", black, 1,
         "<title>Waves</title>\nw 100%\nc #ffffff b #000000\n \n<canvas width=\"640\" height=\"480\">\n"},
        {"title and caption are escaped", full, "<b>&\"it\"</b>", "a < b", black, 1,
         "<title>&lt;b&gt;&amp;&quot;it&quot;&lt;/b&gt;</title>\nw 100%\nc #ffffff b #000000\n<p>a &lt; b</p>\n"
         "<canvas width=\"640\" height=\"480\">\n"},
        {"a placeholder in the title is not filled again", full, "$a$css_width$z$ and $a$caption$z$", "Sea", black, 1,
         "<title>$a$css_width$z$ and $a$caption$z$</title>\nw 100%\nc #ffffff b #000000\n<p>Sea</p>\n"
         "<canvas width=\"640\" height=\"480\">\n"},
        {"only the first occurrence is filled",
         "$a$title$z$ $a$title$z$\n$a$css_width$z$ $a$css_color$z$ $a$css_background_color$z$\n$a$caption$z$\n"
         "$a$html_width$z$x$a$html_height$z$\n",
         "T", "C", black, 1, "T $a$title$z$\n100% #ffffff #000000\nC\n640x480\n"},
        {"the height is looked for on the width's line only, before or after the width",
         "$a$title$z$ $a$css_width$z$ $a$css_color$z$ $a$css_background_color$z$ $a$caption$z$\n"
         "h $a$html_height$z$\n$a$html_height$z$ by $a$html_width$z$\n",
         "T", "C", black, 1, "T 100% #ffffff #000000 C\nh $a$html_height$z$\n480 by 640\n"},
        {"a height only on another line fails",
         "$a$title$z$ $a$css_width$z$ $a$css_color$z$ $a$css_background_color$z$ $a$caption$z$\n"
         "$a$html_height$z$\n$a$html_width$z$\n",
         "T", "C", black, 1, ""},
        {"a missing placeholder fails", "$a$title$z$ $a$css_width$z$ $a$css_color$z$\n", "T", "C", black, 1, ""},
        {"placeholders match with case", "$A$title$z$\n" + full.substr(full.find('\n') + 1), "T", "C", black, 1, ""},
        {"no template", "", "T", "C", black, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment env;
        const fs::path out = env.Root() / "out";
        fs::create_directories(out);
        // An empty page writes no template file, so WriteIndexHtml finds none.
        if (!c.page.empty()) WriteFixtureFile(env.Root() / "index.html", c.page);
        // An earlier index.html is placed first, so the failing cases can show it left untouched.
        WriteFixtureFile(out / "index.html", "earlier export");
        const int result = CCorvane_paintDoc::WriteIndexHtml(env.Root(), out, c.title, c.caption, c.background,
                                                             c.fitToPageWidth, picture.get());
        // The writer returns 0 on success and -1 on failure.
        EXPECT_EQ(result, c.expected.empty() ? -1 : 0);
        // A failing template leaves the earlier output as it was.
        EXPECT_EQ(Text(out / "index.html"), c.expected.empty() ? "earlier export" : c.expected);
    }
}

TEST(WebGLTemplates, PlayerScriptTakesThePeriodAndTheDesktopsDirection) {
    struct Case {
        int direction;
        int period;
        const char* expected;
    };
    // Forward on the desktop moves each colour to the next higher index: the page's +1.
    const Case cases[] = {{0, 60, "var interval = 60; var inc = 1;\n"},
                          {1, 150, "var interval = 150; var inc = -1;\n"},
                          {7, 30, "var interval = 30; var inc = -1;\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TempEnvironment env;
        // A template with Windows line ends is read as well; the result has this system's.
        WriteFixtureFile(env.Root() / "palette_vane.js", "var interval = $a$interval$z$; var inc = $a$inc$z$;\r\n");
        ASSERT_EQ(CCorvane_paintDoc::WritePlayerScript(env.Root(), env.Root(), c.direction, c.period), 0);
        EXPECT_EQ(Text(env.Root() / "palette_vane.js"), c.expected);
    }
}

TEST(WebGLTemplates, LineSearchIsAPlainSubstringSearchFromTheTop) {
    const std::vector<QString> lines{"", "a $a$x$z$", "$a$x$z$", "$a$y$z$"};
    EXPECT_EQ(CCorvane_paintDoc::FindLineContaining(lines, "$a$x$z$"), 1);
    EXPECT_EQ(CCorvane_paintDoc::FindLineContaining(lines, "$a$y$z$"), 3);
    EXPECT_EQ(CCorvane_paintDoc::FindLineContaining(lines, "$a$z$z$"), -1);
    EXPECT_EQ(CCorvane_paintDoc::FindLineContaining({}, "x"), -1);
}

TEST_F(WebGLExport, WritesEveryFileAndThePicturesReadBackExactly) {
    ASSERT_EQ(Export(), 0);
    for (const char* name : kReferenceFiles) {
        const std::string text = Text(output / name);
        // Any "$a$" left in an output file means a placeholder was not filled.
        EXPECT_EQ(text.find("$a$"), std::string::npos) << name << " keeps a placeholder";
    }
    // The three library scripts have no placeholders and must be copied byte for byte.
    for (const char* name : {"webgl-boilerplate.js", "webgl-debug.js", "webgl-utils.js"}) {
        EXPECT_EQ(ReadFixtureFile(output / name), ReadFixtureFile(reference / name)) << name;
    }
    const std::string page = Text(output / "index.html");
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>Waves</title>"), std::string::npos);
    EXPECT_NE(page.find("background-color: #00005a;"), std::string::npos);
    EXPECT_NE(page.find("width=\"9\" height=\"5\""), std::string::npos);
    EXPECT_NE(Text(output / "palette_vane.js").find("var interval = 60;"), std::string::npos);

    // The strip: 256 x 51, every row the indices 0 to 255, with the picture's colours.
    CDib8Bit strip;
    ASSERT_EQ(strip.LoadImageFile(output / "palette.gif"), 0);
    ASSERT_EQ(strip.GetSize(), CSize(256, 51));
    LOGPALETTE colours{};
    ASSERT_EQ(strip.GetPalette(&colours), 0);
    const LOGPALETTE expected = Colours();
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& a = colours.palPalEntry[i];
        const PALETTEENTRY& b = expected.palPalEntry[i];
        // Only red, green and blue are compared; the PC_RESERVED flags are not checked.
        EXPECT_TRUE(a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue) << "entry " << i;
    }
    // Rows 0, 25 and 50 are sampled, so the first, middle and last rows of the strip must each run
    // 0 to 255.
    for (int y = 0; y < 51; y += 25) {
        for (int x = 0; x < 256; ++x) ASSERT_EQ(*strip.GetPixelAddress(x, y), x);
    }

    // The indices as grey levels: the same indices through a grey ramp.
    CDib8Bit mono;
    ASSERT_EQ(mono.LoadImageFile(output / "mono.gif"), 0);
    ASSERT_EQ(mono.GetSize(), picture->GetSize());
    ASSERT_EQ(mono.GetPalette(&colours), 0);
    // Only red and blue are checked, and each equals its index, so the grey ramp maps index i to
    // level i.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(colours.palPalEntry[i].peRed, i);
        EXPECT_EQ(colours.palPalEntry[i].peBlue, i);
    }
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) EXPECT_EQ(*mono.GetPixelAddress(x, y), *picture->GetPixelAddress(x, y));
    }
    // The caller's picture keeps its own palette.
    ASSERT_EQ(picture->GetPalette(&colours), 0);
    // Colours() gives entry 1 the green 255 - 1 = 254. Reading it back shows that the export did
    // not leave the grey ramp in the caller's picture.
    EXPECT_EQ(colours.palPalEntry[1].peGreen, 254);
}

TEST_F(WebGLExport, ExportingAgainOverwritesEveryFile) {
    ASSERT_EQ(Export(QStringLiteral("First"), 0, 60), 0);
    // Every output file is made stale first, so a file the second export skipped would still read
    // "stale".
    for (const char* name : kExportedFiles) WriteFixtureFile(output / name, "stale");
    // The second export's 4 x 3 picture must replace the 9 x 5 grey image.
    picture = Picture(4, 3);
    ASSERT_EQ(Export(QStringLiteral("Second"), 1, 150), 0);
    for (const char* name : kExportedFiles) EXPECT_NE(Text(output / name), "stale") << name;
    EXPECT_NE(Text(output / "index.html").find("<title>Second</title>"), std::string::npos);
    EXPECT_NE(Text(output / "palette_vane.js").find("var inc = -1;"), std::string::npos);
    CDib8Bit mono;
    ASSERT_EQ(mono.LoadImageFile(output / "mono.gif"), 0);
    EXPECT_EQ(mono.GetSize(), CSize(4, 3));
}

TEST_F(WebGLExport, AMissingOrDamagedReferenceFileFailsBeforeAnythingIsWritten) {
    std::vector<std::pair<std::string, std::function<void()>>> damages;
    for (const char* name : kReferenceFiles) {
        // Each damage is named for SCOPED_TRACE and applied by a lambda to a freshly copied
        // reference folder.
        damages.emplace_back(std::string("missing ") + name, [this, name] { fs::remove(reference / name); });
    }
    damages.emplace_back("a template without its placeholder",
                         [this] { WriteFixtureFile(reference / "palette_vane.js", "var inc = $a$inc$z$;\n"); });
    damages.emplace_back("a script that is a folder", [this] {
        fs::remove(reference / "webgl-debug.js");
        fs::create_directory(reference / "webgl-debug.js");
    });
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // The reference folder is rebuilt from the installed templates before each damage, so
        // damages never add up.
        fs::remove_all(reference);
        fs::create_directories(reference);
        for (const char* file : kReferenceFiles) fs::copy_file(kInstalledTemplates / file, reference / file);
        damage();
        EXPECT_EQ(Export(), -1);
        // The output folder stays empty, so a failure is found before any file is written.
        EXPECT_TRUE(fs::is_empty(output));
    }
}

TEST_F(WebGLExport, RefusesFoldersItMustNotWriteInto) {
    const auto before = ReadFixtureFile(reference / "index.html");
    const BYTE background[3] = {0, 0, 0};
    const auto exportTo = [&](const fs::path& from, const fs::path& to) {
        return CCorvane_paintDoc::ExportWebGL("T", "C", 0, 1, 60, background, picture.get(), from, to);
    };
    EXPECT_EQ(exportTo(reference, reference), -1);
    // The same folder spelled through ".." with a trailing separator must also be refused as the
    // source.
    EXPECT_EQ(exportTo(reference, reference / ".." / "webgl" / ""), -1);
    // Empty and missing sources, a missing output folder and a null picture must each fail.
    EXPECT_EQ(exportTo({}, output), -1);
    EXPECT_EQ(exportTo(env.Root() / "nowhere", output), -1);
    EXPECT_EQ(exportTo(reference, env.Root() / "nowhere"), -1);
    EXPECT_EQ(CCorvane_paintDoc::ExportWebGL("T", "C", 0, 1, 60, background, nullptr, reference, output), -1);
    EXPECT_EQ(ReadFixtureFile(reference / "index.html"), before);
    // No GIF was written into the reference folder, and its page kept its bytes.
    EXPECT_FALSE(fs::exists(reference / "mono.gif"));
    EXPECT_TRUE(fs::is_empty(output));
}

}  // namespace
