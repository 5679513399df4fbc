#pragma once
// Lumimap's own commands. Their ids are the paint program's Triangle and Bucket commands: each
// program has its own resource set.

#include "platform/win/WinTypes.h"

inline constexpr UINT ID_MAPPING_FILTER = 32818;
inline constexpr UINT ID_GRAY_PALETTE = 32819;
inline constexpr UINT ID_INVERSE_GRAY_PALETTE = 32820;
inline constexpr UINT ID_ORIGINAL_PALETTE = 32821;
inline constexpr UINT ID_ZOOM_100 = 32823;
inline constexpr UINT ID_FIT_TO_WIDTH = 32824;
inline constexpr UINT ID_FIT_TO_HEIGHT = 32825;
