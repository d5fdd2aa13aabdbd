// The terminal backend: the kit's 80 x 25 screen presented on the alternate
// screen (in frames the kit writes itself on a UTF-8 terminal, otherwise
// through ncursesw), keys read as BIOS codes, mouse clicks, resizing.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/keydecode.h"

// Takes over the terminal (curses, colours, keys, the handlers that give it
// back on every way out) and installs the backend in the kit. False when
// standard input or output is no terminal, curses cannot start on it, or
// the terminal cannot put the cursor on a cell.
bool terminal_start();
// Why the last terminal_start refused, in a few words for the user (which
// TERM was not found and what to try); empty when it did not.
const std::string& terminal_start_problem();
// Gives the terminal back (terminal_restore) and takes the backend out of
// the kit. Harmless when the terminal was never started.
void terminal_stop();

// Holds the terminal for a scope: started on construction, given back on
// every way out of the scope, exceptions included.
class TerminalSession {
  public:
    TerminalSession() : ok_(terminal_start()) {}
    ~TerminalSession() { terminal_stop(); }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

class FrameWriter;

class TerminalBackend : public Backend {
  public:
    enum ColorMode { COLOR16, COLOR8, MONO };

    TerminalBackend();
    ~TerminalBackend() override;
    void present() override;
    InputEvent read_input(int timeout_ms) override;
    void beep() override;
    bool has_mouse() override { return mouse_; }
    bool has_colors() override { return colors_ != MONO; }
    void suspend() override;
    void resume() override;
    void discard_typeahead() override;
    int input_descriptor() const override;

    ColorMode color_mode() const { return colors_; }

  private:
    // The run of changed cells at or after *col on row (its first column
    // left in *col), copied into run and into shadow_; 0 at the row's end.
    int take_run(int row, int* col, Cell* run);
    void present_frame();
    void frame_notice();
    void draw_cell(int row, int col, Cell cell);  // without UTF-8
    void draw_wide_row(int row);
    void place_cursor();
    void check_size();
    void redraw_all();
    bool read_one(int wait_ms);
    void mouse_event();

    ColorMode colors_ = MONO;
    bool utf8_ = true;
    bool mouse_ = false;
    bool too_small_ = false;
    bool suspended_ = false;
    bool redraw_ = true;  // the terminal no longer matches shadow_
    std::array<Cell, SCREEN_ROWS * SCREEN_COLS> shadow_{};
    std::unique_ptr<FrameWriter> frames_;  // null: curses draws the frames
    KeyDecoder decoder_;
    std::deque<InputEvent> events_;  // clicks waiting to be delivered
};
