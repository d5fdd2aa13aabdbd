// The program's start: the user's screen kept for the end, the hot keys, the
// configuration, the command-line switches and the screen frame.
#pragma once

struct ScreenImage;

extern ScreenImage* savescrn;  // the user's screen as it was at start
extern int crow, ccol;         // the cursor on it

// True when every argument after the program name is "-" or "/" followed by
// switch letters b, c, m in either case. Checked before the terminal is
// touched, so a bad command line leaves the user's screen as it was.
bool cmd_line_valid(int argc, const char* const* argv);

// The kit's video parameter a switch letter sets, in either case: c 1
// (snow checking), b 2 (BIOS writing), m 3 (monochrome); 0 for any other.
int video_param(char letter);

// Start-up before the command line: video, the user's screen and cursor
// saved, mouse, Alt-X, default configuration, help.
void initialize();
// Applies the switches; any error ends the program with the syntax text.
void parse_cmd_line(int argc, const char* const* argv);
// The program's open function for the help window: its shadow, its key
// hint, and Alt-X over it.
void pre_help();
// Defines help on F1 with the colours now in the configuration.
void define_help();
// Removes the help definition and defines it again with the current colours.
void redefine_help();
// The whole start and the menu loop; ends the program.
[[noreturn]] void run_vexalo(int argc, const char* const* argv);
