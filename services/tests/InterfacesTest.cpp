#include <gtest/gtest.h>

#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {
namespace {

TEST(EnumNames, NamesAndLookupIgnoreCaseAndFallBackToDefault) {
  EXPECT_EQ(EnumName(TPreferencesEntry::TempDir), "TempDir");
  EXPECT_EQ(EnumName(TPreferencesEntry::IconStyle), "IconStyle");
  EXPECT_EQ(EnumName(TPreferencesEntry::Deprecated1), "Deprecated1");
  EXPECT_EQ(static_cast<int>(TPreferencesEntry::Deprecated1), 49);
  EXPECT_EQ(EnumName(TSessionSection::Windows), "Windows");
  EXPECT_EQ(EnumFromName<TSessionSection>("palettesLAYOUT"), TSessionSection::PalettesLayout);
  EXPECT_FALSE(EnumFromName<TSessionSection>("").has_value());
  EXPECT_FALSE(EnumFromName<TSessionSection>("Palette").has_value());
  EXPECT_EQ(EnumFromNameDef("Nonsense", TSessionSection::Stylus), TSessionSection::Stylus);
  EXPECT_EQ(EnumName(static_cast<TSessionSection>(99)), "");
}

TEST(Messages, GenericFormsCarryTheirValuesAndAreDistinctClasses) {
  TPreferencesEntryChangedMessage m(TPreferencesEntry::Logging);
  EXPECT_EQ(m.Value(), TPreferencesEntry::Logging);
  TPairMessage<std::string, bool> pair("a", true);
  EXPECT_EQ(pair.ValueA(), "a");
  EXPECT_TRUE(pair.ValueB());
  EXPECT_NE(MessageClassOf(m), MessageClassOf<TValueMessage<TPreferencesEntry>>());
  EXPECT_EQ(MessageClassOf(m), MessageClassOf<TPreferencesEntryChangedMessage>());
}

}  // namespace
}  // namespace velvorin
