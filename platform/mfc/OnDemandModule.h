#pragma once
// Parts of the framework that only some runs use (the help viewer, printing) live in shared
// libraries of their own, loaded at their first use, so that a program starts without them and
// the Qt modules they need. They lie in lib/quillon/ of the installation, found from the
// program's own folder as share/quillon/ is.

// The address of an entry of a module ("quillon_help"), loading it at the first request; null
// when the module or the entry is missing, told once per module to the user.
void* OnDemandModuleEntry(const char* module, const char* entry);
