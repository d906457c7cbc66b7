/*
 * Fixes the shared service interfaces' enumerations and helpers. It checks names and ordinals that
 * stored data depends on, case-insensitive name lookup with defaults, and typed messages with
 * their class identities. It also covers set operations on enum sets and exact matching of block
 * exceptions.
 */
#include <gtest/gtest.h>

#include "services/interfaces/Check.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/ErrorReport.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/ProductUpdater.h"
#include "services/interfaces/RecoveryInformation.h"
#include "services/interfaces/SessionStore.h"
#include "services/interfaces/SingleInstance.h"
#include "services/interfaces/StandardResources.h"
#include "services/interfaces/StartupShutdown.h"
#include "services/interfaces/StartupWelcome.h"
#include "services/interfaces/SystemInformation.h"
#include "services/interfaces/UnhandledExceptionHandler.h"
#include "services/interfaces/UserInteraction.h"
#include "services/interfaces/WelcomeMessage.h"

namespace velvorin {
namespace {

// EnumName gives the declared identifier. An ordinal outside the enumeration gives an empty name.
TEST(EnumNames, NamesAndLookupIgnoreCaseAndFallBackToDefault) {
  EXPECT_EQ(EnumName(TPreferencesEntry::TempDir), "TempDir");
  EXPECT_EQ(EnumName(TPreferencesEntry::IconStyle), "IconStyle");
  EXPECT_EQ(EnumName(TPreferencesEntry::Deprecated1), "Deprecated1");
  EXPECT_EQ(static_cast<int>(TPreferencesEntry::Deprecated1), 49);
  EXPECT_EQ(EnumName(TSessionSection::Windows), "Windows");
  // Lookup ignores case, but the whole name must match: "Palette" is not a prefix match for
  // "PalettesLayout", and "" fails too.
  EXPECT_EQ(EnumFromName<TSessionSection>("palettesLAYOUT"), TSessionSection::PalettesLayout);
  EXPECT_FALSE(EnumFromName<TSessionSection>("").has_value());
  EXPECT_FALSE(EnumFromName<TSessionSection>("Palette").has_value());
  // EnumFromNameDef returns the given default when the name is unknown.
  EXPECT_EQ(EnumFromNameDef("Nonsense", TSessionSection::Stylus), TSessionSection::Stylus);
  EXPECT_EQ(EnumName(static_cast<TSessionSection>(99)), "");
}

// A message class derived from TValueMessage keeps its own class identity, distinct from the
// generic base it wraps. Both the instance and the type give the same identity.
TEST(Messages, GenericFormsCarryTheirValuesAndAreDistinctClasses) {
  TPreferencesEntryChangedMessage m(TPreferencesEntry::Logging);
  EXPECT_EQ(m.Value(), TPreferencesEntry::Logging);
  TPairMessage<std::string, bool> pair("a", true);
  EXPECT_EQ(pair.ValueA(), "a");
  EXPECT_TRUE(pair.ValueB());
  EXPECT_NE(MessageClassOf(m), MessageClassOf<TValueMessage<TPreferencesEntry>>());
  EXPECT_EQ(MessageClassOf(m), MessageClassOf<TPreferencesEntryChangedMessage>());
}

// Values are stored by ordinal (error codes in one byte) and by name: both must
// stay where they are.
TEST(EnumNames, OrdinalsOfStoredEnumerations) {
  // The count of members and fixed ordinals; adding or reordering members would change stored
  // values.
  EXPECT_EQ(EnumCount<TStartupShutdownTask>(), 21u);
  EXPECT_EQ(static_cast<int>(TStartupShutdownTask::TesselInit), 4);
  EXPECT_EQ(static_cast<int>(TStartupShutdownTask::PreRelease), 20);
  EXPECT_EQ(EnumName(TStartupShutdownTask::PaintCoreInit), "PaintCoreInit");
  // TErrorCode must stay one byte wide.
  EXPECT_EQ(sizeof(TErrorCode), 1u);
  EXPECT_EQ(static_cast<int>(TErrorCode::ExecuteCommandInternal), 10);
  EXPECT_EQ(static_cast<int>(TErrorCode::ReadingFile), 17);
  EXPECT_EQ(static_cast<int>(TErrorCode::WritingFile), 25);
  EXPECT_EQ(static_cast<int>(TErrorCode::StartupEnvironmentInit), 30);
  EXPECT_EQ(EnumName(TErrorCode::StartupEnvironmentInit), "StartupEnvironmentInit");
  EXPECT_EQ(EnumName(TProductUpdaterInstallResult::Succesful), "Succesful");
  EXPECT_EQ(EnumName(TQDLMsgDlgBtn::DoNotShowAgain), "DoNotShowAgain");
  EXPECT_EQ(EnumCount<TQDLMsgDlgBtn>(), 16u);
}

TEST(EnumSet, MembershipAndSetOperations) {
  TInteractions set{TInteraction::MainMenu, TInteraction::Application};
  EXPECT_TRUE(set.Contains(TInteraction::MainMenu));
  EXPECT_FALSE(set.Contains(TInteraction::Palettes));
  // Include and Exclude return the set, so calls chain.
  set.Include(TInteraction::Palettes).Exclude(TInteraction::MainMenu);
  EXPECT_EQ(set, (TInteractions{TInteraction::Palettes, TInteraction::Application}));
  // Taking away every member leaves an empty set. A default-constructed set is empty as well.
  EXPECT_TRUE((set - TInteractions{TInteraction::Palettes, TInteraction::Application}).Empty());
  EXPECT_EQ((set & TInteractions{TInteraction::Palettes}), TInteractions{TInteraction::Palettes});
  EXPECT_TRUE(TExceptionSources{}.Empty());
}

// A block exception matches only the identical, case-sensitive string. An empty list matches
// nothing.
TEST(UserInteraction, BlockExceptionsMatchExactly) {
  const auto list = ToBlockExceptions("Palette.Options");
  EXPECT_TRUE(IsBlockException(list, "Palette.Options"));
  EXPECT_FALSE(IsBlockException(list, "palette.options"));
  EXPECT_FALSE(IsBlockException({}, "Palette.Options"));
}

}  // namespace
}  // namespace velvorin
