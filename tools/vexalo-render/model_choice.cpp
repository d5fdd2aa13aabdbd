/*
 * Takes the printer's name from VEXALO.CFG and looks up its language; without that file both stay
 * empty.
 */
#include "tools/vexalo-render/model_choice.h"

#include <cstring>

#include "base/dos_names.h"
#include "config/config_file.h"
#include "config/config_rec.h"

ConfiguredModel configured_model() {
    ConfiguredModel model;
    if (!dos_file_exists("VEXALO.CFG")) return model;
    init_config(&vexalo_cfg);
    get_config(&vexalo_cfg);
    const printer_def& def = vexalo_cfg.printer;
    // The length is bounded by the field, so a name that fills it needs no closing zero.
    model.printer.assign(def.name, strnlen(def.name, sizeof def.name));
    model.language = vexalo::render::language_of_printer(model.printer);
    return model;
}
