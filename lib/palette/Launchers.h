#pragma once
// Starting a sibling program from the folder that the installation recorded in the machine
// store. Each returns 0 when the program was started and -1 otherwise (no folder value,
// no executable there, or it did not start); callers ignore the result.

// The palette holder, with the argument "remote".
int LaunchSwatchPicker();
// The gradient designer, without arguments.
int LaunchHueRamp();
