// Printer selection: the definitions of VEXALO.CFP ("v", 3, then up to 40
// printer_def records) in a pick list, the chosen one, once confirmed,
// installed into the configuration.
#pragma once

#include "printer/printer_def.h"

constexpr int PRINTERLIST_MAX = 40;

// Filled from VEXALO.CFP each time the selection runs; entries beyond those
// just read keep what they held.
extern printer_def printerlist[PRINTERLIST_MAX];

// The main menu's "Printer selection".
void get_printer();
// The same over a printer file already opened (not open: "not found").
class DosFile;
void get_printer_from(DosFile& file);
// The pick list's open routine: its title, shadow and key hints.
void pre_printer();
