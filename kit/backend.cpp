#include "kit/backend.h"

namespace {
Backend* installed = nullptr;
}

void Backend::discard_typeahead() {
    // Bounded, so a backend that never runs dry cannot hang the kit.
    for (int i = 0; i < 4096; ++i) {
        if (read_input(0).kind == InputEvent::NONE) return;
    }
}

void kit_set_backend(Backend* backend) {
    installed = backend;
}

Backend* kit_backend() {
    return installed;
}
