/*
 * Tests version parsing and comparison, placeholder substitution in actions, the per-kind filters
 * that prune a list of catalog modules, and reading and writing catalogs and channel indexes.
 * MakeSetup and Binary build bare modules of the two known kinds, each with its own identifier.
 * The filter tests hand raw pointers to Apply and check which remain and in what order. The file
 * tests write into the per-test folder.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "update/Catalog.h"
#include "update/Checkers.h"
#include "update/Modules.h"
#include "update/tests/UpdateFixture.h"

namespace velvorin::update {
namespace {

TEST(VersionTest, Parsing) {
  // Key packs four 16-bit parts, the first at bit 48, and missing parts count as 0. Each part is
  // cut to 16 bits, so 65537 gives 1 and -1 gives 65535. More than four parts, a non-digit, an
  // empty part or a trailing dot fail.
  struct {
    const char* Text;
    bool Ok;
    uint64_t Key;
  } cases[] = {
      {"6.0", true, 6ull << 48},
      {"6.0.0.0", true, 6ull << 48},
      {"6.1.2.3", true, (6ull << 48) | (1ull << 32) | (2ull << 16) | 3},
      {"65537", true, 1ull << 48},
      {"-1", true, 65535ull << 48},
      {"6.0.0.0.1", false, 0},
      {"6.x", false, 0},
      {"6..1", false, 0},
      {"", false, 0},
      {"6.", false, 0},
  };
  for (const auto& c : cases) {
    TVersion v;
    EXPECT_EQ(TryParseVersion(c.Text, v), c.Ok) << c.Text;
    // A fresh TVersion keeps key 0 when parsing fails.
    EXPECT_EQ(v.Key(), c.Key) << c.Text;
  }
}

TEST(VersionTest, Comparison) {
  EXPECT_TRUE(IsVersionEqual("6.0", "6.0.0.0"));
  // Parts compare as numbers, so 10 is greater than 9.
  EXPECT_TRUE(IsVersionGreater("6.0.0.10", "6.0.0.9"));
  EXPECT_FALSE(IsVersionGreater("6.x", "1.0"));
  TVersion a, b;
  TryParseVersion("2.0", a);
  TryParseVersion("1.0", b);
  // The sign is the reverse of the usual order: -1 means the first version is the newer one.
  EXPECT_EQ(CompareVersions(a, b), -1);
  EXPECT_EQ(CompareVersions(b, a), 1);
  EXPECT_EQ(CompareVersions(a, a), 0);
}

TEST(SubstituteTest, NamesIgnoreCaseAndLaterPairsSeeEarlierResults) {
  TAction action({{"{app}", "/opt/v"}, {"{x}", "y"}});
  // Names match regardless of case, and every occurrence is replaced.
  EXPECT_EQ(action.Substitute("{APP}/a/{app}"), "/opt/v/a//opt/v");
  TAction chained({{"{a}", "{b}"}, {"{b}", "c"}});
  // Pairs are applied in order, so {a} becomes {b}, which the next pair turns into c.
  EXPECT_EQ(chained.Substitute("{a}"), "c");
  EXPECT_EQ(TAction({}).Substitute("{app}"), "{app}");
}

std::unique_ptr<TModule> MakeSetup(const char* Version) {
  auto m = std::make_unique<TSetupModule>(std::string("s") + Version);
  m->FName = "linx64";
  m->FKind = "setup";
  m->FVersion = Version;
  m->FTmpName = "setup.run";
  return m;
}

std::unique_ptr<TModule> Binary(const char* Version, const char* Dst) {
  auto m = std::make_unique<TBinaryModule>(std::string("b") + Version + Dst);
  m->FName = "linx64";
  m->FKind = "binary";
  m->FVersion = Version;
  static_cast<TBinaryModule*>(m.get())->FDstName = Dst;
  return m;
}

TEST(FilterTest, SetupKeepsTheNewestAtTheEnd) {
  auto a = MakeSetup("6.1.0.0"), b = MakeSetup("6.2.0.0"), c = Binary("1.0.0.1", "{app}/x");
  std::vector<TModule*> modules{a.get(), c.get(), b.get()};
  TSetupFilter().Apply(modules);
  // Every setup module but the newest is removed, and that one moves to the end, while other kinds
  // keep their places.
  EXPECT_EQ(modules, (std::vector<TModule*>{c.get(), b.get()}));
}

TEST(FilterTest, BinaryKeepsTheNewestPerDestinationInOrderOfFirstAppearance) {
  auto x1 = Binary("1.0.0.1", "{app}/x"), y1 = Binary("1.0.0.1", "{app}/y"), x2 = Binary("1.0.0.2", "{APP}/X"),
       zero = Binary("0.0.0.0", "{app}/z"), s = MakeSetup("7.0");
  std::vector<TModule*> modules{x1.get(), s.get(), y1.get(), x2.get(), zero.get()};
  TBinaryFilter().Apply(modules);
  EXPECT_EQ(modules, (std::vector<TModule*>{s.get(), x2.get(), y1.get()}));
}

TEST(FilterTest, OneFilterPerKindInOrderOfFirstAppearance) {
  auto b = Binary("1.0", "d"), s = MakeSetup("1.0"), other = std::make_unique<TModule>("o");
  other->FKind = "Other";
  // A repeated module and the unknown kind "Other" add no filter.
  auto filters = CreateFilters({b.get(), s.get(), other.get(), b.get()});
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_NE(dynamic_cast<TBinaryFilter*>(filters[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TSetupFilter*>(filters[1].get()), nullptr);
}

// One child element per module under Module, whatever its name, with each property in an
// attribute.
const char* CatalogXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- KVR XML Definition -->\r\n<Module>\r\n"
    "\t<Setup1\r\n\t\tName=\"linx64\"\r\n\t\tKind=\"setup\"\r\n\t\tVersion=\"8.1\"\r\n\t\tSize=\"12x\"\r\n"
    "\t\tTmpName=\"sub\\setup.run\">\r\n\t</Setup1>\r\n"
    "\t<Odd\r\n\t\tName=\"linx64\"\r\n\t\tKind=\"patch\">\r\n\t</Odd>\r\n"
    "\t<Bin\r\n\t\tName=\"linx64\"\r\n\t\tKind=\"binary\"\r\n\t\tVersion=\"8.0.1\"\r\n\t\tSrcSize=\"42\"\r\n"
    "\t\tDstName=\"{app}/Plugins/x.so\">\r\n\t</Bin>\r\n"
    "</Module>\r\n";

// Kind "patch" is skipped, so two items remain. Indices past the end give null rather than
// throwing.
TEST(CatalogTest, UnknownKindsAreSkippedAndAttributesRead) {
  TCatalog catalog;
  std::istringstream in(CatalogXml);
  ASSERT_TRUE(catalog.LoadFromStream(&in));
  ASSERT_EQ(catalog.Count(), 2);
  const auto* setup = dynamic_cast<TSetupModule*>(catalog.GetItem(0));
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->FSize, 0u);  // "12x" is no number
  // Backslashes in the stored name are turned into slashes.
  EXPECT_EQ(setup->FTmpName, "sub/setup.run");
  const auto* binary = dynamic_cast<TBinaryModule*>(catalog.GetItem(1));
  ASSERT_NE(binary, nullptr);
  EXPECT_EQ(binary->FSrcSize, 42u);
  EXPECT_EQ(catalog.GetItem(2), nullptr);
}

class CatalogFileTest : public testing::TUpdateFolderTest {};

// The ".xml" test ignores case. Any other extension is unpacked first, and plain text unpacks to
// an empty catalog instead of a failure.
TEST_F(CatalogFileTest, EncodingFollowsTheExtension) {
  WriteFile(Path("c.XML"), CatalogXml);
  auto plain = LoadCatalogFile(Path("c.XML"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Count(), 2);

  // Not packed and not ".xml": unpacks to nothing, an empty catalog.
  WriteFile(Path("c.dat"), CatalogXml);
  auto unpackedNothing = LoadCatalogFile(Path("c.dat"));
  ASSERT_TRUE(unpackedNothing);
  EXPECT_EQ(unpackedNothing->Count(), 0);

  EXPECT_FALSE(LoadCatalogFile(Path("absent.xml")));
}

TEST_F(CatalogFileTest, IndexSaveAndLoadKeepChannelsInOrder) {
  TIndex index;
  index.AddChannel(std::make_unique<TChannel>("Release", "release.dat"));
  index.AddChannel(std::make_unique<TChannel>("Beta", "beta/catalog.dat"));
  index.SaveToFile(Path("index.xml"));
  auto loaded = LoadIndexFile(Path("index.xml"));
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->Count(), 2);
  EXPECT_EQ(loaded->GetItem(1)->FName, "Beta");
  EXPECT_EQ(loaded->GetItem(1)->FCatalog, "beta/catalog.dat");
  auto beta = loaded->Query().Where([](const TChannel& C) { return SameAsciiText(C.FName, "BETA"); });
  EXPECT_EQ(beta.Count(), 1);
  // Indices start at zero, so with one match Item(1) is out of range.
  EXPECT_THROW(beta.Item(1), std::out_of_range);
}

}  // namespace
}  // namespace velvorin::update
