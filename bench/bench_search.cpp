// Search speed: the first and a repeated search on the sample book and on a generated book
// a hundred times its size, against a plain substring scan over the same lower-cased texts.
//
//   build/bench/bench_search

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "ContentAccess.h"
#include "FloorReporter.h"
#include "ResWriter.h"
#include "Search.h"
#include "uBook.h"

using namespace lectern;

namespace {

const char* const kQuery = "процессор";

// Owns both the package and the book loaded from its manifest. The book starts out as an empty
// TBook.
struct Book {
    std::unique_ptr<Package> package;
    std::unique_ptr<TBook> book = std::make_unique<TBook>();
};

// The sample book that this executable carries.
Book& Sample() {
    // Built on the first benchmark that uses it and shared by all later ones.
    static Book b = [] {
        Book x;
        x.package = std::make_unique<Package>(Package::Self());
        x.book->LoadFromStream(*x.package->OpenManifestStream());
        return x;
    }();
    return b;
}

// The sample's pages a hundred times over: 5,000 pages in one flat book.
Book& Big() {
    // Kept as a static so the package image outlives the lambda that writes it.
    static std::string image;
    static Book b = [] {
        const Package& s = Package::Self();
        int pages = 0;
        // Counts the sample's pages by probing indexes until the first missing one.
        while (s.HasPageResource(pages))
            ++pages;
        std::string manifest = "<Book Version=\"1\" Title=\"Большая книга\">";
        std::vector<std::string> names;
        std::vector<ResourceEntry> entries;
        const int total = 5000;
        names.reserve(total);
        for (int n = 0; n < total; ++n) {
            // Adds one Part per page after the first, so 4,999 Part elements.
            if (n > 0)
                manifest += "<Part Title=\"Раздел " + std::to_string(n) + "\"/>";
            names.push_back("PAGE" + std::to_string(n));
        }
        manifest += "</Book>";
        for (int n = 0; n < total; ++n)
            entries.push_back({ResourceId::Text("RT_HTML"), ResourceId::Text(names[static_cast<std::size_t>(n)]),
                               0x419, s.PageBytes(n % pages)});
        entries.push_back({ResourceId::Text("RT_RCDATA"), ResourceId::Text("MANIFEST"), 0x419, manifest});
        image = WriteRes(entries);
        const auto path = std::filesystem::temp_directory_path() / "lectern-bench-5000.res";
        std::ofstream(path, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
        Book x;
        x.package = std::make_unique<Package>(Package::FromFile(path.string()));
        x.book->LoadFromStream(*x.package->OpenManifestStream());
        return x;
    }();
    return b;
}

void First(benchmark::State& state, Book& (*book)()) {
    Book& b = book();
    for (auto _ : state) {
        // A new BookSearch on every iteration, so the timing includes whatever work the first Find
        // on a fresh search does.
        BookSearch search(*b.book, *b.package);
        benchmark::DoNotOptimize(search.Find(kQuery).size());
    }
}

void Repeated(benchmark::State& state, Book& (*book)()) {
    Book& b = book();
    BookSearch search(*b.book, *b.package);
    // One untimed search first, so the loop measures only repeated searches on a warmed-up
    // BookSearch.
    search.Find(kQuery);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find(kQuery).size());
}

// A plain substring scan over the same lower-cased texts.
void Scan(benchmark::State& state, Book& (*book)()) {
    Book& b = book();
    BookSearch search(*b.book, *b.package);
    std::vector<std::string> texts;
    for (int i = 0; i < search.PageCount(); ++i)
        if (b.package->HasPageResource(i))
            texts.push_back(search.LoweredText(i));
    const std::string q = kQuery;
    for (auto _ : state) {
        int hits = 0;
        for (const auto& t : texts)
            hits += t.find(q) != std::string::npos;
        benchmark::DoNotOptimize(hits);
    }
}

} // namespace

BENCHMARK_CAPTURE(First, sample, Sample)->Name("sample: first search")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Repeated, sample, Sample)->Name("sample: repeated search")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scan, sample, Sample)->Name("floor:sample: repeated search")->Unit(benchmark::kMicrosecond);
// Fixed at three iterations, since every one of them rebuilds the search over 5,000 pages.
BENCHMARK_CAPTURE(First, big, Big)->Name("5000 pages: first search")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Repeated, big, Big)->Name("5000 pages: repeated search")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scan, big, Big)->Name("floor:5000 pages: repeated search")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksWithFloors(argc, argv); }
