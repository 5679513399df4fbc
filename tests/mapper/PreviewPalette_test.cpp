#include "mapper/PreviewPalette.h"

#include "mapper/MappingFilterDlg.h"

#include <gtest/gtest.h>

namespace {

// Entry i is (i, i, i).
LOGPALETTE Grey(WORD count) {
    LOGPALETTE palette{kPaletteVersion, count, {}};
    for (int i = 0; i < count; ++i) palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    return palette;
}

BYTE Red(const CPalette& palette, int index) {
    PALETTEENTRY entry{};
    palette.GetPaletteEntries(static_cast<UINT>(index), 1, &entry);
    return entry.peRed;
}

// An open filter for the test's life, with the mapping given.
class OpenFilter {
public:
    explicit OpenFilter(const IndexMapping& mapping) {
        m_dialog.m_nInputIndexMin = mapping.minimum;
        m_dialog.m_nInputIndexMax = mapping.maximum;
        m_dialog.m_nOutputIndex = mapping.output;
        g_pMappingFilterDlg = &m_dialog;
    }
    ~OpenFilter() { g_pMappingFilterDlg = nullptr; }
    OpenFilter(const OpenFilter&) = delete;
    OpenFilter& operator=(const OpenFilter&) = delete;

    CMappingFilterDlg m_dialog;
};

}  // namespace

TEST(PreviewPalette, FollowsTheLivePaletteAndLeavesItAlone) {
    const LOGPALETTE grey = Grey(256);
    CPalette document;
    ASSERT_TRUE(document.CreatePalette(&grey));
    PreviewPalette preview;
    // No filter open: the document palette is drawn.
    EXPECT_EQ(preview.Get(&document, true), nullptr);

    OpenFilter filter({10, 20, 15});
    CPalette* shown = preview.Get(&document, true);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, &document);
    EXPECT_EQ(shown->GetEntryCount(), 256);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Red(*shown, i), i >= 10 && i <= 20 ? 15 : i) << i;
        EXPECT_EQ(Red(document, i), i) << i;
    }

    // The palette turns: the next rebuild shows the run in the output's new colour; without a
    // rebuild the preview stays as it was drawn.
    const PALETTEENTRY turned{99, 99, 99, 0};
    document.SetPaletteEntries(15, 1, &turned);
    document.SetPaletteEntries(30, 1, &turned);
    EXPECT_EQ(preview.Get(&document, false), shown);
    EXPECT_EQ(Red(*shown, 12), 15);
    EXPECT_EQ(preview.Get(&document, true), shown);
    EXPECT_EQ(Red(*shown, 12), 99);
    EXPECT_EQ(Red(*shown, 30), 99);
    EXPECT_EQ(Red(*shown, 21), 21);
    EXPECT_EQ(Red(document, 12), 12);

    // A run the dialog never makes (minimum above maximum) previews nothing.
    filter.m_dialog.m_nInputIndexMin = 40;
    filter.m_dialog.m_nInputIndexMax = 30;
    preview.Get(&document, true);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Red(*shown, i), Red(document, i)) << i;
}

// Without a document palette there is nothing to preview, filter or not.
TEST(PreviewPalette, NothingWithoutADocumentPalette) {
    OpenFilter filter({0, 255, 3});
    PreviewPalette preview;
    EXPECT_EQ(preview.Get(nullptr, true), nullptr);
    const CPalette uncreated;
    EXPECT_EQ(preview.Get(&uncreated, true), nullptr);
}
