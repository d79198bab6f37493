/*
 * Reads the same book from several resource containers (.res files and PE32 and PE32+ executables)
 * through ResourceFile and checks that they agree. It then covers name lookup, string tables,
 * WriteRes round trips, damaged and foreign input, version labels and page addresses. Listing
 * turns a file into sorted lines, so containers that store their entries in different orders
 * compare equal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ContentAccess.h"
#include "ResWriter.h"
#include "ResourceFile.h"
#include "uCommon.h"

using namespace lectern;

namespace {

// The fixture directory comes from the LECTERN_FIXTURES build definition.
const std::string kRc = std::string(LECTERN_FIXTURES) + "/rc/";

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "type/name/language/size" of every entry, sorted: the compilers differ in order only.
std::vector<std::string> Listing(const ResourceFile& f) {
    // Each line ends with the entry's data bytes, so equal listings also mean equal content.
    std::vector<std::string> out;
    for (const auto& e : f.Entries())
        out.push_back(e.type.ToString() + "/" + e.name.ToString() + "/" +
                      std::to_string(e.language) + "/" + std::string(e.data));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(ResourceFile, IndependentCompilersAndLinkersGiveTheSameBook) {
    const ResourceFile windres = ResourceFile::Open(kRc + "book.windres.res");
    EXPECT_EQ(windres.Container(), ResourceContainer::Res);
    ASSERT_EQ(windres.Entries().size(), 6u);
    const auto expected = Listing(windres);
    for (const char* other : {"book.llvm-rc.res", "book.pe32.exe", "book.pe32plus.exe"})
        EXPECT_EQ(Listing(ResourceFile::Open(kRc + other)), expected) << other;
    EXPECT_EQ(ResourceFile::Open(kRc + "book.pe32.exe").Container(), ResourceContainer::Pe);

    // The entry's bytes must equal the standalone page file exactly.
    const ResourceEntry* page = windres.Find("RT_HTML", "PAGE1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->data, Slurp(kRc + "page1.html"));
    EXPECT_EQ(page->language, 0x0419);
}

// Text lookups ignore case. A numeric type never matches a text one, "#6" is not read as the
// number 6, and the numeric string type with numeric name 1 is found.
TEST(ResourceFile, LookupIgnoresCaseAndKeepsStringAndNumericTypesApart) {
    const ResourceFile f = ResourceFile::Open(kRc + "book.pe32.exe");
    EXPECT_NE(f.Find("rt_html", "page0"), nullptr);
    EXPECT_NE(f.Find("RT_RCDATA", "Manifest"), nullptr);
    EXPECT_EQ(f.Find("RT_HTML", "PAGE2"), nullptr);
    EXPECT_EQ(f.Find(ResourceId::Number(23), ResourceId::Text("PAGE0")), nullptr);
    EXPECT_EQ(f.Find("#6", "#1"), nullptr);
    EXPECT_NE(f.Find(ResourceId::Number(kRtString), ResourceId::Number(1)), nullptr);
}

TEST(ResourceFile, StringTableEntries) {
    const ResourceFile f = ResourceFile::Open(kRc + "book.llvm-rc.res");
    // String tables hold 16 ids per block, named id / 16 + 1, so ids 0 to 15 live in block 1 and
    // id 17 belongs to block 2, which this file lacks.
    EXPECT_EQ(f.LoadString(1), "KDxaRzEmjUsgQ141Z2BBRnImSzk0HjUzYWE8M1BGPQ==");
    EXPECT_EQ(f.LoadString(0), "");
    EXPECT_EQ(f.LoadString(17), "");  // another block

    const std::string longText(300, 'x');
    // Slot 0 is longer than 255 characters, slot 2 holds a NUL, and slot 15 is the last slot of
    // the block.
    const std::string block = BuildStringBlock({{0, longText}, {2, std::string("ab\0cd", 5)},
                                                {15, "последняя"}});
    const std::string image = WriteRes(
        {ResourceEntry{ResourceId::Number(kRtString), ResourceId::Number(1), 0x419, block}});
    const ResourceFile g = ResourceFile::FromBytes(image, "strings");
    // Reading caps a string at 255 characters and stops at a NUL; slot 1 has no text.
    EXPECT_EQ(g.LoadString(0), std::string(255, 'x'));
    EXPECT_EQ(g.LoadString(2), "ab");
    EXPECT_EQ(g.LoadString(15), "последняя");
    EXPECT_EQ(g.LoadString(1), "");

    // A block cut short lacks its later entries, or their ends, instead of failing.
    for (const auto& [cut, text] : std::vector<std::pair<std::size_t, std::string>>{
             {641, ""}, {650, "посл"}}) {
        const std::string part = block.substr(0, cut);
        const std::string shortImage = WriteRes({ResourceEntry{
            ResourceId::Number(kRtString), ResourceId::Number(1), 0x419, part}});
        EXPECT_EQ(ResourceFile::FromBytes(shortImage, "short").LoadString(15), text) << cut;
    }
}

TEST(ResourceFile, WriterOutputReadsBack) {
    const std::string binary("\0\1\2", 3);
    const std::vector<ResourceEntry> entries = {
        {ResourceId::Text("RT_HTML"), ResourceId::Text("PAGE0"), 0x419, "<html>"},
        {ResourceId::Text("RT_RCDATA"), ResourceId::Text("IMG0"), 0x419, binary},
        {ResourceId::Number(16), ResourceId::Number(1), 0x419, ""},
        {ResourceId::Text("Тип"), ResourceId::Text("имя"), 0, "x"},
    };
    const std::string image = WriteRes(entries);
    // The written image is padded to a multiple of 4 bytes.
    EXPECT_EQ(image.size() % 4, 0u);
    const ResourceFile f = ResourceFile::FromBytes(image, "written");
    ASSERT_EQ(f.Entries().size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(f.Entries()[i].type, entries[i].type);
        EXPECT_EQ(f.Entries()[i].name, entries[i].name);
        EXPECT_EQ(f.Entries()[i].data, entries[i].data);
    }
    // Lookup ignores case for Cyrillic names too.
    EXPECT_NE(f.Find("тип", "ИМЯ"), nullptr);
}

// Every damaged copy either reads or fails with a message naming the file; none crashes or
// reads outside the bytes (the sanitizer build checks the latter).
TEST(ResourceFile, DamagedFilesFailCleanly) {
    // Every prefix of each fixture, and every copy with one byte set to 0x00, 0x7F or 0xFF, is
    // parsed. A successful read must give data no longer than the input; a failure must give a
    // message that starts with the file name, which rfind(prefix, 0) == 0 tests.
    for (const char* name : {"book.windres.res", "book.pe32.exe", "book.pe32plus.exe"}) {
        const std::string bytes = Slurp(kRc + name);
        auto tryRead = [&](const std::string& damaged, const std::string& how) {
            try {
                const ResourceFile f = ResourceFile::FromBytes(damaged, "damaged.bin");
                for (const auto& e : f.Entries())
                    ASSERT_LE(e.data.size(), damaged.size());
            } catch (const ResourceError& e) {
                EXPECT_EQ(std::string(e.what()).rfind("damaged.bin: ", 0), 0u)
                    << name << " " << how << ": " << e.what();
            }
        };
        for (std::size_t n = 0; n < bytes.size(); ++n)
            tryRead(bytes.substr(0, n), "cut at " + std::to_string(n));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            for (unsigned char v : {0x00, 0x7F, 0xFF}) {
                std::string d = bytes;
                d[i] = static_cast<char>(v);
                tryRead(d, "byte " + std::to_string(i) + "=" + std::to_string(v));
            }
    }
}

// Each foreign input must throw with "f: " first and the given reason in the message; a missing
// path and a directory must also fail to open.
TEST(ResourceFile, RejectsWhatIsNoResourceFile) {
    const struct {
        std::string bytes, message;
    } cases[] = {
        {"", "the file is empty"},
        {"plain text", "not an ELF, PE or .res file"},
        {"\x7f" "ELF", "truncated ELF header"},
        {"MZ", "lies outside the file"},
    };
    for (const auto& c : cases) {
        try {
            ResourceFile::FromBytes(c.bytes, "f");
            ADD_FAILURE() << c.message;
        } catch (const ResourceError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("f: ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ResourceFile::Open("/nonexistent/book"), ResourceError);
    EXPECT_THROW(ResourceFile::Open("/tmp"), ResourceError);
}

// The .res file and the executable give the same label, and a resource built with
// BuildVersionResource keeps its label when its language and code page change.
TEST(VersionLabel, FromVersionResources) {
    EXPECT_EQ(GetVersionLabel(kRc + "book.windres.res"), "2.0.0.103 beta");
    EXPECT_EQ(GetVersionLabel(kRc + "book.pe32.exe"), "2.0.0.103 beta");
    // The first translation's block has no FileVersion; keys match without regard to case.
    EXPECT_EQ(GetVersionLabel(kRc + "version2.windres.res"), "3.1.0.7 beta");

    VersionFields fields;
    fields.fileVersion = "2.0.0.103";
    fields.productVersion = "2.0.0.0";
    fields.companyName = "Lectern";
    EXPECT_EQ(VersionLabelFromResource(BuildVersionResource(fields)), "2.0.0.103 beta");
    fields.language = 0x0C0A;
    fields.codePage = 0x04E4;
    EXPECT_EQ(VersionLabelFromResource(BuildVersionResource(fields)), "2.0.0.103 beta");
}

// A file without version data and raw garbage both give ""; the loop over truncated prefixes
// checks only that no call faults.
TEST(VersionLabel, EmptyWhenThereIsNone) {
    EXPECT_EQ(GetVersionLabel(""), "");
    EXPECT_EQ(GetVersionLabel("/nonexistent/file"), "");
    EXPECT_EQ(GetVersionLabel(kRc + "page0.html"), "");
    EXPECT_EQ(GetVersionLabel("/bin/sh"), "");  // ELF without .rsrc
    EXPECT_EQ(VersionLabelFromResource(""), "");
    EXPECT_EQ(VersionLabelFromResource(std::string(200, '\xFF')), "");
    // Damaged resources give a label or nothing, never a fault.
    const std::string good = BuildVersionResource({"1.0", "1.0", "x", 0x419, 1251});
    for (std::size_t n = 0; n < good.size(); ++n)
        VersionLabelFromResource(good.substr(0, n));
}

// Only an address ending exactly in "RT_HTML/PAGE" plus an int gives a number. Fragments, queries,
// lower case, other paths, a missing number, values beyond the int range and a repeated path are
// all rejected, while a minus sign is accepted. PageResourceName is the reverse.
TEST(ContentNames, PageNumberFromAddress) {
    const struct {
        const char* address;
        std::optional<int> page;
    } cases[] = {
        {"res://C:\\Books\\book.exe/RT_HTML/PAGE7", 7},
        {"res:///home/ann/Мои книги/book/RT_HTML/PAGE12", 12},
        {"res://C:\\Books\\book.exe/RT_HTML/PAGE7#top", std::nullopt},
        {"res://C:\\Books\\book.exe/RT_HTML/PAGE7?x=1", std::nullopt},
        {"res://C:\\Books\\book.exe/rt_html/page7", std::nullopt},
        {"res://C:\\Books\\book.exe/RT_HTML/ext/clip.avi", std::nullopt},
        {"res://x/RT_HTML/PAGE", std::nullopt},
        {"res://x/RT_HTML/PAGE-1", -1},
        {"res://x/RT_HTML/PAGE2147483647", 2147483647},
        {"res://x/RT_HTML/PAGE2147483648", std::nullopt},
        {"res://x/RT_HTML/PAGE99999999999999999999", std::nullopt},
        {"res://a/RT_HTML/PAGE1/RT_HTML/PAGE2", std::nullopt},
        {"http://example.org/", std::nullopt},
        {"about:blank", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageNumberFromAddress(c.address), c.page) << c.address;
    EXPECT_EQ(PageResourceName(0), "PAGE0");
    EXPECT_EQ(PageResourceName(10), "PAGE10");
    EXPECT_EQ(PageResourceName(-1), "PAGE-1");
}
