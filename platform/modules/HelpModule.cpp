// The help viewer's module: Qt's help system, loaded at the first help request.
#include "platform/mfc/QtHelpViewer.h"

extern "C" Q_DECL_EXPORT HelpViewer* QuillonHelpViewer() {
    static QtHelpViewer viewer;
    return &viewer;
}
