// Finding filter modules: resources read from module files, property lists, the
// sorted list, item names and the colour modes a filter registers with.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "filter/ModuleResources.h"
#include "filter/MosfilHost.h"
#include "filter/tests/FilterTestSupport.h"
#include "testing/FuzzSettings.h"

namespace velvorin::filter {
namespace {

using namespace velvorin::filter::testing;
namespace fs = std::filesystem;

// 2000 copies of a module with a few bytes changed, some cut short, from a fixed seed.
template <class TCheck>
// Each input within a time budget (a damaged tree must not keep the filter scan busy).
void ForEachMutation(const std::string& Good, uint32_t Seed, TCheck&& Check) {
  std::mt19937 random(Seed + velvorin::testing::FuzzSeed(0));
  const int rounds = velvorin::testing::FuzzCount(2000);
  for (int round = 0; round < rounds; ++round) {
    std::string bytes = Good;
    const int flips = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < flips; ++i) {
      const size_t at = random() % bytes.size();
      if (random() % 3 == 0 && at + 4 <= bytes.size()) {
        const uint32_t extreme = random() % 2 ? 0x80000000u | uint32_t(random() % bytes.size()) : 0xFFFFFFFFu;
        std::memcpy(&bytes[at], &extreme, 4);
      } else {
        bytes[at] = static_cast<char>(random());
      }
    }
    if (round % 7 == 0) bytes.resize(random() % bytes.size());
    const auto start = std::chrono::steady_clock::now();
    Check(bytes);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "round " << round;
  }
}

// Everything discovery and registration read of each property list.
void ReadEveryPropertyList(const TModuleResources& Resources) {
  for (const TModuleResource* r : Resources.OfType("PIPL")) {
    TPIPLManager manager;
    if (r->Data.size() < 2 || !manager.LoadPropertyList(r->Data.data() + 2, r->Data.size() - 2)) continue;
    uint32_t mask = 0;
    GetFilterColorModes(manager, mask);
    (void)manager.Name();
    (void)manager.Category();
    (void)manager.EnableInfo();
    (void)manager.Entrypoint();
    (void)manager.GetDataSize();
  }
}

class FilterFolder {
 public:
  FilterFolder() {
    const char* tmp = std::getenv("TMPDIR");
    FPath = fs::path(tmp ? tmp : "/tmp") / ("velvorin-filters-" + std::to_string(::getpid()));
    fs::remove_all(FPath);
    fs::create_directories(FPath);
  }
  ~FilterFolder() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
  }
  std::string Write(const std::string& Name, const std::vector<TFixtureResource>& Resources) {
    const fs::path file = FPath / Name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const std::string bytes = ElfWithSection(Container(Resources));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  std::string Path() const { return FPath.string(); }

 private:
  fs::path FPath;
};

TEST(FilterDiscoveryTest, ModuleWithTwoPropertyListsGivesTwoEntriesSortedOrdinally) {
  FilterFolder folder;
  folder.Write("Two.8BF", {{"PIPL", 16000, FilterPiPL("Zeta", "a")}, {"PIPL", 16001, FilterPiPL("Alpha", "B")}});
  folder.Write("sub/deeper/Three.8bf", {{"PIPL", 1, FilterPiPL("Beta", "B")}});
  folder.Write("ignored.dll", {{"PIPL", 1, FilterPiPL("Nope", "B")}});
  TPSPluginList list;
  list.LoadFromDir(folder.Path(), true);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetManager(0).Category(), "B");
  EXPECT_EQ(list.GetManager(0).Name(), "Alpha");
  EXPECT_EQ(list.GetManager(1).Name(), "Beta");
  EXPECT_EQ(list.GetManager(2).Category(), "a");
  EXPECT_EQ(list.GetManager(2).Entrypoint().substr(0, 10), "PluginMain");
  EXPECT_THROW(list.GetManager(3), std::out_of_range);
  TPSPluginList flat;
  flat.LoadFromDir(folder.Path(), false);
  EXPECT_EQ(flat.Count(), 2);
}

TEST(FilterDiscoveryTest, OlderModulesGiveOneEntryPerResourcePair) {
  FilterFolder folder;
  const std::string pad(2, '\0');
  folder.Write("Old.8bf", {{"PIMI", 1, pad + std::string("Cat One\0", 8)},
                           {"_8BFM", 1, pad + std::string("First\0", 6)},
                           {"PIMI", 2, pad + "Cat Two"},
                           {"_8BFM", 2, pad + "Second"},
                           {"_8BFM", 3, pad + "Lonely"}});
  TPSPluginList list;
  list.LoadFromDir(folder.Path(), false);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetManager(0).Name(), "First");
  EXPECT_EQ(list.GetManager(0).Entrypoint(), "ENTRYPOINT1");
  EXPECT_EQ(list.GetManager(1).Category(), "Cat Two");
  EXPECT_EQ(list.GetManager(1).Entrypoint(), "ENTRYPOINT2");
}

TEST(FilterDiscoveryTest, BrokenPropertyListsAreLeftOut) {
  std::string pastTheEnd = FilterPiPL("Long", "Cat");
  pastTheEnd.resize(pastTheEnd.size() - 6);
  std::string hugeCount = FilterPiPL("Many", "Cat");
  const int32_t count = 1 << 30;
  std::memcpy(hugeCount.data() + 6, &count, 4);
  FilterFolder folder;
  folder.Write("Broken.8bf", {{"PIPL", 1, pastTheEnd},
                              {"PIPL", 2, hugeCount},
                              {"PIPL", 3, FilterPiPL("NoCategory", "")},
                              {"PIPL", 4, FilterPiPL("", "NoName")},
                              {"PIPL", 5, FilterPiPL("Good", "Cat")}});
  TPSPluginList list;
  list.LoadFromDir(folder.Path(), false);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetManager(0).Name(), "Good");
}

TEST(FilterDiscoveryTest, MutatedModulesNeverCrashTheReaders) {
  const std::string good =
      ElfWithSection(Container({{"PIPL", 1, FilterPiPL("A", "B", true, 0x210, "RGBMode")},
                                {"PIMI", 1, std::string(2, '\0') + "X"},
                                {"_8BFM", 1, std::string(2, '\0') + "Y"}}));
  int opened = 0;
  ForEachMutation(good, 4321, [&](const std::string& Bytes) {
    TModuleResources resources;
    if (!resources.OpenData(Bytes)) return;
    ++opened;
    ReadEveryPropertyList(resources);
  });
  EXPECT_GT(opened, 0);
}

TEST(FilterDiscoveryTest, WindowsModulesAreListedFromTheirResourceTree) {
  const std::string pad(2, '\0');
  const std::string pe = PortableExecutable({{"PIPL", 16000, FilterPiPL("Windows Blur", "Blur", true, 0x10)},
                                             {"PIPL", 16001, FilterPiPL("Windows Sharpen", "Sharpen")},
                                             {"PIMI", 1, pad + "Ignored"}});
  TModuleResources resources;
  ASSERT_TRUE(resources.OpenData(pe));
  ASSERT_EQ(resources.OfType("PIPL").size(), 2u);
  EXPECT_EQ(resources.Find("PIPL", 16001)->Data, FilterPiPL("Windows Sharpen", "Sharpen"));
  EXPECT_NE(resources.Find("PIMI", 1), nullptr);

  ForEachMutation(pe, 777, [](const std::string& Bytes) {
    TModuleResources mutated;
    if (mutated.OpenData(Bytes)) ReadEveryPropertyList(mutated);
  });
}

// A resource tree built to cost: Types directories of 4096 names each, every name
// with its own language directory; the language directories overlap in one block of
// entries, so each lists hundreds of languages in a few megabytes. The leaves point
// below the section and are skipped, so nothing is ever found.
std::string CostlyResourceTree(uint16_t Types) {
  constexpr uint32_t Names = 4096;
  std::string rs(16 + 8 * size_t{Types}, '\0');
  Patch16(rs, 12, Types);
  const size_t text = rs.size();
  const uint16_t length = 4;
  Put(rs, &length, 2);
  for (char c : std::string("PIPL")) {
    const uint16_t unit = static_cast<uint8_t>(c);
    Put(rs, &unit, 2);
  }
  rs.resize((rs.size() + 7) & ~size_t{7}, '\0');
  // Entry (1033, block): as a directory header its counts read as the block's offset
  // (some hundreds of entries); as a leaf its data lies at 1033, below the section.
  const size_t block = rs.size();
  const size_t entries = size_t{Types} * Names + 4096;
  for (size_t i = 0; i < entries; ++i) {
    PutValue(rs, uint32_t{1033});
    PutValue(rs, static_cast<uint32_t>(block));
  }
  for (uint16_t t = 0; t < Types; ++t) {
    const size_t directory = rs.size();
    rs.append(16 + 8 * size_t{Names}, '\0');
    Patch16(rs, directory + 14, static_cast<uint16_t>(Names));
    for (uint32_t n = 0; n < Names; ++n) {
      Patch32(rs, directory + 16 + 8 * n, n);
      Patch32(rs, directory + 20 + 8 * n, 0x80000000u | static_cast<uint32_t>(block + 8 * (size_t{t} * Names + n)));
    }
    Patch32(rs, 16 + 8 * size_t{t}, 0x80000000u | static_cast<uint32_t>(text));
    Patch32(rs, 20 + 8 * size_t{t}, 0x80000000u | static_cast<uint32_t>(directory));
  }
  return rs;
}

TEST(FilterDiscoveryTest, CraftedResourceTreesAreGivenUpWithinABoundedScan) {
  // 262,144 names over language directories of 600 entries: listing them all would read
  // some 150 million entries; the scan stops long before and refuses the module.
  TModuleResources resources;
  EXPECT_FALSE(resources.OpenData(PortableExecutableOf(CostlyResourceTree(64))));
  EXPECT_EQ(resources.Count(), 0u);
  // A small tree of the same shape stays within the scan and is read (nothing in it).
  EXPECT_TRUE(resources.OpenData(PortableExecutableOf(CostlyResourceTree(1))));
  EXPECT_EQ(resources.Count(), 0u);
}

TEST(FilterDiscoveryTest, ForeignFilesHaveNoResources) {
  TModuleResources resources;
  EXPECT_FALSE(resources.OpenData(""));
  EXPECT_FALSE(resources.OpenData(std::string(200, 'M')));
  EXPECT_FALSE(resources.OpenData(ElfWithSection("VRSX" + std::string(12, '\0'))));
  EXPECT_TRUE(resources.OpenData(ElfWithSection(Container({}))));
  EXPECT_EQ(resources.Count(), 0u);
}

#ifdef VELVORIN_SAMPLE_FILTER_MODULE
TEST(FilterDiscoveryTest, ModuleBuiltWithTheResourceHelperIsDescribed) {
  TPSPluginList list;
  list.ReadPluginInfo(VELVORIN_SAMPLE_FILTER_MODULE);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetManager(0).Name(), "Sample Blur...");
  EXPECT_EQ(list.GetManager(0).Category(), "Samples");
  EXPECT_EQ(MakeFilterCaption(list.GetManager(0).Name()), u"Sample Blur");
  uint32_t mask = 0;
  EXPECT_TRUE(GetFilterColorModes(list.GetManager(0), mask));
  EXPECT_EQ(mask, 0x03u);
}
#endif

TEST(FilterRegistrationTest, ItemNamesParseBackExactly) {
  EXPECT_EQ(MakeItemName(12), "VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM12");
  const struct {
    const char* Name;
    int32_t Index;
  } table[] = {{"VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM12", 12},
               {"VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM0", 0},
               {"VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM12345", 12345},
               {"VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM", -1},
               {"VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM12x", -1},
               {"VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM-1", -1},
               {"VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM007", -1},
               {"VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM99999999999", -1},
               {"XELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM12", -1},
               {"VELVORIN_DEFAULT_EXTENSION_MOSFIL", -1}};
  for (const auto& row : table) EXPECT_EQ(ParseItemIndex(row.Name), row.Index) << row.Name;
}

TEST(FilterRegistrationTest, CaptionsLoseDotsAndBlanks) {
  EXPECT_EQ(MakeFilterCaption("  Blur More...  "), u"Blur More");
  EXPECT_EQ(MakeFilterCaption("A.B"), u"AB");
}

TEST(FilterRegistrationTest, ColorModesFollowModesEnableInfoAndKind) {
  auto manager = [](const std::string& Pipl) {
    TPIPLManager m;
    EXPECT_TRUE(m.LoadPropertyList(Pipl.data() + 2, Pipl.size() - 2));
    return m;
  };
  const struct {
    const char* What;
    std::string PiPL;
    bool Registered;
    uint32_t Mask;
  } table[] = {
      {"no modes, no enable info", FilterPiPL("F", "C"), true, 0x03},
      {"16-bit only", FilterPiPL("F", "C", true, 0x200), true, 0x30},
      {"both", FilterPiPL("F", "C", true, 0x210), true, 0x33},
      {"neither", FilterPiPL("F", "C", true, 0x01), false, 0},
      {"enable info", FilterPiPL("F", "C", true, 0x01, "in (PSHOP_ImageMode, RGBMode)"), true, 0x03},
      {"enable info 48", FilterPiPL("F", "C", true, 0x01, "RGB48Mode"), true, 0x30},
      {"other kind", PropertyList({Property(PIPL_FOURCC('k', 'i', 'n', 'd'), Int32(PIPL_FOURCC('8', 'B', 'I', 'F')))}),
       false, 0x03},
      {"kind of 3 bytes", PropertyList({Property(PIPL_FOURCC('k', 'i', 'n', 'd'), "8BF")}), false, 0x03},
  };
  for (const auto& row : table) {
    uint32_t mask = 99;
    EXPECT_EQ(GetFilterColorModes(manager(row.PiPL), mask), row.Registered) << row.What;
    EXPECT_EQ(mask, row.Mask) << row.What;
  }
}

TEST(FilterPropertyListTest, PropertiesAreAddedReplacedAndDefaulted) {
  TPIPLManager m;
  m.SetName("First");
  m.SetName("Second");
  EXPECT_EQ(m.Count(), 1);
  EXPECT_EQ(m.Name(), "Second");
  EXPECT_EQ(m.Modes(), 16);
  EXPECT_EQ(m.Entrypoint(), "PluginMain");
  m.AddDefaultProperty(PIPL_FOURCC('k', 'i', 'n', 'd'));
  EXPECT_EQ(m.PropertyAsPIType(PIPL_FOURCC('k', 'i', 'n', 'd')), PIPL_FOURCC('8', 'B', 'F', 'M'));
  m.AddDefaultProperty(PIPL_FOURCC('f', 'i', 'c', 'i'));
  EXPECT_EQ(m.PropertySize(2), 16 + 28);
  EXPECT_EQ(m.GetDataSize(), 24 + 20 + 44);
  m.RemoveProperty(PINameKey);
  EXPECT_EQ(m.IndexOf(PINameKey), -1);
  EXPECT_EQ(m.Name(), "");
}

// A Pascal string whose length byte claims as many characters as its whole data
// (length byte included) has one character less than it says: the text ends with the
// data, and a byte beyond it is never read.
TEST(FilterPropertyListTest, PascalStringsEndWithTheirData) {
  const struct {
    const char* What;
    std::string Data;
    std::string Text;
  } rows[] = {
      {"length as said", std::string("\x04" "Blur"), "Blur"},
      {"length byte equal to the data length", std::string("\x05" "Blur"), "Blur"},
      {"length beyond the data", std::string("\xFF" "Blur"), "Blur"},
      {"length byte only", std::string("\x03"), ""},
  };
  for (const auto& row : rows) {
    const std::string list = PropertyList({Property(PINameKey, row.Data)});
    TPIPLManager m;
    // The resource starts with a 2-byte word before the list itself.
    ASSERT_TRUE(m.LoadPropertyList(list.data() + 2, list.size() - 2)) << row.What;
    EXPECT_EQ(m.PropertyAsString(PINameKey), row.Text) << row.What;
  }
}

// Resource directories that all lead to the same directories (4096 types, each of
// 4096 names, all one directory) would list 16 million copies of one resource; each
// directory is walked once, so the module lists one.
TEST(FilterDiscoveryTest, ResourceDirectoriesThatReferToEachOtherAreWalkedOnce) {
  constexpr uint32_t Rva = 0x1000;
  constexpr uint16_t N = 4096;
  std::string rs;
  const auto directory = [&](uint16_t Named, uint16_t Ids) {
    const size_t at = rs.size();
    rs.append(16, '\0');
    Patch16(rs, at + 12, Named);
    Patch16(rs, at + 14, Ids);
    rs.append(8 * size_t(Named + Ids), '\0');
    return at;
  };
  const size_t root = directory(N, 0), types = directory(0, N), languages = directory(0, 1);
  const size_t leaf = rs.size();
  rs.append(16, '\0');
  const size_t text = rs.size();
  rs += std::string("\x04\0P\0I\0P\0L\0", 10);
  const std::string pipl = FilterPiPL("Loop", "Loops");
  const size_t data = rs.size();
  rs += pipl;
  for (uint16_t i = 0; i < N; ++i) {
    Patch32(rs, root + 16 + 8 * i, 0x80000000u | uint32_t(text));
    Patch32(rs, root + 20 + 8 * i, 0x80000000u | uint32_t(types));
    Patch32(rs, types + 16 + 8 * i, 16000);
    Patch32(rs, types + 20 + 8 * i, 0x80000000u | uint32_t(languages));
  }
  Patch32(rs, languages + 16, 1033);
  Patch32(rs, languages + 20, uint32_t(leaf));
  Patch32(rs, leaf, Rva + uint32_t(data));
  Patch32(rs, leaf + 4, uint32_t(pipl.size()));
  // The module of one small resource, with this tree in its place.
  std::string pe = PortableExecutable({{"PIPL", 16000, pipl}});
  pe.resize(0x200);
  Patch32(pe, 0x58 + 112 + 20, uint32_t(rs.size()));
  Patch32(pe, 0x58 + 240 + 8, uint32_t(rs.size()));
  Patch32(pe, 0x58 + 240 + 16, uint32_t(rs.size()));
  pe += rs;
  TModuleResources resources;
  ASSERT_TRUE(resources.OpenData(pe));
  EXPECT_EQ(resources.OfType("PIPL").size(), 1u);
}

// A resource table whose entries all point at the same large bytes would copy them
// out once per entry: what they copy together stays within the resource cap.
TEST(FilterDiscoveryTest, ResourceTablesThatShareTheirBytesCannotAmplify) {
  const std::string big(size_t(1) << 20, 'x');
  std::vector<TFixtureResource> entries{{"PIPL", 16000, big}};
  std::string container = Container(entries);
  // 100 entries, all the same megabyte: 100 MB copied from one.
  TModuleResourceHeader header;
  std::memcpy(&header, container.data(), sizeof header);
  TModuleResourceEntry entry;
  std::memcpy(&entry, container.data() + sizeof header, sizeof entry);
  const uint32_t count = 100;
  std::string table;
  entry.Offset += (count - 1) * uint32_t(sizeof entry);
  for (uint32_t i = 0; i < count; ++i) PutValue(table, entry);
  header.Count = count;
  std::string amplified;
  PutValue(amplified, header);
  amplified += table + big;
  TModuleResources resources;
  EXPECT_FALSE(resources.OpenData(ElfWithSection(amplified)));
  entries.resize(1);
  EXPECT_TRUE(resources.OpenData(ElfWithSection(Container(entries))));
}

}  // namespace
}  // namespace velvorin::filter
