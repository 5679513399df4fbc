#pragma once
// A help viewer that keeps the topics asked for ("file context", "file page") instead of showing them,
// in place of the desktop's for the object's life.

#include "platform/mfc/HtmlHelp.h"
#include "platform/win/RegistryStore.h"
#include "tests/support/TempEnvironment.h"

#include <QStringList>

class RecordingHelpViewer : public HelpViewer {
public:
    RecordingHelpViewer() { HelpViewer::Replace(this); }
    ~RecordingHelpViewer() override { HelpViewer::Replace(nullptr); }
    RecordingHelpViewer(const RecordingHelpViewer&) = delete;
    RecordingHelpViewer& operator=(const RecordingHelpViewer&) = delete;

    bool ShowContext(const QString& helpFile, DWORD context) override {
        shown << QStringLiteral("%1 %2").arg(helpFile).arg(context);
        return true;
    }
    bool ShowTopic(const QString& helpFile, const QString& page) override {
        shown << QStringLiteral("%1 %2").arg(helpFile, page);
        return true;
    }

    QStringList shown;
};

// Names the program's help file in the temporary installation's machine store, as an
// installation does: the help-path value under the program's settings key.
inline bool InstallHelpFile(const TempEnvironment& environment, const QString& settingsKey, const QString& value,
                            const QString& helpFile) {
    RegistryStore machine(environment.MachineStore(), RegistryStore::Access::ReadWrite);
    return machine.Set(settingsKey, value, helpFile) == ERROR_SUCCESS;
}
