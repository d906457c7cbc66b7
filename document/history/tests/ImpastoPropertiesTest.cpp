#include "document/history/ImpastoProperties.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "document/history/tests/DocumentState.h"

namespace velvorin {
namespace {

using namespace history_testing;

class ImpastoPropertiesTest : public HistoryDocumentTest {
 protected:
  TTesselImpasto& Impasto() { return *Doc->Data()->Impasto(); }
  // A mark in the own 8-bit table that only a rebuild overwrites.
  void MarkTable() { const_cast<TTesselImpastoLightTable8*>(Impasto().LightTable8())->Rows[0][0] ^= 0x5A; }
  bool TableRebuilt() {
    TTesselImpastoLightTable8 fresh;
    CalculateLightTables(Impasto().Ambient(), Impasto().Diffuse(), Impasto().Specular(), Impasto().Highlight(),
                         Impasto().LightPosition(), &fresh, nullptr);
    return std::memcmp(&fresh, Impasto().LightTable8(), sizeof fresh) == 0;
  }
};

// Undoing a step that left the lighting alone must not rebuild the tables, which
// takes a noticeable moment; a changed light must rebuild them.
TEST_F(ImpastoPropertiesTest, TablesAreRebuiltOnlyWhenTheLightDiffers) {
  Impasto().Initialize();
  Impasto().SetDiffuse(0.75f);
  ASSERT_TRUE(Impasto().CustomLight());
  {
    THistoryAdd add = History->BeginAdd("Visibility", THistoryEntryKind::Default);
    ImpastoProperties(*add.Item()).Push(D());
    Impasto().SetVisible(false);
  }
  MarkTable();
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Impasto().Visible());
  EXPECT_FALSE(TableRebuilt());
  {
    THistoryAdd add = History->BeginAdd("Light", THistoryEntryKind::Default);
    ImpastoProperties(*add.Item()).Push(D());
    Impasto().SetSpecular(0.25f);
  }
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Impasto().Specular(), TTesselImpasto::DefaultSpecular);
  EXPECT_TRUE(TableRebuilt());
}

}  // namespace
}  // namespace velvorin
