// A printer port as a run's byte sink: the port's job begins with the sink
// and ends at finish(), which gives way to the program's input (or when the
// sink goes away, the keyboard aside).
#pragma once

#include <chrono>

#include "platform/byte_sink.h"
#include "platform/lpt.h"
#include "platform/stop_token.h"

class LptSink : public ByteSink {
  public:
    // port 0..2; the job ends soon once stop is requested.
    LptSink(int port, const StopToken& stop);
    ~LptSink() override;
    LptSink(const LptSink&) = delete;
    LptSink& operator=(const LptSink&) = delete;

    void write(const void* bytes, size_t n) override { lpt_write(port_, bytes, n); }
    char* reserve(size_t n) override { return lpt_reserve(port_, n); }
    void commit(size_t k) override { lpt_commit(port_, k); }
    void flush() override;
    bool finish() override;

  private:
    int port_;
    bool open_ = true;
    unsigned polls_ = 0;
    std::chrono::steady_clock::time_point flushed_at_{};
};
