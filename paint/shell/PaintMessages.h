/*
 * Gives each of the paint program's commands a fixed id. The palette frame maps the rotation,
 * period, import, export, swatch, full-screen, background, WebGL and help ids to its handlers, so
 * two commands sharing a value would reach the same handler.
 */
#pragma once
// The paint program's own commands: the ids of its menu, accelerators and toolbars.

#include "platform/win/WinTypes.h"

// The frame maps these three ids together, each to a rotation step: backward 1, halt 0, forward
// -1.
inline constexpr UINT ID_ROTATE_PALETTE_BACKWARD = 32771;
inline constexpr UINT ID_HALT_PALETTE_ROTATION = 32772;
inline constexpr UINT ID_ROTATE_PALETTE_FORWARD = 32773;
inline constexpr UINT ID_IMPORT_PALETTE = 32774;
inline constexpr UINT ID_LAUNCH_SWATCH_PICKER = 32775;
inline constexpr UINT ID_EXPORT_PALETTE = 32776;
inline constexpr UINT ID_NOVA = 32777;
inline constexpr UINT ID_CONFIG_NOVA = 32778;
inline constexpr UINT ID_NEUTRON_STAR = 32779;
inline constexpr UINT ID_CONFIG_NEUTRON_STAR = 32781;
inline constexpr UINT ID_SOL = 32782;
inline constexpr UINT ID_CONFIG_SOL = 32783;
inline constexpr UINT ID_FULL_SCREEN = 32784;
inline constexpr UINT ID_PEN = 32785;
inline constexpr UINT ID_CONFIG_PEN = 32789;
inline constexpr UINT ID_EXPORT_WEBGL = 32793;
inline constexpr UINT ID_BLACK_HOLE = 32794;
inline constexpr UINT ID_CONFIG_BLACK_HOLE = 32795;
inline constexpr UINT ID_BACKGROUND_COLOR = 32796;
inline constexpr UINT ID_FRAME_PERIOD = 32812;
inline constexpr UINT ID_IMAGE_PROPERTIES = 32816;
inline constexpr UINT ID_HELP_TOPICS = 32817;
inline constexpr UINT ID_TRIANGLE = 32818;
inline constexpr UINT ID_BUCKET = 32819;
inline constexpr UINT ID_CONFIG_TRIANGLE = 32820;
inline constexpr UINT ID_CONFIG_BUCKET = 32821;
