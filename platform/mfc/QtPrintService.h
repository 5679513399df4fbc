#pragma once
// The desktop's print dialog, print preview and page setup, window-modal on the view's window.

#include "platform/mfc/PrintService.h"

class QtPrintService : public PrintService {
public:
    bool ChoosePrinter(QPrinter& printer, QWidget* parent) override;
    void Preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& render) override;
    bool SetupPage(QPrinter& printer, QWidget* parent) override;
};
