// Loading and saving VEXALO.CFG: "v", version 3, then the record byte for
// byte; the two older layouts are upgraded on loading.
#include <cstdio>

#include "config/config_rec.h"
#include "config/config_storage.h"
#include "config/config_upgrade.h"
#include "kit/werror.h"

namespace {

constexpr char MARK = 'v';
constexpr int VERSION = 3;

const char* const MSG_NOT_FOUND = "Configuration file not found, default configuration created";
const char* const MSG_READ_ERROR =
    "Error reading configuration file, default configuration created";
const char* const MSG_UPGRADED =
    "Older version of configuration file was found and automatically upgraded";
const char* const MSG_INVALID = "Invalid configuration file, default configuration created";

// Reads the opened file into cfg; on failure *why is the message to show
// before the defaults go in (an upgrade has shown its own before it).
int read_config(std::FILE* file, config_rec* cfg, const char** why) {
    unsigned char header[2];
    if (std::fread(header, 1, 2, file) != 2) {
        *why = MSG_READ_ERROR;
        return -1;
    }
    int upgraded;
    if (header[0] != MARK) {
        cfgchanged = 1;
        upgraded = get_configv01(file, cfg);
    } else if (header[1] == VERSION) {
        if (std::fread(cfg, 1, sizeof *cfg, file) != sizeof *cfg) {
            *why = MSG_READ_ERROR;
            return -1;
        }
        cfgchanged = 0;
        return 0;
    } else if (header[1] == 2) {
        cfgchanged = 1;
        upgraded = get_configv02(file, cfg);
    } else {
        *why = MSG_INVALID;
        return -1;
    }
    if (upgraded != 0) {
        *why = MSG_READ_ERROR;
        return -1;
    }
    wperror(MSG_UPGRADED);
    return 0;
}

}  // namespace

int get_config(config_rec* cfg) {
    std::FILE* file = open_config_file();
    const char* why = MSG_NOT_FOUND;
    int result = -1;
    if (file) {
        result = read_config(file, cfg, &why);
        std::fclose(file);
    }
    if (result == 0) return 0;
    wperror(why);
    init_config(cfg);
    return -1;
}

int put_config(config_rec* cfg) {
    const unsigned char header[2] = {MARK, VERSION};
    const char* failure = write_config_file(header, sizeof header, cfg, sizeof *cfg);
    if (failure) {
        wperror(failure);
        return -1;
    }
    cfgchanged = 0;
    return 0;
}

int save_config() {
    return put_config(&vexalo_cfg);
}
