// The help category in force: what F1 shows. Windows give theirs to it when
// they become active again; menus and forms set it as the user moves.
#pragma once

int current_help_category();
void set_current_help_category(int category);
