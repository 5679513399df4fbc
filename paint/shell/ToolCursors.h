#pragma once
// The cursors of the drawing tools, drawn by the program itself, by their resource ids.

#include "platform/mfc/Cursor.h"
#include "platform/win/WinTypes.h"

inline constexpr UINT IDC_PEN_CURSOR = 134;
inline constexpr UINT IDC_TRIANGLE_CURSOR = 146;
inline constexpr UINT IDC_BUCKET_CURSOR = 147;
inline constexpr UINT IDC_ERASER_CURSOR = 148;
inline constexpr UINT IDC_NOVA_CURSOR = 153;
inline constexpr UINT IDC_NEUTRON_STAR_CURSOR = 154;
inline constexpr UINT IDC_SOL_CURSOR = 156;
inline constexpr UINT IDC_BLACK_HOLE_CURSOR = 157;

// The tool cursor of the id, made once and kept for the program's life; null for any other id.
HCURSOR LoadToolCursor(UINT id);
