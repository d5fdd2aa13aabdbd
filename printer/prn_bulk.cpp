#include "printer/prn_bulk.h"

#include "platform/lpt.h"
#include "printer/prn_channel.h"

int prn_write(int port, const void* bytes, size_t n) {
    if (n == 0) return lpt_write(port, bytes, 0);
    // The first byte takes the channel's own way, so whatever the channel
    // does for every byte sent (seeing that failures reach the error box)
    // happens here too; the rest of the run goes to the port at once.
    const unsigned char* run = static_cast<const unsigned char*>(bytes);
    const int status = prn_putc(port, run[0]);
    return n == 1 ? status : lpt_write(port, run + 1, n - 1);
}
