// The program's two ways out.
#pragma once

[[noreturn]] void normal_exit();
// Status 0 returns at once; 1 (window kit failure), 2 (syntax) and 3 (no
// memory) print their line and end the program with that exit code.
void error_exit(int status);
