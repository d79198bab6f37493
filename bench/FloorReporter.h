#pragma once
// Runs the registered benchmarks and prints, after Google Benchmark's own table, each
// figure beside its floor: a benchmark named "X" is compared with "floor:X".

int RunBenchmarksWithFloors(int argc, char** argv);
