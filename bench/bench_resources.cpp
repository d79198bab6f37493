// Opening and indexing a package of 10,000 entries, and one lookup, against floors: reading
// the same bytes, and a lookup in a plain hash map of the same names.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "FloorReporter.h"
#include "ResWriter.h"
#include "ResourceFile.h"

using namespace lectern;

namespace {

// Half of the entries are pages and half are images, 5,000 of each.
constexpr int kEntries = 10000;

const std::string& PackagePath() {
    // Built once on first use. Every benchmark then opens the same temporary file, and writing it
    // is not part of any timing.
    static const std::string path = [] {
        std::vector<std::string> data;
        // Reserving up front means push_back never reallocates. The strings already stored do not
        // move while the entries are built from data.back().
        data.reserve(kEntries);
        std::vector<ResourceEntry> entries;
        for (int i = 0; i < kEntries; ++i) {
            // Sizes run from 200 to 3199 bytes. For example, i = 100 gives 3700 % 3000 = 700, so a
            // 900-byte entry.
            data.push_back(std::string(static_cast<std::size_t>(200 + (i * 37) % 3000), 'x'));
            const bool page = i % 2 == 0;
            // Even i gives PAGE<i/2> and odd i gives IMG<i/2>. So PAGE0 to PAGE4999 and IMG0 to
            // IMG4999.
            entries.push_back({ResourceId::Text(page ? "RT_HTML" : "RT_RCDATA"),
                               ResourceId::Text((page ? "PAGE" : "IMG") + std::to_string(i / 2)),
                               0x419, data.back()});
        }
        const std::string image = WriteRes(entries);
        const auto p = std::filesystem::temp_directory_path() / "lectern-bench-10000.res";
        std::ofstream(p, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
        return p.string();
    }();
    return path;
}

void OpenAndIndex(benchmark::State& state) {
    for (auto _ : state) {
        ResourceFile f = ResourceFile::Open(PackagePath());
        // Reads the entry count so the open-and-index work cannot be optimised away.
        benchmark::DoNotOptimize(f.Entries().size());
    }
}

// Reading every byte of the file once: what any reader must at least do.
void FloorOpenAndIndex(benchmark::State& state) {
    std::string buffer;
    for (auto _ : state) {
        std::ifstream in(PackagePath(), std::ios::binary);
        // Reads the whole file into one string on every iteration. The buffer is reused across
        // iterations.
        buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(buffer.data());
    }
}

void Lookup(benchmark::State& state) {
    const ResourceFile f = ResourceFile::Open(PackagePath());
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Find("rt_html", "page2500"));
}

void FloorLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kEntries; ++i)
        map.emplace((i % 2 ? "RT_RCDATA/IMG" : "RT_HTML/PAGE") + std::to_string(i / 2), i);
    const std::string key = "RT_HTML/PAGE2500";
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(key));
}

} // namespace

// The "floor:" names pair each figure with its floor in RunBenchmarksWithFloors' summary.
BENCHMARK(OpenAndIndex)->Name("open and index 10000 entries")->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorOpenAndIndex)->Name("floor:open and index 10000 entries")->Unit(benchmark::kMicrosecond);
BENCHMARK(Lookup)->Name("lookup by type and name");
BENCHMARK(FloorLookup)->Name("floor:lookup by type and name");

int main(int argc, char** argv) { return RunBenchmarksWithFloors(argc, argv); }
