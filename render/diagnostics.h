// What an interpreter met that it could not print: unknown commands (each
// skipped by its letter alone) and the first fault of the stream.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vexalo::render {

struct Diagnostics {
    std::map<std::string, long> skipped;  // unknown commands by name, with their counts
    std::string error;                    // the first fault; empty when there was none

    void skip(const std::string& command) { ++skipped[command]; }
    void fail(const std::string& message) {
        if (error.empty()) error = message;
    }
};

// A byte as it is written in a command's name: "A", "SO", "0x9B".
std::string byte_name(std::uint8_t byte);

}  // namespace vexalo::render
