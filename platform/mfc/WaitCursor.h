#pragma once
// The hourglass for the length of a scope: the previous cursor comes back when the guard
// goes, whichever way the scope is left.

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_bShown = false;
};
