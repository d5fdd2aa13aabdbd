#include "printer/prn_bulk.h"

#include "platform/lpt.h"
#include "printer/prn_channel.h"

int prn_write(int port, const void* bytes, size_t n) {
    // The channel sees to it that port failures reach the error box when it
    // sends its first byte; until a byte has gone its way, a run starts with
    // one. Then runs go to the port at once.
    static bool channel_used = false;
    if (n == 0 || channel_used) return lpt_write(port, bytes, n);
    channel_used = true;
    const unsigned char* run = static_cast<const unsigned char*>(bytes);
    const int status = prn_putc(port, run[0]);
    return n == 1 ? status : lpt_write(port, run + 1, n - 1);
}
