// swatchPicker: the program's one application object and its entry point.

#include "holder/SwatchPickerApp.h"

CSwatchPickerApp theApp;

int main(int argc, char* argv[]) { return AfxWinMain(argc, argv); }
