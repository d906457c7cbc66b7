// The tables of the brush enumerations and ids: each describes its enumeration or the
// engine's registered operators whole, names read back to their values, and the
// ranges of the brush-setting fields follow them.
#include <cctype>
#include <set>
#include <string>

#include "paintcore/BrushEnumerations.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/BrushSettingFields.h"
#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

// The ten enumeration kinds the name test walks; a kind left out of this list gets no read-back
// check.
constexpr TBrushEnumKind Kinds[] = {TBrushEnumKind::Controller,          TBrushEnumKind::BrushShape,
                                    TBrushEnumKind::ImpastoDrawTo,       TBrushEnumKind::ImpastoMethod,
                                    TBrushEnumKind::CloneMode,           TBrushEnumKind::ColorVariation,
                                    TBrushEnumKind::CloneColorMethod,    TBrushEnumKind::BrushProfile,
                                    TBrushEnumKind::ColoringBorderColor, TBrushEnumKind::StrokeAttribute};

// The compiler's view of an enumeration, which the tables' build-time checks rest on.
enum class TProbe : uint8_t { First, Second };
// EnumeratorName yields an enumerator's identifier, and an empty name for a value that has none,
// such as 2 in this two-member enumeration. EnumeratorCount counts the declared members, which is
// fourteen for the stroke attributes.
static_assert(EnumeratorName<TProbe::Second>() == "Second");
static_assert(EnumeratorName<static_cast<TProbe>(2)>().empty());
static_assert(EnumeratorCount<TProbe>() == 2);
static_assert(EnumeratorCount<TPaintCoreStrokeAttribute>() == 14);

// For each kind, every Name must read back to its value both as written and in upper case, so the
// lookup ignores case. Within a kind, no two values may share a Written form or a Caption.
TEST(BrushEnumerationsTest, EveryNameReadsBackToItsValue) {
  for (const TBrushEnumKind kind : Kinds) {
    SCOPED_TRACE(int(kind));
    std::set<std::string> written, captions;
    for (const TBrushEnumValue& value : BrushEnumValues(kind)) {
      EXPECT_EQ(FindBrushEnumName(kind, value.Name), value.Value) << value.Name;
      std::string upper(value.Name);
      // toupper is given an unsigned char value because a negative char lies outside its defined
      // input.
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(FindBrushEnumName(kind, upper), value.Value) << upper;
      EXPECT_TRUE(written.insert(std::string(value.Written)).second) << value.Written;
      EXPECT_TRUE(captions.insert(std::string(value.Caption)).second) << value.Caption;
    }
    EXPECT_EQ(BrushEnumCaptions(kind).size(), size_t(BrushEnumValueCount(kind)));
    // Empty names and unknown names both give -1.
    EXPECT_EQ(FindBrushEnumName(kind, ""), -1);
    EXPECT_EQ(FindBrushEnumName(kind, "Nonsense"), -1);
  }
  // These two checks pin two entries by position, with the names spelled exactly as the tables
  // hold them.
  EXPECT_EQ(BrushEnumValues(TBrushEnumKind::ImpastoDrawTo)[2].Name, "ColorAndDepth");
  EXPECT_EQ(BrushEnumValues(TBrushEnumKind::StrokeAttribute)[8].Name, "Substractive");
}

// For an enumeration field over a table of three values, Min must be 0 and Max 2, and Limited(3)
// must fall back to the field's Default.
TEST(BrushEnumerationsTest, EnumerationFieldsRangeOverTheirTables) {
  int enumerations = 0;
  for (const TBrushSettingField& field : BrushSettingFields()) {
    if (field.Kind != TBrushSettingKind::Enumeration) continue;
    ++enumerations;
    EXPECT_EQ(field.Min, 0) << field.Field;
    EXPECT_EQ(field.Max, BrushEnumValueCount(field.Enumeration) - 1) << field.Field;
    EXPECT_EQ(field.Limited(field.Max + 1), field.Default) << field.Field;
  }
  // Without this check the test would pass vacuously if no field were an enumeration.
  EXPECT_GT(enumerations, 0);
}

// The engine registers exactly the tables' types, methods and categories, and its
// categories carry the tables' names.
TEST_F(PaintCoreTest, RegisteredOperatorsAreTheTablesRows) {
  const TPaintCoreBrushOperators& operators = Engine->BrushOperators();
  std::vector<int32_t> types, methods;
  for (const TPaintCoreBrushType* type : operators.Types()) types.push_back(type->ID());
  for (const TBrushIdName& row : BrushTypeNames) EXPECT_TRUE(operators.HasType(row.Id)) << row.Written;
  // Every table row must be registered and the counts must match, so the engine has no type beyond
  // the table.
  EXPECT_EQ(types.size(), BrushTypeNames.size());
  for (const TPaintCoreBrushMethod* method : operators.Methods()) {
    const TBrushIdName* row = FindBrushId(BrushMethodNames, method->ID());
    ASSERT_NE(row, nullptr) << method->ID();
    std::vector<std::string> registered, described;
    for (const TPaintCoreBrushCategory* category : method->Categories())
      registered.push_back(std::to_string(category->ID()) + " " + category->Name());
    for (const TBrushIdName& category : row->Categories)
      described.push_back(std::to_string(category.Id) + " " + std::string(category.Written));
    EXPECT_EQ(registered, described) << row->Written;
    methods.push_back(method->ID());
  }
  EXPECT_EQ(methods.size(), BrushMethodNames.size());
  // A method id one past the last, and -1, both have no categories.
  EXPECT_TRUE(BrushCategoryNames(BrushMethodCount).empty());
  EXPECT_TRUE(BrushCategoryNames(-1).empty());
  EXPECT_EQ(FindBrushId(BrushTypeNames, PaintCoreTypeID::Captured)->Written, "Captured");
}

}  // namespace
}  // namespace velvorin::paint_testing
