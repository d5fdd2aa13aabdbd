// Shared dialogue pieces: the yes/no confirmations, the any-key line, the
// form key function and the shadow every popup window gets.
#pragma once

int confirm_update();  // 'Y', 'N' or 0 for Esc
void confirm_save_config();
void confirm_quit();  // does not return when the answer is Y
void press_any_key(int row);
int get_key(int* end_of_input);  // F10 sets *end_of_input: the form completes at once
void add_shadow();
