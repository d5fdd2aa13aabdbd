// Printer port selection: a one-line menu of LPT1, LPT2, LPT3 and Cancel;
// the port chosen is stored at once.
#pragma once

// The main menu's "Printer Port selection".
void get_prnport();
// The menu's open routine: its title, shadow and key hints.
void pre_prnport();
