// Arbitrary text as a help source: whatever the compiler accepts, printed
// back and compiled again, gives the very same help file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "help/help_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    HelpSource source;
    std::string error;
    if (!help_source_parse(text, "fuzz.txt", source, error)) return 0;
    const std::string first = help_file_build(source);
    std::string back;
    if (!help_file_to_source(first, back, error)) std::abort();
    HelpSource again;
    if (!help_source_parse(back, "back.txt", again, error)) std::abort();
    if (help_file_build(again) != first) std::abort();
    return 0;
}
