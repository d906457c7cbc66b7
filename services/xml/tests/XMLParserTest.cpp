/*
 * Tests the base settings document as it is written to disk and read back: the exact CRLF line
 * layout, escaping of markup characters, tolerance of old or damaged input, typed reads,
 * case-insensitive name matching, text encodings, and how a file is replaced. A fixture gives each
 * test its own temporary folder, which is removed afterwards. The ParseText helper feeds in-memory
 * bytes through the stream constructor, so reader rules can be checked without files. The
 * documents read from files are opened with true, and new documents that are only written are
 * opened with false.
 */
#include "services/xml/XMLParser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace velvorin {
namespace {

class TTestXMLParser : public TXMLDocument<TCustomXMLParser, TTestXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  // The first string becomes the comment line after the XML declaration and the second becomes the
  // root tag.
  static TXMLDefinition GetDefinition() {
    return {"<!-- Velvorin 8.0 Session -->", "Velvorin-Session"};
  }
};

std::string MakeTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // When TMPDIR is unset or empty, the folder is made under /tmp.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/xmlparser-XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so the pattern becomes the
  // created path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void WriteBytes(const std::string& File, const std::string& Bytes) {
  std::ofstream(File, std::ios::binary) << Bytes;
}

std::string ReadBytes(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TTestXMLParser ParseText(const std::string& Bytes) {
  std::istringstream in(Bytes);
  // Reads the bytes as if they were a file's content, which is what the reading tests need.
  return TTestXMLParser(in, true);
}

class XMLParserTest : public ::testing::Test {
 protected:
  void SetUp() override { FFolder = MakeTempFolder(); }
  // The folder is removed recursively, so whatever a test leaves in it is cleaned up.
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  std::string File(const char* Name) const { return FFolder + "/" + Name; }
  std::string FFolder;
};

TEST_F(XMLParserTest, WritesTheLineLayout) {
  TTestXMLParser doc(File("Session.xml"), false);
  doc.WriteString("MRU", "File.0", "a.vld");
  doc.WriteString("MRU", "File.1", "b.vld");
  doc.WriteString("Empty", "x", "1");
  // Clearing the items keeps the entry itself, which is then written as an open tag and a close
  // tag with nothing between them.
  doc.GetEntry("Empty")->FItems.clear();
  doc.UpdateFile();
  // Every line ends in CRLF and the file starts with the UTF-8 byte-order mark. Each item sits on
  // its own line indented by two TABs, and the last item of an entry carries the ">" that closes
  // the opening tag.
  EXPECT_EQ(ReadBytes(File("Session.xml")),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!-- Velvorin 8.0 Session -->\r\n"
            "<Velvorin-Session>\r\n"
            "\t<MRU\r\n"
            "\t\tFile.0=\"a.vld\"\r\n"
            "\t\tFile.1=\"b.vld\">\r\n"
            "\t</MRU>\r\n"
            "\t<Empty>\r\n"
            "\t</Empty>\r\n"
            "</Velvorin-Session>\r\n");

  TTestXMLParser back(File("Session.xml"), true);
  ASSERT_EQ(back.Entries().size(), 2u);
  EXPECT_EQ(back.ReadString("MRU", "File.1", ""), "b.vld");
  EXPECT_TRUE(back.EntryExists("Empty"));
  EXPECT_TRUE(back.GetEntry("Empty")->FItems.empty());
}

TEST_F(XMLParserTest, SpecialCharactersRoundTrip) {
  const std::string tricky = "a&b\r\nc\"d'e<f>g\th\t\t\ti\t &amp; &#10; \t";
  const std::string name = "Na<me>&\"x\"";
  TTestXMLParser doc(File("t.xml"), false);
  // The entry name and the item name both hold markup characters, to check that names are escaped
  // as well as values.
  doc.WriteString(name, "It=em\t", tricky);
  doc.WriteString("E", "lead", "  spaced  ");
  doc.UpdateFile();
  const std::string bytes = ReadBytes(File("t.xml"));
  // A TAB in a value is written as &#9; and never as a raw TAB.
  EXPECT_NE(bytes.find("&#9;"), std::string::npos);
  EXPECT_EQ(bytes.find("h\t"), std::string::npos);

  TTestXMLParser back(File("t.xml"), true);
  EXPECT_EQ(back.ReadString(name, "It=em\t", "?"), tricky);
  EXPECT_EQ(back.ReadString("E", "lead", "?"), "  spaced  ");
}

TEST_F(XMLParserTest, OlderFilesWithRawTabsStillRead) {
  // Files written before TABs were encoded: up to three TABs of the trimmed line go.
  auto doc = ParseText(
      "<?xml?>\r\n<!-- c -->\r\n<Velvorin-Session>\r\n\t<E\r\n"
      "\t\tA=\"x\ty\"\r\n\t\tB=\"1\t2\t3\t4\t5\"\r\n\t\tC=\"p&#9;q\">\r\n\t</E>\r\n"
      "</Velvorin-Session>\r\n");
  EXPECT_EQ(doc.ReadString("E", "A", ""), "xy");
  // B holds four raw TABs; three are dropped, which leaves the one before 5.
  EXPECT_EQ(doc.ReadString("E", "B", ""), "1234\t5");
  EXPECT_EQ(doc.ReadString("E", "C", ""), "p\tq");
}

TEST_F(XMLParserTest, ReaderRules) {
  auto doc = ParseText(
      "first line is dropped\n"
      "\t\t\t<!-- anything -->\n"
      "<VELVORIN-SESSION>\n"
      "   X=\"outside any entry\"\n"
      "\t<General\n"
      "\t\tA=\"1\"\n"
      "\t\tA=\"2\"\n"
      "\t\tNoSecondQuote=\"abc\n"
      "\t\tNoEquals\"x\"\n"
      "\t</Whatever>\n"
      "\t</Whatever>\n"
      "\t<Velvorin-Session\n"
      "\t\tHidden=\"1\">\n"
      "\t</Velvorin-Session>\n"
      "\t<general\n"
      "\t\tB=\"&QUOT;&unknown;&AMP;\">\n"
      "\t</general>\n"
      "\r\n"
      "</Velvorin-Session>");
  // Reading does not merge entries by name: "General" and "general" stay two entries.
  ASSERT_EQ(doc.Entries().size(), 3u);
  const TXMLEntry* general = doc.GetEntry("GENERAL");
  ASSERT_NE(general, nullptr);
  ASSERT_EQ(general->FItems.size(), 3u);
  EXPECT_EQ(doc.ReadString("general", "a", ""), "1");  // first match wins
  EXPECT_EQ(doc.ReadString("General", "NoSecondQuote", "?"), "");
  // "NoEquals\"x\"" has no "=", so it closed the entry; the next line opened one
  // and the one after closed it again.
  EXPECT_EQ(doc.Entries()[1]->FName, "Whatever");
  EXPECT_EQ(doc.Entries()[2]->FName, "general");
  // Entity names match ignoring case (&QUOT; and &AMP; decode), while an unknown entity stays as
  // written.
  EXPECT_EQ(doc.Entries()[2]->FItems[0].FValue, "\"&unknown;&");
  EXPECT_FALSE(doc.EntryExists("Velvorin-Session"));
  for (const auto& e : doc.Entries()) EXPECT_EQ(e->FindItem("Hidden"), nullptr);
}

TEST_F(XMLParserTest, DocumentsWithoutRootTagAreEmpty) {
  // The first line is always skipped, so a document that starts with its root tag never finds it
  // and has no entries.
  EXPECT_TRUE(ParseText("<Velvorin-Session>\r\n\t<A\r\n\t\tx=\"1\">\r\n\t</A>\r\n").Entries().empty());
  EXPECT_TRUE(ParseText("").Entries().empty());
  EXPECT_TRUE(ParseText("\xEF\xBB\xBF").Entries().empty());
  // A missing file reads as empty without throwing, and it keeps the name for a later UpdateFile.
  TTestXMLParser missing(File("nothing.xml"), true);
  EXPECT_TRUE(missing.Entries().empty());
  EXPECT_EQ(missing.XMLFileName(), File("nothing.xml"));
}

TEST_F(XMLParserTest, TypedValues) {
  TTestXMLParser doc;
  doc.WriteInteger("E", "Neg", -5);
  doc.WriteBool("E", "T", true);
  doc.WriteBool("E", "F", false);
  EXPECT_EQ(doc.ReadString("E", "Neg", ""), "-5");
  EXPECT_EQ(doc.ReadString("E", "T", ""), "1");
  EXPECT_EQ(doc.ReadString("E", "F", ""), "0");

  struct TCase {
    const char* Text;
    int32_t Integer;  // read with default 7
    bool Boolean;     // read with default False
  } cases[] = {
      {"4294967297", 1, true},  {"-5", -5, true},        {" 12 ", 12, true},
      {"$10", 16, true},        {"0x1F", 31, true},      {"abc", 7, true},
      {"", 7, true},            {"0", 0, false},         {"false", 7, true},
      {"99999999999999999999", 7, true}, {"-9223372036854775808", 0, true},
      {"+", 7, true},           {"yes", 7, true},        {" 0", 0, true},
  };
  for (const auto& c : cases) {
    doc.WriteString("V", "x", c.Text);
    EXPECT_EQ(doc.ReadInteger("V", "x", 7), c.Integer) << c.Text;
    // Reading "v" and "X" instead of "V" and "x" shows that typed reads also match names ignoring
    // case.
    EXPECT_EQ(doc.ReadBool("v", "X", false), c.Boolean) << c.Text;
  }
  EXPECT_EQ(doc.ReadInteger("missing", "x", 42), 42);
  EXPECT_TRUE(doc.ReadBool("missing", "x", true));
  EXPECT_FALSE(doc.ReadBool("missing", "x", false));
}

TEST_F(XMLParserTest, WriteStringMergesByNameIgnoringCase) {
  TTestXMLParser doc;
  doc.WriteString("Colors", "A.X", "1");
  doc.WriteString("COLORS", "a.x", "2");
  doc.WriteString("colors", "A.Y", "3");
  doc.WriteString("Straße", "Ä", "1");
  // Ä matches ä, but ß never matches SS, so STRASSE becomes a third entry.
  doc.WriteString("STRASSE", "ä", "2");  // no full case folding: another entry
  ASSERT_EQ(doc.Entries().size(), 3u);
  EXPECT_EQ(doc.Entries()[0]->FItems.size(), 2u);
  EXPECT_EQ(doc.ReadString("colors", "A.X", ""), "2");
  EXPECT_EQ(doc.ReadString("STRAßE", "ä", ""), "1");
  // DeleteEntry matches ignoring case and quietly does nothing for a name that has no entry.
  doc.DeleteEntry("strasse");
  doc.DeleteEntry("COLORS");
  doc.DeleteEntry("none");
  ASSERT_EQ(doc.Entries().size(), 1u);
  EXPECT_EQ(doc.Entries()[0]->FName, "Straße");
  doc.Clear();
  EXPECT_TRUE(doc.Entries().empty());

  // In strict mode names must match exactly, so all three spellings below make separate entries or
  // items.
  doc.SetStrictMode(true);
  doc.WriteString("Colors", "A.X", "1");
  doc.WriteString("COLORS", "a.x", "2");
  doc.WriteString("COLORS", "A.X", "3");
  ASSERT_EQ(doc.Entries().size(), 2u);
  EXPECT_EQ(doc.ReadString("Colors", "A.X", ""), "1");
  EXPECT_EQ(doc.ReadString("colors", "A.X", "none"), "none");
  EXPECT_EQ(doc.ReadString("COLORS", "A.X", ""), "3");
  EXPECT_EQ(doc.ReadString("COLORS", "a.x", ""), "2");
}

TEST_F(XMLParserTest, TextEncodings) {
  const std::string layout =
      "<?xml?>\n<!-- x -->\n<Velvorin-Session>\n\t<E\n\t\tA=\"%s\">\n\t</E>\n</Velvorin-Session>\n";
  auto with = [&](const std::string& Value) {
    std::string s = layout;
    s.replace(s.find("%s"), 2, Value);
    return s;
  };
  // Without a byte-order mark: UTF-8 when valid, else Windows-1252.
  EXPECT_EQ(ParseText(with("Gr\xC3\xBC\xC3\x9F")).ReadString("E", "A", ""), "Grüß");
  // These bytes are not valid UTF-8, so they are read as Windows-1252, where 0x80 is the euro
  // sign.
  EXPECT_EQ(ParseText(with("Gr\xFC\xDF \x80")).ReadString("E", "A", ""), "Grüß €");

  // The treble clef lies outside the 16-bit range and takes two char16_t surrogates. Each of them
  // is split into two bytes below, in the order of its byte-order mark.
  std::u16string text16 = u"<?xml?>\r\n<!-- -->\r\n<Velvorin-Session>\r\n\t<E\r\n\t\tA=\"€𝄞\">\r\n\t</E>\r\n";
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t u : text16) {
    le += static_cast<char>(u & 0xFF), le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8), be += static_cast<char>(u & 0xFF);
  }
  EXPECT_EQ(ParseText(le).ReadString("E", "A", ""), "€𝄞");
  EXPECT_EQ(ParseText(be).ReadString("E", "A", ""), "€𝄞");

  // Invalid UTF-8 after a UTF-8 mark becomes replacement characters.
  EXPECT_EQ(ParseText("\xEF\xBB\xBF" + with("a\xC3")).ReadString("E", "A", ""), "a\xEF\xBF\xBD");
}

TEST_F(XMLParserTest, UpdateFileReplacesAndFailsSafely) {
  const std::string file = File("doc.xml");
  // The old content is not XML; opening with false ignores it, and UpdateFile overwrites it.
  WriteBytes(file, "old");
  TTestXMLParser doc(file, false);
  doc.WriteString("A", "b", "c");
  doc.UpdateFile();
  EXPECT_EQ(TTestXMLParser(file, true).ReadString("A", "b", ""), "c");
  // After a successful update, the only file left in the folder is the target itself.
  for (const auto& f : std::filesystem::directory_iterator(FFolder))
    EXPECT_EQ(f.path().filename(), "doc.xml");

  TTestXMLParser unnamed;
  unnamed.WriteString("A", "b", "c");
  // A document with no file name is not written anywhere and does not throw.
  EXPECT_NO_THROW(unnamed.UpdateFile());

  TTestXMLParser nowhere(FFolder + "/no/such/folder/doc.xml", false);
  EXPECT_THROW(nowhere.UpdateFile(), EXMLFileError);

  // A folder in place of the file: it cannot be opened.
  std::filesystem::create_directory(File("dir.xml"));
  // The folder is not empty, so it cannot be replaced by the file.
  std::filesystem::create_directory(File("dir.xml/x"));
  EXPECT_THROW(TTestXMLParser(File("dir.xml"), false).UpdateFile(), EXMLFileError);

  ::chmod(FFolder.c_str(), 0500);
  if (::access((FFolder + "/.").c_str(), W_OK) != 0) {  // not running as root
    doc.WriteString("A", "b", "new");
    EXPECT_THROW(doc.UpdateFile(), EXMLFileError);
    EXPECT_EQ(TTestXMLParser(file, true).ReadString("A", "b", ""), "c");
  }
  ::chmod(FFolder.c_str(), 0700);
}

TEST_F(XMLParserTest, UpdateFileKeepsModeAndFollowsLinks) {
  const std::string file = File("private.xml");
  WriteBytes(file, "old");
  ::chmod(file.c_str(), 0600);
  // The link's target is relative, so it is resolved in the link's own folder.
  std::filesystem::create_symlink("private.xml", File("link.xml"));
  TTestXMLParser doc(File("link.xml"), false);
  doc.WriteString("A", "b", "c");
  doc.UpdateFile();
  // The link survives the update and the write lands in its target, which keeps its 0600 mode.
  EXPECT_TRUE(std::filesystem::is_symlink(File("link.xml")));
  EXPECT_EQ(TTestXMLParser(file, true).ReadString("A", "b", ""), "c");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(XMLParserTest, AppendAddsEntriesAfterThePresentOnes) {
  TTestXMLParser first(File("1.xml"), false);
  first.WriteString("A", "x", "1");
  first.UpdateFile();
  TTestXMLParser second(File("2.xml"), false);
  second.WriteString("B", "x", "2");
  second.WriteString("A", "x", "3");
  second.UpdateFile();

  TTestXMLParser doc(File("1.xml"), true);
  doc.Append(File("2.xml"));
  doc.Append(File("missing.xml"));
  // Append adds the entries B and a second A after the present A, so reading A still finds the
  // first one. A missing file adds nothing.
  ASSERT_EQ(doc.Entries().size(), 3u);
  EXPECT_EQ(doc.Entries()[1]->FName, "B");
  EXPECT_EQ(doc.ReadString("A", "x", ""), "1");
}

// A settings file of many megabytes is not one of ours: refused at once as
// unreadable, whether it comes as a file or a stream, before it is read whole.
TEST_F(XMLParserTest, OversizedDocumentsAreRefusedAsUnreadable) {
  const std::string big = File("big.xml");
  { std::ofstream(big, std::ios::binary) << "<!-- Velvorin 8.0 Session -->\n"; }
  // resize_file pads the file past the limit without writing its bytes.
  std::filesystem::resize_file(big, xml::MaxDocumentBytes + 1);
  // The limit is at most 16 MiB (16 << 20 bytes).
  EXPECT_LE(xml::MaxDocumentBytes, size_t(16) << 20);
  try {
    TTestXMLParser parser(big, true);
    ADD_FAILURE() << "an oversized file was read";
  } catch (const EXMLFileError& e) {
    EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos);
  }
  std::istringstream stream(std::string(xml::MaxDocumentBytes + 1, '\n'));
  EXPECT_THROW(TTestXMLParser(stream, true), EXMLFileError);
  const std::string fits = File("fits.xml");
  { std::ofstream(fits, std::ios::binary) << "<!-- Velvorin 8.0 Session -->\n"; }
  // A document of exactly the limit is accepted.
  std::filesystem::resize_file(fits, xml::MaxDocumentBytes);
  EXPECT_NO_THROW(TTestXMLParser(fits, true));
}

TEST_F(XMLParserTest, DamagedDocumentsNeverCrash) {
  TTestXMLParser doc;
  for (int e = 0; e < 6; ++e)
    for (int i = 0; i < 8; ++i)
      doc.WriteString("Entry" + std::to_string(e), "Item" + std::to_string(i),
                      "v<&>\"'\r\n\t" + std::to_string(i * e));
  // ToBytes gives the same bytes UpdateFile would write, without touching a file.
  const std::string good = doc.ToBytes();
  std::mt19937 random(20261212);
  // Every prefix in steps of 3 bytes is parsed, to cover documents cut off mid-tag, mid-entity and
  // mid-character.
  for (size_t cut = 0; cut <= good.size(); cut += 3) ParseText(good.substr(0, cut));
  const char specials[] = {'<', '>', '"', '=', '\t', '\r', '\n', '&', ';', '\0', '\xFF', '\xC3'};
  for (int round = 0; round < 3000; ++round) {
    std::string bad = good;
    // Each round makes 1 to 8 edits: a random byte, a special character, a deletion of up to 15
    // bytes, or an insertion of up to 31 bytes copied from the good text.
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < edits; ++k) {
      const size_t at = random() % bad.size();
      switch (random() % 4) {
        case 0: bad[at] = static_cast<char>(random()); break;
        case 1: bad[at] = specials[random() % sizeof specials]; break;
        case 2: bad.erase(at, random() % 16); break;
        default: bad.insert(at, good.substr(random() % good.size(), random() % 32)); break;
      }
      // Keeps the text non-empty, so the next random() % bad.size() never divides by zero.
      if (bad.empty()) bad = "x";
    }
    auto parsed = ParseText(bad);
    for (const auto& entry : parsed.Entries())
      for (const auto& item : entry->FItems) parsed.ReadInteger(entry->FName, item.FName, 0);
    EXPECT_NO_THROW(parsed.ToBytes());
  }
}

}  // namespace
}  // namespace velvorin
