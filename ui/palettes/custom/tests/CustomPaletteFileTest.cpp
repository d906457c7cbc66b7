// The custom palette file: the exact text the writer makes, round trips of titles
// with markup characters, commands read up to the first gap, refused documents, file
// names for new palettes, and hostile files that never crash the reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/Folders.h"
#include "testing/FuzzSettings.h"
#include "ui/palettes/custom/CustomPaletteFile.h"

namespace velvorin {
namespace {

const TGUID SomeId{0x5F0C2A7E, 0x1B3D, 0x4E6F, {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};

// Reads in binary mode, so carriage returns and any byte-order mark stay in the text for the test
// itself to deal with.
std::string ReadAll(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct TRead {
  bool Valid = false;
  TGUID Id;
  std::string Name;
  TCustomPaletteCommandPairs Commands;
};
// Id and Name are taken whether or not ReadFile succeeded, and Commands stays empty whenever
// ReadCommands returns null.
TRead Read(const std::string& Bytes) {
  std::istringstream stream(Bytes);
  TCustomPalettesXMLReader reader(&stream);
  TRead result;
  result.Valid = reader.ReadFile();
  result.Id = reader.Id();
  result.Name = reader.Name();
  if (auto commands = reader.ReadCommands()) result.Commands = *commands;
  return result;
}

class CustomPaletteFileTest : public ::testing::Test {
 protected:
  // Each test writes into its own temporary folder, which QTemporaryDir removes when the fixture
  // ends.
  std::string File(const char* Name) { return PathCombine(Folder.path().toStdString(), Name); }
  QTemporaryDir Folder;
};

TEST_F(CustomPaletteFileTest, WritesTheDocumentLineByLine) {
  const TCustomPaletteCommandPairs commands{{"SelectBrush", "{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}"},
                                            {"SelectTool", "Eraser"},
                                            {"ClickMenu", "3141592653"}};
  TCustomPalettesXMLWriter("Sketching", SomeId, &commands).WriteFile(File("Sketching.xml"));
  std::string text = ReadAll(File("Sketching.xml"));
  // Only a leading mark is stripped; rfind with position 0 matches at the very start or not at
  // all.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark is the parser's choice
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- Velvorin 8.0 Custom Palette -->\n"
      "<Velvorin-Custom-Palette>\n"
      "\t<Properties\n"
      "\t\tUID=\"{5F0C2A7E-1B3D-4E6F-8A9B-0C1D2E3F4A5B}\"\n"
      "\t\tName=\"Sketching\">\n"
      "\t</Properties>\n"
      "\t<Command-1\n"
      "\t\tAction=\"SelectBrush\"\n"
      "\t\tValue=\"{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}\">\n"
      "\t</Command-1>\n"
      "\t<Command-2\n"
      "\t\tAction=\"SelectTool\"\n"
      "\t\tValue=\"Eraser\">\n"
      "\t</Command-2>\n"
      "\t<Command-3\n"
      "\t\tAction=\"ClickMenu\"\n"
      "\t\tValue=\"3141592653\">\n"
      "\t</Command-3>\n"
      "</Velvorin-Custom-Palette>\n";
  // Carriage returns are dropped, so the comparison holds whether the writer ends lines with LF or
  // with CRLF.
  std::string normalized;
  for (char c : text)
    if (c != '\r') normalized += c;
  EXPECT_EQ(normalized, expected);
  // The reader gets the unnormalized text, so it must accept exactly what the writer produced.
  const TRead read = Read(text);
  ASSERT_TRUE(read.Valid);
  EXPECT_EQ(read.Id, SomeId);
  EXPECT_EQ(read.Name, "Sketching");
  EXPECT_EQ(read.Commands, commands);
}

TEST_F(CustomPaletteFileTest, TitlesWithMarkupSurviveAndANewPaletteHasOnlyItsProperties) {
  const std::string title = "Ink & \"wash\" <fast>";
  // With no command list the writer emits only the Properties element, as the find for "Command-"
  // below checks.
  TCustomPalettesXMLWriter(title, SomeId).WriteFile(File("a.xml"));
  const TRead read = Read(ReadAll(File("a.xml")));
  ASSERT_TRUE(read.Valid);
  EXPECT_EQ(read.Name, title);
  EXPECT_TRUE(read.Commands.empty());
  EXPECT_EQ(ReadAll(File("a.xml")).find("Command-"), std::string::npos);
}

TEST_F(CustomPaletteFileTest, CommandsEndAtTheFirstGap) {
  TCustomPaletteCommandPairs commands{{"SelectTool", "Brush"}, {"SelectTool", "Hand"}, {"x", "y"}, {"SelectTool", "Zoom"}};
  TCustomPalettesXMLWriter("Gap", SomeId, &commands).WriteFile(File("gap.xml"));
  std::string text = ReadAll(File("gap.xml"));
  // Renames the third command's opening and closing tags, so the numbering runs 1, 2, then 4. Of
  // the four commands written, only the first two are read.
  for (const char* tag : {"<Command-3", "</Command-3>"}) text.replace(text.find(tag), std::string(tag).size(), tag[1] == '/' ? "</Other>" : "<Other");
  EXPECT_EQ(Read(text).Commands.size(), 2u) << "Command-4 after the gap is not read";
}

TEST_F(CustomPaletteFileTest, RefusesDocumentsWithoutAUsableId) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Velvorin 8.0 Custom Palette -->\n"
                           "<Velvorin-Custom-Palette>\n\t<Properties\n\t\tUID=\"";
  const std::string tail = "\"\n\t\tName=\"P\">\n\t</Properties>\n</Velvorin-Custom-Palette>\n";
  // Each of these UID values is refused: the zero GUID, one without braces, one missing its
  // closing brace, one with a non-hex digit, and an empty value.
  for (const char* id : {"{00000000-0000-0000-0000-000000000000}", "5F0C2A7E-1B3D-4E6F-8A9B-0C1D2E3F4A5B",
                         "{5F0C2A7E-1B3D-4E6F-8A9B-0C1D2E3F4A5B", "{5F0C2A7E-1B3D-4E6F-8A9B-0C1D2E3F4A5Z}", ""})
    EXPECT_FALSE(Read(head + id + tail).Valid) << id;
  // Lower-case hex digits in braces are accepted.
  EXPECT_TRUE(Read(head + "{5f0c2a7e-1b3d-4e6f-8a9b-0c1d2e3f4a5b}" + tail).Valid);
  EXPECT_FALSE(Read("").Valid);
  EXPECT_FALSE(Read("not a settings document").Valid);
  // A reader reads once.
  std::istringstream stream(head + "{5F0C2A7E-1B3D-4E6F-8A9B-0C1D2E3F4A5B}" + tail);
  // A reader reads once. ReadCommands before ReadFile gives null, a second ReadFile fails, and a
  // reader without a stream fails at once.
  TCustomPalettesXMLReader reader(&stream);
  EXPECT_EQ(reader.ReadCommands(), nullptr);
  EXPECT_TRUE(reader.ReadFile());
  EXPECT_FALSE(reader.ReadFile());
  TCustomPalettesXMLReader none(nullptr);
  EXPECT_FALSE(none.ReadFile());
}

TEST_F(CustomPaletteFileTest, NewFileNamesAreValidAndFree) {
  const std::string folder = Folder.path().toStdString();
  // The slash in the title becomes an underscore in the file name, and ".xml" is appended.
  EXPECT_EQ(CustomPaletteFileName(folder, "Pens/Inks"), File("Pens_Inks.xml"));
  TCustomPalettesXMLWriter("Pens/Inks", SomeId).WriteFile(File("Pens_Inks.xml"));
  // Once that name is taken by a file on disk, the next name gets an "_1" suffix.
  EXPECT_EQ(CustomPaletteFileName(folder, "Pens/Inks"), File("Pens_Inks_1.xml"));
}

TEST(CustomPaletteCommandTest, ActionsByNameWithoutRegardToCase) {
  // Action names match without regard to case. An unknown name, the None action and an empty value
  // all give an invalid command.
  EXPECT_EQ(CommandOfPair({"selecttool", "Hand"}), (TCustomPaletteCommand{TCustomPaletteAction::SelectTool, "Hand"}));
  EXPECT_FALSE(CommandOfPair({"Jump", "Hand"}).IsValid());
  EXPECT_FALSE(CommandOfPair({"None", "Hand"}).IsValid());
  EXPECT_FALSE(CommandOfPair({"ClickMenu", ""}).IsValid());
}

// Truncated, bit-flipped and spliced files: the reader answers without crashing, and
// whatever it accepts carries a usable id and at most the commands the file can hold.
TEST(CustomPaletteFileFuzzTest, HostileFilesNeverCrashTheReader) {
  // The seed holds entity references in its Name and two well-formed commands, so the mutations
  // reach both the attribute decoding and the command loop.
  std::string seed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Velvorin 8.0 Custom Palette -->\n<Velvorin-Custom-Palette>\n"
      "\t<Properties\n\t\tUID=\"{5F0C2A7E-1B3D-4E6F-8A9B-0C1D2E3F4A5B}\"\n\t\tName=\"S &amp; &#10; &quot;\">\n\t</Properties>\n"
      "\t<Command-1\n\t\tAction=\"SelectTool\"\n\t\tValue=\"Eraser\">\n\t</Command-1>\n"
      "\t<Command-2\n\t\tAction=\"ClickMenu\"\n\t\tValue=\"4294967295\">\n\t</Command-2>\n</Velvorin-Custom-Palette>\n";
  std::mt19937 random(testing::FuzzSeed(20261213));
  const int count = testing::FuzzCount(400);
  const std::string noise = "<>\"&;#\t\n\r=/{}-Command-9999UID\xFF\xFE\x00\xC3";
  for (int round = 0; round < count; ++round) {
    std::string bytes = seed;
    // The mutation is round % 4, so the four kinds take turns over the rounds.
    switch (round % 4) {
      // The new size is taken from 0 through the full size, so both the empty file and the
      // untouched seed can occur.
      case 0: bytes.resize(random() % (bytes.size() + 1)); break;
      case 1:
        // Flips one random bit in each of eight randomly chosen bytes.
        for (int i = 0; i < 8; ++i) bytes[random() % bytes.size()] ^= char(1 << (random() % 8));
        break;
      case 2:
        for (int i = 0; i < 6; ++i) bytes.insert(random() % bytes.size(), 1, noise[random() % noise.size()]);
        break;
      default: {
        // Splices in a copy of up to 199 bytes taken from a random spot; substr stops at the end
        // of the string when fewer bytes remain.
        const size_t from = random() % bytes.size();
        bytes.insert(random() % bytes.size(), bytes.substr(from, random() % 200));
      }
    }
    const TRead read = Read(bytes);
    // Whatever the reader accepts must carry an id other than a default TGUID. Bounding the
    // command count shows the reader never reads past its cap.
    if (read.Valid) EXPECT_FALSE(read.Id == TGUID{});
    EXPECT_LE(read.Commands.size(), size_t(TCustomPalettesXMLReader::MaxCommands));
  }
  // A file of many commands stops at the cap.
  std::string many = seed.substr(0, seed.find("\t<Command-1"));
  // Writes MaxCommands + 5 commands numbered without a gap, so only the cap, and not a gap, ends
  // the reading.
  for (int n = 1; n <= TCustomPalettesXMLReader::MaxCommands + 5; ++n)
    many += "\t<Command-" + std::to_string(n) + "\n\t\tAction=\"SelectTool\"\n\t\tValue=\"Hand\">\n\t</Command-" +
            std::to_string(n) + ">\n";
  many += "</Velvorin-Custom-Palette>\n";
  EXPECT_EQ(Read(many).Commands.size(), size_t(TCustomPalettesXMLReader::MaxCommands));
}

}  // namespace
}  // namespace velvorin
