#include "config/config_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "config/config_rec.h"
#include "config/config_upgrade.h"
#include "platform/dos_file.h"
#include "platform/safe_replace.h"
#include "platform/user_message.h"

namespace {

const char* const CONFIG_NAME = "VEXALO.CFG";
constexpr unsigned char MARK = 'v';
// The record is stored as it lies in memory, so a change to the layout of config_rec needs a new
// number here and an upgrade branch for the old one.
constexpr unsigned char VERSION = 3;

const char* const MSG_NOT_FOUND = "Configuration file not found, default configuration created";
const char* const MSG_READ_ERROR =
    "Error reading configuration file, default configuration created";
const char* const MSG_UPGRADED =
    "Older version of configuration file was found and automatically upgraded";
const char* const MSG_INVALID = "Invalid configuration file, default configuration created";

const char* const MSG_OPEN = "Error Opening Configuration File";
const char* const MSG_WRITE_VERSION = "Error Writing Configuration File Version";
const char* const MSG_WRITE = "Error Writing Configuration File";
const char* const MSG_NOT_REPLACED = "Configuration file could not be read, so it is not replaced";

// Set when the VEXALO.CFG found at loading could not be read: it holds
// settings never seen here (another user's, say), so no save replaces it.
bool unread_file_kept = false;

// Whether VEXALO.CFG exists but cannot be opened for reading (errno: why);
// a program out of descriptors or memory cannot tell.
bool exists_unreadable(DosFile& file) {
    if (file.open_read(CONFIG_NAME)) return false;
    return errno != ENOENT && errno != EMFILE && errno != ENFILE && errno != ENOMEM;
}

// Reads the opened file into cfg; on failure *why is the message to show
// before the defaults go in (an upgrade has shown its own before it).
int read_config(DosFile& file, config_rec* cfg, const char** why) {
    unsigned char header[2];
    if (file.read(header, 2) != 2) {
        *why = MSG_READ_ERROR;
        return -1;
    }
    int upgraded;
    // A file without the mark is taken for the first version. Its first two bytes have already
    // been read when get_configv01 gets the file.
    if (header[0] != MARK) {
        cfgchanged = 1;
        upgraded = get_configv01(file, cfg);
    } else if (header[1] == VERSION) {
        if (file.read(cfg, sizeof *cfg) != sizeof *cfg) {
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
    show_message(MSG_UPGRADED);
    return 0;
}

// The file is replaced only once header and record are both written, so a
// failed save leaves the previous one whole. A VEXALO.CFG that is a link is
// the user's own way to keep it elsewhere: the file it points to is saved.
const char* write_config(const config_rec* cfg) {
    const unsigned char header[2] = {MARK, VERSION};
    SafeReplace out(SafeReplace::links::follow);
    if (!out.create(CONFIG_NAME)) return MSG_OPEN;
    if (!out.write(header, sizeof header)) return MSG_WRITE_VERSION;
    if (!out.write(cfg, sizeof *cfg) || !out.commit()) return MSG_WRITE;
    return nullptr;
}

}  // namespace

int get_config(config_rec* cfg) {
    DosFile file;
    unread_file_kept = exists_unreadable(file);
    if (unread_file_kept) {
        const std::string why = std::string("Configuration file unreadable (") +
                                std::strerror(errno) + "), defaults used";
        show_message(why.c_str());
        init_config(cfg);
        return -1;
    }
    return get_config_from(file, cfg);
}

// Returns -1 when the defaults were put in; cfg is filled then as well, replacing what a broken
// read left in it.
int get_config_from(DosFile& file, config_rec* cfg) {
    const char* why = MSG_NOT_FOUND;
    if (file.is_open() && read_config(file, cfg, &why) == 0) return 0;
    show_message(why);
    init_config(cfg);
    return -1;
}

int put_config(config_rec* cfg) {
    DosFile existing;
    if (unread_file_kept || exists_unreadable(existing)) {
        show_message(MSG_NOT_REPLACED);
        return -1;
    }
    existing.close();
    if (const char* failure = write_config(cfg)) {
        show_message(failure);
        return -1;
    }
    cfgchanged = 0;
    return 0;
}

int save_config() {
    return put_config(&vexalo_cfg);
}
