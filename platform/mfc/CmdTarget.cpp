/*
 * Dispatches commands and update requests through the two tables that MapCommand, MapCommandRange
 * and MapUpdateCommandUI fill.
 */
#include "platform/mfc/CmdTarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT id, CCmdUI* ui) {
    const auto command = m_commands.find(id);
    if (!ui) {
        if (command == m_commands.end()) return FALSE;
        command->second(id);
        return TRUE;
    }
    // An update handler wins. Failing that, a mapped command alone makes its item enabled.
    const auto update = m_updates.find(id);
    if (update != m_updates.end()) {
        update->second(ui);
        return TRUE;
    }
    if (command == m_commands.end()) return FALSE;
    ui->Enable(TRUE);
    return TRUE;
}

void CCmdTarget::MapCommand(UINT id, std::function<void()> handler) {
    // Wrapped to take the id, so single and range handlers share one table.
    m_commands[id] = [handler = std::move(handler)](UINT) { handler(); };
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler) {
    // Each id from first to last, both included, gets its own copy of the handler, which receives
    // the id.
    for (UINT id = first; id <= last; ++id) m_commands[id] = handler;
}

void CCmdTarget::MapUpdateCommandUI(UINT id, std::function<void(CCmdUI*)> handler) {
    m_updates[id] = std::move(handler);
}
