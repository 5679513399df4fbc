#pragma once
// Lumimap's palette picture. Its colour reduction renumbers the copy's pixels first and then
// gives it the new palette, keeping the renumbered copy even when the palette is refused.

#include "lib/image/Dib8Bit.h"

class CMapperDib8Bit : public CDib8Bit {
protected:
    int FinishReduction(CDib8Bit& reduced, const GlobalBlock& table, const GlobalBlock& palette) const override;
};
