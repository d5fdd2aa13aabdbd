// Readers of the two older layouts of VEXALO.CFG: version 1 (no header) and
// version 2 ("v", 2). Both fill the record they are given from the old one;
// fields an old layout lacks keep what the record held.
#pragma once

#include "config/config_rec.h"
#include "platform/dos_file.h"

// The whole file from its first byte.
int get_configv01(DosFile& file, config_rec* cfg);
// The file positioned just after its two header bytes.
int get_configv02(DosFile& file, config_rec* cfg);
