/*
 * Routes each message to one process-wide handler, or to standard error while none is set.
 */
#include "platform/user_message.h"

#include <cstdio>

namespace {

MessageHandler handler = nullptr;

}  // namespace

MessageHandler set_message_handler(MessageHandler new_handler) {
    const MessageHandler old = handler;
    handler = new_handler;
    return old;
}

void show_message(const char* message) {
    // A null message becomes an empty one, so handlers get a valid string.
    if (!message) message = "";
    if (handler)
        handler(message);
    else
        std::fprintf(stderr, "%s\n", message);
}
