/*
 * Fills the global vexalo_cfg and can put a printer from a printer file into it.
 * load_configuration has to run before choose_printer, because init_config would set the defaults
 * over an installed printer. choose_printer and printer_names both start from read_printers, which
 * finds, reads and decodes the file, and they pass its error on unchanged.
 */
#include "tools/vexalo-catalog/printer_choice.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "base/dos_names.h"
#include "config/config_file.h"
#include "config/config_rec.h"
#include "platform/host_file.h"
#include "printer/cfp_source.h"

namespace {

// The name may fill its whole array with no terminator, so strnlen stops at the array's end.
std::string name_of(const printer_def& def) {
    return std::string(def.name, strnlen(def.name, sizeof def.name));
}

// An exact name wins; else the only one that matches without regard to case.
const printer_def* find_printer(const std::vector<printer_def>& printers, const std::string& name) {
    const printer_def* loose = nullptr;
    int loose_count = 0;
    for (const printer_def& def : printers) {
        // An exact match returns at once, even after loose ones. With "Draft" and "DRAFT" in the
        // file, "DRAFT" finds the second, while "draft" matches both loosely, counts 2 and gets
        // null.
        if (name_of(def) == name) return &def;
        if (strcasecmp(name_of(def).c_str(), name.c_str()) == 0) loose = &def, ++loose_count;
    }
    return loose_count == 1 ? loose : nullptr;
}

// Each name brings its own line break in front, so the list can follow a colon directly.
std::string names_list(const std::vector<printer_def>& printers) {
    std::string list;
    for (const printer_def& def : printers) list += "\n  " + name_of(def);
    return list;
}

}  // namespace

void load_configuration() {
    init_config(&vexalo_cfg);
    if (dos_file_exists("VEXALO.CFG")) get_config(&vexalo_cfg);
}

namespace {

// The definitions of the printer file (its path in *path); false with
// *error set when it cannot be found or read.
bool read_printers(const std::string& cfp_path, std::vector<printer_def>* printers,
                   std::string* path, std::string* error) {
    *path = cfp_path;
    if (path->empty()) {
        const std::optional<std::string> found = data_file_path("VEXALO.CFP");
        if (!found) {
            *error = "VEXALO.CFP not found (in the current directory or the data directory)";
            return false;
        }
        *path = *found;
    }
    std::string bytes, why, note;
    if (!read_host_file(*path, &bytes)) {
        *error = "cannot read " + *path + ": " + std::strerror(errno);
        return false;
    }
    // The false has the bytes read as a printer file, not as a configuration.
    if (!cfp_read_image(bytes, false, printers, &why, &note)) {
        *error = *path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

bool printer_names(const std::string& cfp_path, std::vector<std::string>* names,
                   std::string* error) {
    std::vector<printer_def> printers;
    std::string path;
    if (!read_printers(cfp_path, &printers, &path, error)) return false;
    // Names are added behind whatever the caller's vector already holds.
    for (const printer_def& def : printers) names->push_back(name_of(def));
    return true;
}

bool choose_printer(const std::string& name, const std::string& cfp_path, std::string* error) {
    std::vector<printer_def> printers;
    std::string path;
    if (!read_printers(cfp_path, &printers, &path, error)) return false;
    // def points into printers, so the vector must stay unchanged until the printer is installed.
    const printer_def* def = find_printer(printers, name);
    if (!def) {
        *error = "no printer \"" + name + "\" in " + path +
                 (printers.empty() ? " (it holds none)" : "; it holds:" + names_list(printers));
        return false;
    }
    install_printer(&vexalo_cfg, *def);
    return true;
}
