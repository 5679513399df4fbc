#pragma once
// Window styles, messages and notification records in the values the programs use.

#include "platform/win/WindowMessage.h"
#include "platform/win/WinTypes.h"

#include <QString>

class CWnd;

using UINT_PTR = std::uintptr_t;

inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD DS_SETFONT = 0x00000040;
inline constexpr DWORD BS_GROUPBOX = 0x00000007;

// Up-down control styles.
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;

// Control bar styles: the side a bar docks to, its border and gripper.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;

// The frame's dock bars, one per side.
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_COMMAND = 0x0111;

constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;

inline constexpr UINT HTCLIENT = 1;
inline constexpr UINT SIZE_RESTORED = 0;

// Mouse key flags of the mouse handlers.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// What a window is created with; PreCreateWindow may change it.
struct CREATESTRUCT {
    CWnd* hwndParent;
    UINT id;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    QString lpszName;
};

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

inline constexpr UINT UDN_DELTAPOS = 0U - 721U - 1U;

// An up-down control's step: its position and the change it proposes.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
