// Which printer language a stream is read in when --model does not say:
// that of the printer chosen in VEXALO.CFG of the current directory, when
// there is one and its definition is one we ship; else none (detection).
#pragma once

#include <optional>
#include <string>

#include "render/language.h"

struct ConfiguredModel {
    std::optional<vexalo::render::Language> language;
    std::string printer;  // the configured printer's name, "" without VEXALO.CFG
};

ConfiguredModel configured_model();
