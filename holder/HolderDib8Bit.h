#pragma once
// The palette holder's palette picture. It differs from the library's in two ways: made
// without colours it has none (not 256 black ones), and a bitmap it takes over keeps only
// the colours its pixels can reach, up to the highest index used.

#include "lib/image/Dib8Bit.h"

class CHolderDib8Bit : public CDib8Bit {
public:
    int AttachDib(GlobalBlock& packedDib) override;
    int CreateDib(int width, int height, int xPelsPerMeter, int yPelsPerMeter, const LOGPALETTE* palette) override;
};
