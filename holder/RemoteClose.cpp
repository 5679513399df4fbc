/*
 * The holder stays unless it is remote and the count succeeded with at most one program. Then it
 * closes only while the dialog is enabled.
 */
#include "holder/RemoteClose.h"

RemoteAction DecideRemoteAction(bool remote, std::optional<DWORD> clientCount, bool dialogEnabled) {
    if (!remote || !clientCount || *clientCount > 1) return RemoteAction::Stay;
    return dialogEnabled ? RemoteAction::Close : RemoteAction::LeaveRemoteMode;
}
