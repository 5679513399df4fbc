#pragma once
// The paint program's own commands and private messages.

#include "platform/win/WindowMessage.h"

inline constexpr UINT ID_PEN = 32785;
