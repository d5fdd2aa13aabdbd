// The kit's last-error code and its texts.
#pragma once

#include <cstddef>
#include <string>

enum WError : int {
    W_NOERROR = 0,
    W_ESCPRESS = 1,
    W_ALLOCERR = 2,
    W_NOTFOUND = 3,
    W_NOACTIVE = 4,
    W_INVCOORD = 5,
    W_INVFORMT = 6,
    W_NOINPDEF = 7,
    W_STRLONG = 8,
    W_INVBTYPE = 9,
    W_NOBORDER = 10,
    W_NOHIDDEN = 11,
    W_NOTHIDD = 12,
    W_NOSELECT = 13,
    W_NOITEMS = 14,
    W_NOMNUEND = 15,
    W_NOMNUDEF = 16,
    W_NOMNUBEG = 17,
    W_NOFRMDEF = 18,
    W_NOFRMBEG = 19,
    W_NOHLPREC = 20,
    W_HLPSTKOV = 21,
    W_HLPSTKUN = 22,
    W_DOSERROR = 23,
};

int werrno();
void set_werrno(int code);
const char* werrmsg();             // text of the current code
const char* werrmsg_of(int code);  // "" is never returned; unknown codes say so

// The error box: "[ Error ]" in bright white on red, the message in yellow,
// the bell, a wait for a key, then it closes. Three rows, two below the screen
// cursor (four above it from row 21 on), centred across the screen and as
// wide as the message with a blank either side (never narrower than its
// title; a message wider than the screen is cut, so messages are fitted to
// WPERROR_TEXT_MAX first). The hot keys stay on while it waits, so help and
// the quit prompt open over it; the cursor comes back as it was.
void wperror(const char* message);

// The widest message the error box shows whole.
constexpr size_t WPERROR_TEXT_MAX = 76;
// head + middle + tail in at most width characters. A middle that does not
// fit (a path, a command) is shortened in its middle, "..." standing for what
// is left out, down to ten characters; if that is not enough, the tail is
// cut at its end. The head, the message's point, stays whole.
std::string fit_message(const std::string& head, const std::string& middle, const std::string& tail,
                        size_t width = WPERROR_TEXT_MAX);

// Where the error messages go in a program without a screen: while a sink is
// set, wperror hands it the message and returns at once (no window, no bell,
// no wait). Returns the sink it replaces; nullptr brings the box back.
using ErrorSink = void (*)(const char* message);
ErrorSink wperror_set_sink(ErrorSink sink);
