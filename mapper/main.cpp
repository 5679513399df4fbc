// Lumimap: the program's one application object and its entry point.

#include "mapper/LumimapApp.h"

CLumimapApp theApp;

int main(int argc, char* argv[]) { return AfxWinMain(argc, argv); }
