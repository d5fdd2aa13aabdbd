// A printer language's reader: takes the stream in chunks of any size and
// prints on the page model. Each one is a byte-at-a-time state machine, so
// a command split between two chunks reads as if it came whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexalo::render {

class Interpreter {
  public:
    virtual ~Interpreter() = default;
    // Reads the bytes, or stops just after a command where another job may
    // begin (a reset, a form feed); how many it read.
    virtual std::size_t feed(const std::uint8_t* bytes, std::size_t size) = 0;
    // Whether the last feed stopped where another job may begin.
    bool stopped_at_job_start() const { return job_start_; }
    // After the last byte: prints what is still held and reports a command
    // the stream ended inside.
    virtual void finish() = 0;

  protected:
    bool job_start_ = false;  // set where another job may begin; feed then returns
};

}  // namespace vexalo::render
