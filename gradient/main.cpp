// hue_ramp: the program's one application object and its entry point.

#include "gradient/Hue_rampApp.h"

CHue_rampApp theApp;

int main(int argc, char* argv[]) { return AfxWinMain(argc, argv); }
