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

// The fault of a stream that ends before a command has all its bytes:
// "the stream ends inside ESC L: 840 columns announced, 12 given".
std::string ends_inside(const std::string& command, long announced, long given,
                        const std::string& what);
inline constexpr const char* kEndsAfterEsc = "the stream ends with an ESC that starts no command";

// A byte as it is written in a command's name: "A", "SO", "0x9B".
std::string byte_name(std::uint8_t byte);

}  // namespace vexalo::render
