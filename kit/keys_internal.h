#pragma once

void keys_reset();  // empties the queue and the look-ahead, Esc checking on
