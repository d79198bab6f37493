// This executable carries the test book (tests/fixtures/book) in its own .rsrc section.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ContentAccess.h"
#include "uBook.h"

using namespace lectern;
namespace fs = std::filesystem;

// The running test binary is itself the package: its absolute path appears verbatim in each page
// address, and numbers outside 0 to 3 have no entry and map to about:blank.
TEST(RunningExecutable, FindsItsOwnPackage) {
    const std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(fs::path(exe).is_absolute());
    EXPECT_EQ(fs::path(exe).filename(), "test_content");

    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(HasPageResource(n)) << n;
        EXPECT_EQ(PageAddress(n), "res://" + exe + "/RT_HTML/PAGE" + std::to_string(n));
        EXPECT_EQ(PageNumberFromAddress(PageAddress(n)), n);
    }
    for (int n : {-1, 4, 1000}) {
        EXPECT_FALSE(HasPageResource(n)) << n;
        EXPECT_EQ(PageAddress(n), "about:blank");
    }
}

// Page 1's entry contains PAGE3's address; after the whole entry has been read, the stream is
// cleared and rewound so the first byte, '<', can be read again.
TEST(RunningExecutable, StreamsHoldTheEntries) {
    const auto page = OpenPageStream(1);
    std::ostringstream s;
    s << page->rdbuf();
    EXPECT_NE(s.str().find("/RT_HTML/PAGE3"), std::string::npos);
    page->clear();
    page->seekg(0);
    EXPECT_EQ(page->get(), '<');

    // Opening a page with no entry throws ResourceError, and the message names the entry.
    try {
        OpenPageStream(4);
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("RT_HTML/PAGE4"), std::string::npos) << e.what();
    }

    TBook book;
    book.LoadFromStream(*OpenManifestStream());
    EXPECT_EQ(book.Title, "Тестовая книга");
    int pages = 0;
    // The chain starts at the book object itself, so it is counted as the first of the four pages.
    for (const TPage* p = &book; p; p = p->NextPage())
        ++pages;
    EXPECT_EQ(pages, 4);
}

TEST(RunningExecutable, HiddenStringsAndVersion) {
    EXPECT_EQ(Package::Self().ReadHiddenString(0), "Скрытый Автор");
    EXPECT_EQ(Package::Self().ReadHiddenString(1), "Строка состояния тестовой книги");
    // Package strings are at most 255 bytes, as the string-table test also shows.
    EXPECT_LE(LoadPackageString(1).size(), 255u);
    EXPECT_EQ(LoadPackageString(2), "");
    EXPECT_EQ(GetVersionLabel(ExecutablePath()), "1.2.3.4 beta");
}

// Copies the binary into a temporary directory whose names hold spaces and Cyrillic; the page
// address must keep that path unchanged. The directory is removed only when the test reaches its
// end.
TEST(Package, PathsWithSpacesAndCyrillicStayUnchanged) {
    const fs::path dir = fs::temp_directory_path() / "lectern test Книги";
    fs::create_directories(dir);
    const fs::path copy = dir / "моя книга";
    fs::copy_file(ExecutablePath(), copy, fs::copy_options::overwrite_existing);
    const Package p = Package::FromFile(copy.string());
    EXPECT_EQ(p.PageAddress(2), "res://" + copy.string() + "/RT_HTML/PAGE2");
    EXPECT_EQ(GetVersionLabel(copy.string()), "1.2.3.4 beta");
    fs::remove_all(dir);
}

// /bin/sh is a readable file with no book: every lookup gives an empty result, and asking for the
// manifest throws with both the entry and the path in the message.
TEST(Package, WithoutABookEveryPageIsBlankAndTheManifestIsMissing) {
    const Package p = Package::FromFile("/bin/sh");
    EXPECT_FALSE(p.HasPageResource(0));
    EXPECT_EQ(p.PageAddress(0), "about:blank");
    EXPECT_EQ(p.LoadPackageString(0), "");
    EXPECT_EQ(p.ReadHiddenString(1), "");
    try {
        p.OpenManifestStream();
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("RT_RCDATA/MANIFEST"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("/bin/sh"), std::string::npos);
    }
    // A file that cannot be read reports why when the manifest is asked for.
    const Package broken = Package::FromFile("/nonexistent/book");
    EXPECT_THROW(broken.OpenManifestStream(), ResourceError);
}
