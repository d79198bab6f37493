/*
 * Tests how TBook::LoadFromStream reads an XML manifest into a tree of pages. Most tests load a
 * string through Load and compare the result with an outline made of title@depth pairs in reading
 * order, plus the book's own fields. Table-driven cases cover the structural rules, the handling
 * of Info under each Version, encodings and external entities. There are two failure modes: an
 * error during reading keeps the pages read so far, while a document that cannot be parsed leaves
 * a new book's defaults untouched.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "uBook.h"

using namespace lectern;

namespace {

// "title@depth" of every page in reading order, joined by spaces; the book is skipped.
std::string Outline(const TBook& book) {
    // The walk starts at book.NextPage(), so the book itself is not listed; a page directly under
    // the book therefore has depth 1.
    std::string out;
    for (const TPage* p = book.NextPage(); p; p = p->NextPage()) {
        int depth = 0;
        for (const TPage* q = p->Parent; q; q = q->Parent)
            ++depth;
        if (!out.empty())
            out += ' ';
        out += p->Title + "@" + std::to_string(depth);
    }
    return out;
}

void Load(TBook& book, const std::string& xml) {
    // Feeds the string to the loader as a stream, so tests never need files.
    std::istringstream in(xml);
    book.LoadFromStream(in);
}

// Base64 of the Windows-1251 bytes of "Учебник\r\nпо физике".
const char* const kInfo = "0/fl4e3o6g0K7+4g9Ojn6Orl";

} // namespace

TEST(Manifest, ReadsTheBookAndItsSectionsInDocumentOrder) {
    TBook book;
    Load(book,
         "<Book Version=\"1\" ID=\"{AAAAAAAA-0000-4000-8000-000000000000}\" Title=\"Физика\" "
         "Author=\"Иванов\" AuthorMail=\"a@b.ru\">\r\n"
         "  <Part ID=\"{11111111-0000-4000-8000-000000000000}\" Title=\"Глава 1\">\r\n"
         "    <Part Title=\"1.1\"/>\r\n"
         "    <Part Title=\"1.2\"><Part Title=\"1.2.1\"/></Part>\r\n"
         "  </Part>\r\n"
         "  <Part Title=\"Глава 2\"/>\r\n"
         "</Book>\r\n");
    EXPECT_EQ(book.Title, "Физика");
    EXPECT_EQ(book.Author, "Иванов");
    EXPECT_EQ(book.AuthorMail, "a@b.ru");
    // The ID is stored in lower case, and so is the Part ID checked below.
    EXPECT_EQ(book.ID, "{aaaaaaaa-0000-4000-8000-000000000000}");
    EXPECT_EQ(Outline(book), "Глава 1@1 1.1@2 1.2@2 1.2.1@3 Глава 2@1");
    EXPECT_EQ(book.Pages(0)->ID, "{11111111-0000-4000-8000-000000000000}");
    // Page numbers run in reading order from the book at 0: Глава 1 is 1, 1.1 is 2, 1.2 is 3,
    // 1.2.1 is 4 and Глава 2 is 5.
    EXPECT_EQ(book.Pages(1)->PageNumber(), 5);
    // A Part with no ID attribute gets a generated ID 38 characters long, i.e. a GUID in braces.
    EXPECT_EQ(book.Pages(0)->Pages(0)->ID.size(), 38u);
}

TEST(Manifest, StructuralRules) {
    const struct {
        const char* name;
        std::string xml;
        std::string outline;
    } cases[] = {
        {"questions are skipped and a Part after them is a child",
         "<Book><Part Title=\"T\"><Question MultiAnswer=\"false\"><Text>QQ==</Text>"
         "<Answer Right=\"true\">QQ==</Answer><Part Title=\"hidden\"/></Question>"
         "<Part Title=\"after\"/></Part></Book>",
         "T@1 after@2"},
        {"a Part holding only questions has no children",
         "<Book><Part Title=\"Q\"><Question><Text>QQ==</Text></Question></Part></Book>", "Q@1"},
        {"empty and comment-only Parts",
         "<Book><Part Title=\"a\"></Part><Part Title=\"b\"><!-- c --></Part>"
         "<Part Title=\"c\"/></Book>",
         "a@1 b@1 c@1"},
        {"names are case-sensitive",
         "<Book><part Title=\"x\"><Part Title=\"y\"/></part><PART Title=\"z\"/>"
         "<Part Title=\"ok\"/></Book>",
         "ok@1"},
        {"a Part inside another element is ignored",
         "<Book><Group><Part Title=\"x\"/></Group><Part Title=\"ok\"/></Book>", "ok@1"},
        {"a prefixed Part is another name",
         "<Book xmlns:x=\"urn:x\"><x:Part Title=\"x\"/><Part Title=\"ok\"/></Book>", "ok@1"},
        {"the root is read whatever its name", "<Anything><Part Title=\"p\"/></Anything>",
         "p@1"},
        {"absent attributes read as empty", "<Book><Part/></Book>", "@1"},
    };
    // Each case loads into a new book, so no case sees pages left by an earlier one.
    for (const auto& c : cases) {
        TBook book;
        Load(book, c.xml);
        EXPECT_EQ(Outline(book), c.outline) << c.name;
    }
}

TEST(Manifest, AbsentTitleEmptiesTheBookTitleAndAbsentIdIsFresh) {
    TBook book;
    const std::string before = book.ID;
    // An empty ID attribute is treated like a missing one and gets a fresh ID.
    Load(book, "<Book><Part ID=\"\" Title=\"p\"/></Book>");
    EXPECT_EQ(book.Title, "");
    EXPECT_EQ(book.ID.size(), 38u);
    // The fresh ID differs from the one the book had before loading, and it has no upper-case hex
    // digits.
    EXPECT_NE(book.ID, before);
    EXPECT_EQ(book.ID.find_first_of("ABCDEF"), std::string::npos);
    EXPECT_EQ(book.Pages(0)->ID.size(), 38u);
}

TEST(Manifest, InfoRules) {
    // The same Info element is reused in every case, so only its position and the Version decide
    // whether it is read.
    const std::string info = std::string("<Info>") + kInfo + "</Info>";
    const struct {
        const char* name;
        std::string xml;
        std::string info;
    } cases[] = {
        {"version 1 in the root, decoded from Windows-1251",
         "<Book Version=\"1\">" + info + "</Book>", "Учебник\r\nпо физике"},
        {"no Version ignores every Info", "<Book>" + info + "<Part>" + info + "</Part></Book>",
         ""},
        {"version 2 ignores every Info", "<Book Version=\"2\">" + info + "</Book>", ""},
        {"the last Info wins, also in a Part without sections",
         "<Book Version=\"1\">" + info + "<Part Title=\"p\"><Info>QUJD</Info></Part></Book>",
         "ABC"},
        {"an Info under a skipped element does not count",
         "<Book Version=\"1\"><Info>QUJD</Info><Extra>" + info + "</Extra></Book>", "ABC"},
        {"an empty Info", "<Book Version=\"1\"><Info>QUJD</Info><Info/></Book>", ""},
        {"CDATA and lenient Base64",
         "<Book Version=\"1\"><Info><![CDATA[ QU\r\nJD ]]></Info></Book>", "ABC"},
        {"version with a sign", "<Book Version=\"+1\"><Info>QUJD</Info></Book>", "ABC"},
    };
    for (const auto& c : cases) {
        TBook book;
        Load(book, c.xml);
        EXPECT_EQ(book.Info, c.info) << c.name;
    }
}

TEST(Manifest, InfoWithAChildElementFailsAndKeepsThePagesReadBefore) {
    TBook book;
    try {
        // The Info element holds an element as well as text, so reading fails after Part a and
        // before Part b.
        Load(book, "<Book Version=\"1\" Title=\"T\"><Part Title=\"a\"/>"
                   "<Info>QUJD<b>x</b></Info><Part Title=\"b\"/></Book>");
        FAIL() << "expected an error";
    } catch (const ManifestError& e) {
        EXPECT_NE(std::string(e.what()).find("single text node"), std::string::npos) << e.what();
    }
    // Nothing is rolled back: the title and page a read before the error remain, and b is never
    // reached.
    EXPECT_EQ(book.Title, "T");
    EXPECT_EQ(Outline(book), "a@1");
}

TEST(Manifest, BrokenDocumentsLeaveTheBookUnchanged) {
    const struct {
        const char* name;
        std::string xml;
        std::string expect;  // part of the message
    } cases[] = {
        {"not XML", "hello", "line 1, column 1"},
        {"empty", "", "not well-formed"},
        {"mismatched tags", "<Book Title=\"x\">\n  <Part></Book>", "line 2, column"},
        {"version text", "<Book Version=\"abc\" Title=\"x\"><Part/></Book>", "\"abc\""},
        {"empty version", "<Book Version=\"\" Title=\"x\"><Part/></Book>", "Version"},
        {"version too large", "<Book Version=\"99999999999\" Title=\"x\"/>", "Version"},
        {"version with blanks", "<Book Version=\" 1\" Title=\"x\"/>", "Version"},
    };
    for (const auto& c : cases) {
        TBook book;
        // The ID is saved before loading, to show that a failed parse keeps it.
        const std::string id = book.ID;
        try {
            Load(book, c.xml);
            ADD_FAILURE() << c.name << ": expected an error";
        } catch (const ManifestError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos)
                << c.name << ": " << e.what();
        }
        // Every case fails before any field changes, so the new-book title, ID and empty page list
        // all survive.
        EXPECT_EQ(book.Title, "Новая книга") << c.name;
        EXPECT_EQ(book.ID, id) << c.name;
        EXPECT_EQ(book.Count(), 0) << c.name;
    }
}

TEST(Manifest, HonoursADeclaredEncodingAndDefaultsToUtf8) {
    TBook book;
    // "Книга" in Windows-1251.
    Load(book, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
               "<Book Title=\"\xCA\xED\xE8\xE3\xE0\"/>");
    EXPECT_EQ(book.Title, "Книга");

    TBook utf8;
    // A UTF-8 byte-order mark and no declaration: the text is read as UTF-8.
    Load(utf8, "\xEF\xBB\xBF<Book Title=\"Книга\"/>");
    EXPECT_EQ(utf8.Title, "Книга");
}

TEST(Manifest, ExternalEntitiesAreNotLoaded) {
    for (const char* use : {"<Book Title=\"a&x;b\"/>", "<Book><Part Title=\"p\">&x;</Part></Book>"}) {
        TBook book;
        try {
            // The internal subset declares an external entity; whether the loader throws or goes
            // on, the file's contents must not reach the title.
            Load(book, std::string("<!DOCTYPE Book [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>") +
                           use);
        } catch (const ManifestError&) {
        }
        EXPECT_EQ(book.Title.find("root:"), std::string::npos);
        // Either nothing was read, or the page was read with its title unaffected by the entity.
        EXPECT_TRUE(book.Count() == 0 || book.Pages(0)->Title == "p");
    }
}
