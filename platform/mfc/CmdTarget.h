#pragma once
// Command targets: each keeps a table from command id to its handler and to its update
// handler (enable, check), filled in its constructor. Frames route a command through
// view, document, frame and application by chaining OnCmdMsg.

#include "platform/win/WindowMessage.h"

#include <functional>
#include <map>

// What an update handler sets for one command's menu item or button.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}

    void Enable(BOOL on = TRUE) { m_bEnabled = on != FALSE; }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) { m_nCheck = check; }

    bool IsEnabled() const { return m_bEnabled; }
    int GetCheck() const { return m_nCheck; }

    UINT m_nID;

private:
    bool m_bEnabled = false;
    int m_nCheck = 0;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // With no ui, runs the command's handler; with one, its update handler, or enables it
    // when only a command handler exists. FALSE when this target has neither.
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* ui);

protected:
    // A later entry for the same id replaces the earlier one, so a derived class's wins.
    void MapCommand(UINT id, std::function<void()> handler);
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void MapUpdateCommandUI(UINT id, std::function<void(CCmdUI*)> handler);

private:
    std::map<UINT, std::function<void(UINT)>> m_commands;
    std::map<UINT, std::function<void(CCmdUI*)>> m_updates;
};
