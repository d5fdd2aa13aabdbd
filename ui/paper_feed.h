// The two paper-movement commands of the Print menu.
#pragma once

// Select functions of the "Form Feed" and "Line Feed" menu items: the
// configured printer's form feed, or a carriage return and line feed, on the
// configured port, each one printing operation of its own.
void print_formfeed();
void print_linefeed();
