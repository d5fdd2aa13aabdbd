// Renders a small stream for a test, whole or in chunks of a given size.
#pragma once

#include <string>

#include "render/renderer.h"
#include "tests/render/recording_sink.h"

namespace vexalo::render {

struct Rendered {
    RecordingSink sink;
    RenderReport report;
    const std::vector<RecordedPage>& pages() const { return sink.pages; }
};

inline Rendered render_bytes(Language language, const std::string& bytes, size_t chunk = 0,
                             PaperSettings paper = {}) {
    Rendered out;
    RenderOptions options;
    options.language = language;
    options.follow_stream = false;
    options.paper = paper;
    StreamRenderer renderer(out.sink, options);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (chunk == 0) chunk = bytes.size() ? bytes.size() : 1;
    for (size_t at = 0; at < bytes.size(); at += chunk)
        renderer.feed(data + at, std::min(chunk, bytes.size() - at));
    out.report = renderer.finish();
    return out;
}

// A string literal with its NUL bytes: "L\x01\x00"_b.
inline std::string operator""_b(const char* bytes, size_t size) {
    return {bytes, size};
}

// ESC followed by the given bytes.
inline std::string esc(const std::string& rest) {
    return "\x1b" + rest;
}

}  // namespace vexalo::render
