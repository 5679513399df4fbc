// The desktop's printing: its dialogs and the program's printer, loaded at the first print.
#include "platform/mfc/QtPrintService.h"

#include <QPrinter>

extern "C" Q_DECL_EXPORT PrintService* QuillonPrintService() {
    static QtPrintService desktop;
    return &desktop;
}

extern "C" Q_DECL_EXPORT QPrinter* QuillonPrinter() {
    // Never destroyed: it may outlive the application object's last use of it.
    static auto* printer = new QPrinter(QPrinter::HighResolution);
    return printer;
}
