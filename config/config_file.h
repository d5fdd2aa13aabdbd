// Loading and saving VEXALO.CFG in the current directory: "v", version 3,
// then the record byte for byte; the two older layouts are upgraded on
// loading. A file that cannot be used is reported and the defaults go in.
#pragma once

#include "config/config_rec.h"

int get_config(config_rec* cfg);
// get_config over a file already opened (or not: then "not found"), with the
// same messages and results.
class DosFile;
int get_config_from(DosFile& file, config_rec* cfg);
// put_config of vexalo_cfg.
int save_config();
int put_config(config_rec* cfg);
