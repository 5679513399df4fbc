/*
 * Builds the preview by copying up to the maximum number of document palette entries, letting the
 * open dialog's mapping recolour the run, and writing the result into a palette that is created on
 * the first rebuild and reused afterwards.
 */
#include "mapper/PreviewPalette.h"

#include "mapper/MappingFilterDlg.h"

CPalette* PreviewPalette::Get(const CPalette* documentPalette, bool rebuild) {
    if (!g_pMappingFilterDlg || !documentPalette || !documentPalette->IsCreated()) return nullptr;
    // Without rebuild, the palette from the last rebuild is returned unchanged, or null if no
    // rebuild has happened yet.
    if (rebuild) {
        LOGPALETTE entries{kPaletteVersion, 0, {}};
        entries.palNumEntries =
            static_cast<WORD>(documentPalette->GetPaletteEntries(0, kMaxPaletteEntries, entries.palPalEntry));
        g_pMappingFilterDlg->GetMapping().Preview(&entries);
        if (!m_pPalette) {
            m_pPalette = std::make_unique<CPalette>();
            m_pPalette->CreatePalette(&entries);
        }
        m_pPalette->SetPaletteEntries(0, static_cast<UINT>(m_pPalette->GetEntryCount()), entries.palPalEntry);
    }
    return m_pPalette.get();
}
