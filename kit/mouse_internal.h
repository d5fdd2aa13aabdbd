#pragma once

void mouse_reset();  // mode 0, pointer hidden
