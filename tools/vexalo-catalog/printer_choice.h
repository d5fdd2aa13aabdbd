// The printer of a catalogue run: VEXALO.CFG's when the current directory
// holds one (loaded by the program's own loader), else the built-in one, or a
// definition chosen by name from a printer file.
#pragma once

#include <string>
#include <vector>

// Fills vexalo_cfg: the defaults, then VEXALO.CFG when there is one. The
// loader's messages go wherever the kit's error box goes.
void load_configuration();

// Installs the printer called name from cfp_path ("" for VEXALO.CFP of the
// current or the data directory) as the printer selection does. False with
// *error set when the file or the name is not there.
bool choose_printer(const std::string& name, const std::string& cfp_path, std::string* error);

// The names of the printer file's definitions, in its order (the file as
// for choose_printer); false with *error set when it cannot be read.
bool printer_names(const std::string& cfp_path, std::vector<std::string>* names,
                   std::string* error);
