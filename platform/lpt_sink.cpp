#include "platform/lpt_sink.h"

LptSink::LptSink(int port, const StopToken& stop) : port_(port) {
    lpt_begin(&stop);
}

// A flush every few milliseconds keeps a slow printer in step with the
// screen; the clock costs more than a poll, so it is read every 16th.
void LptSink::flush() {
    if (++polls_ % 16 != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - flushed_at_ < std::chrono::milliseconds(5)) return;
    flushed_at_ = now;
    lpt_flush();
}

LptSink::~LptSink() {
    if (open_) lpt_end();
}

bool LptSink::finish() {
    if (open_ && !lpt_end_until_input()) return false;
    open_ = false;
    return true;
}
