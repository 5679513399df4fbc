#pragma once
// The palette the view and the full-screen window draw through while the mapping filter is
// open: the live document palette with the filter's run in its output index's colour. Each
// window keeps its own, rebuilt at every paint so that the preview turns with the palette.

#include "platform/mfc/Palette.h"

#include <memory>

class PreviewPalette {
public:
    // The preview while a filter is open, rebuilt from the document palette when asked;
    // null while none is open, and without a document palette. The document palette stays
    // as it is.
    CPalette* Get(const CPalette* documentPalette, bool rebuild);

private:
    std::unique_ptr<CPalette> m_pPalette;
};
