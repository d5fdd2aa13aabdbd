// Messages for the user from the layers below the screens: a configuration
// file that cannot be used, a printer port that failed. The program shows
// them in its error box, a tool on its standard error; which is said once,
// at start-up. Until then they go to standard error, a line each.
#pragma once

using MessageHandler = void (*)(const char* message);

// Returns the handler it replaces; nullptr brings standard error back.
MessageHandler set_message_handler(MessageHandler handler);
// Hands the message to the handler and returns when it has been shown.
void show_message(const char* message);
