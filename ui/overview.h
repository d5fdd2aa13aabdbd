// The product overview window of the Information menu.
#pragma once

void vexalo_info();
