/*
 * Points at the running program's constants record, Corvane Paint's until SetShellConstants puts
 * in another.
 */
#include "paint/shell/ShellConstants.h"

namespace {

const ShellConstants* g_pConstants = &kCorvanePaintConstants;

}  // namespace

const ShellConstants& GetShellConstants() { return *g_pConstants; }

void SetShellConstants(const ShellConstants& constants) { g_pConstants = &constants; }
