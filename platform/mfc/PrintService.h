#pragma once
// The desktop's printing: the program's printer (chosen by print setup and kept for the
// run), the print dialog, the print preview and the page setup. One replaceable service,
// so that tests print to a PDF file without a dialog. The desktop's printing is the module
// "quillon_printing" (QtPrintService), loaded at the first print.

#include <functional>

class QPrinter;
class QWidget;

class PrintService {
public:
    virtual ~PrintService() = default;

    // The print dialog for the printer; false when the user cancelled.
    virtual bool ChoosePrinter(QPrinter& printer, QWidget* parent) = 0;
    // Shows the pages that render draws on the printer, until the user closes the preview
    // (printing from it, when asked).
    virtual void Preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render) = 0;
    // The page setup dialog for the printer; false when the user cancelled.
    virtual bool SetupPage(QPrinter& printer, QWidget* parent) = 0;

    // The service in use: the desktop's dialogs unless a test replaced it.
    static PrintService& Current();
    // Puts another service in place (not owned); null brings back the desktop's.
    static void Replace(PrintService* service);
};

// The program's printer, made at its first use and kept for the program's life, so that
// print setup holds for every later print; null when printing cannot be loaded.
QPrinter* AfxGetPrinter();
