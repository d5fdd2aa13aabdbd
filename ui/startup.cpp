// Start-up in its fixed order, and the command line.
#include "ui/startup.h"

ScreenImage* savescrn = nullptr;
int crow = 0, ccol = 0;
