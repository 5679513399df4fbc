// Corvane Paint: the program's one application object and its entry point.

#include "paint/shell/Corvane_paintApp.h"

CCorvane_paintApp theApp(kCorvanePaintConstants);

int main(int argc, char* argv[]) { return AfxWinMain(argc, argv); }
