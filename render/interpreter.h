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
    virtual void feed(const std::uint8_t* bytes, std::size_t size) = 0;
    // After the last byte: prints what is still held and reports a command
    // the stream ended inside.
    virtual void finish() = 0;
};

}  // namespace vexalo::render
