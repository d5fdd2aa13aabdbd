// Data-entry forms: fields in the active window, edited in the kit's private
// copies and written back to the caller's buffers only when the form is
// completed.
//
//   winpbeg(edit_attr, other_attr);
//   winpdef(row, col, buffer, "FFFF...", INP_UPPER, 1, check, help);  ...
//   winpkey(get_key, &end_flag);   optional
//   if (winpread() == 0) ...        completed; winpendkey() tells how
//
// Keys while a field is edited: printable characters (those its format
// accepts; others beep), Left, Right, Home, End, Backspace, Del, Ins (insert
// or overwrite; the cursor is a block while inserting); Enter, Down and Tab
// go to the next field, Up and Shift-Tab to the previous one (both wrap);
// Enter on the last field, or Ctrl-Enter on any, completes the form; Esc
// cancels it;
// a left click on a field moves there. The field being edited has its help
// category current.
//
// Validation runs on the field being left and, when the form completes, on
// every field in order; a routine that refuses shows its own message, and
// editing goes on in that field at the position it returned.
#pragma once

// Format characters, one per field position:
//   F  a file-name character: anything printable but * ? ; , = + < > | / [ ] "
//   X  any printable character
//   9  a digit
//   A  a letter or a blank
// Upper-case conversion for winpdef.
constexpr int INP_ASIS = 0;
constexpr int INP_UPPER = 'U';

// The field's text (as long as its format, padded with blanks, NUL ended);
// the routine may change it in place. Returns 0 when valid, else the 1-based
// position to correct.
using FieldValidator = int (*)(char* text);
// Reads a key for the form and sets *end_flag to 1 when that key completes
// the form at once (after validation), else 0.
using FormKeyFunc = int (*)(int* end_flag);

// Begins a form in the active window: edit_attr for the field being edited,
// other_attr for the others. 0, or 4 with no active window, 2 for no memory.
int winpbeg(int edit_attr, int other_attr);

// Adds a field at row, col of the active window. buffer must hold the
// format's length + 1 bytes; on completion it receives the field's text
// padded with blanks to that length. conv: INP_UPPER turns typed letters to
// upper case. mode: 1 starts with the buffer's text, 0 with a blank field.
// validate: null for none. help: the field's help category.
// 0, or 19 without winpbeg, 6 for an empty or unknown format, 5 when the
// field does not fit the window.
int winpdef(int row, int col, char* buffer, const char* format, int conv, int mode,
            FieldValidator validate, int help);

// The key function of the form being defined, and the flag it sets (null:
// the kit keeps its own). Without it the form reads keys with getxch.
int winpkey(FormKeyFunc func, int* end_flag);

// Runs the form and frees it. 0 once completed (buffers written), 1 after Esc
// (buffers untouched), -1 with the last-error code 19 (no form begun) or 7
// (no fields).
int winpread();

// The key that ended the last form run by winpread (F10, Enter, Ctrl-Enter or
// Esc); 0 before any.
int winpendkey();
