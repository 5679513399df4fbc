/*
 * Holds one help handler in a function-local static, replaced by each call to SetAppHelpHandler.
 */
#include "platform/mfc/AppHelp.h"

#include <utility>

namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void SetAppHelpHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void RunAppHelp() {
    if (Handler()) Handler()();
}
