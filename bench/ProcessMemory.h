#pragma once

#include <sys/types.h>

// The proportional set size, in KiB, of a process and all its descendants (the viewer and
// its web engine processes together).
long TreePssKb(pid_t root);
