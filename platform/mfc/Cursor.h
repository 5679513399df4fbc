#pragma once
// Cursors: a window's OnSetCursor picks the cursor shown over it.

#include "platform/win/WinTypes.h"

class QCursor;
class QWidget;

using HCURSOR = const QCursor*;

inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;

// The pointer's position in screen coordinates.
void GetCursorPos(POINT* point);
// One of the system's cursors; null for an id it does not have.
HCURSOR LoadStandardCursor(int id);
// Shows the cursor over the window whose OnSetCursor is running; nothing elsewhere.
void SetCursor(HCURSOR cursor);

// Names the window that SetCursor applies to for the length of one OnSetCursor call.
class CursorTargetScope {
public:
    explicit CursorTargetScope(QWidget* widget);
    ~CursorTargetScope();
    CursorTargetScope(const CursorTargetScope&) = delete;
    CursorTargetScope& operator=(const CursorTargetScope&) = delete;

private:
    QWidget* m_pPrevious;
};
