// The welcome messages the program ships are ones the program shows: read as the
// start-up reads them, each is valid and a first start finds one.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Container.h"
#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/welcome/WelcomeMessage.h"
#include "services/welcome/WelcomeMessageContent.h"
#include "services/welcome/tests/WelcomeFakes.h"

namespace velvorin {
namespace {

using testing::TDiskResources;
using testing::TNoPreferences;

std::string ShippedMessages() {
  QFile shipped(QStringLiteral(VELVORIN_STANDARD_MESSAGES));
  if (!shipped.open(QIODevice::ReadOnly)) return {};
  return shipped.readAll().toStdString();
}

TEST(ShippedWelcomeMessagesTest, EveryMessageNamesWhereItShows) {
  const auto collection = TVLWelcomeMessageCollection::FromString(ShippedMessages());
  ASSERT_NE(collection, nullptr);
  ASSERT_FALSE(collection->Items.empty());
  for (const TVLWelcomeMessage& message : collection->Items) {
    // The service skips a message without an origin filter as invalid.
    const bool hasOrigin = std::any_of(message.Filters.begin(), message.Filters.end(), [](const auto& F) {
      return F.Kind == TVLWelcomeMessageFilterKind::Origin && MatchesMask("Startup", F.Value);
    });
    EXPECT_TRUE(hasOrigin) << message.Identifier;
  }
}

TEST(ShippedWelcomeMessagesTest, AFirstStartFindsTheShippedMessageOnce) {
  InitializeApplicationFolders();
  std::filesystem::create_directories(GetUserDataFolder());
  // Start-up copies the shipped file to the user's folder, enciphered as shipped.
  const std::string file = PathCombine(GetUserDataFolder(), "Messages.dat");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << EncodeMessagesFile(ShippedMessages());

  TWelcomeMessage service(std::make_shared<TDiskResources>(), std::make_shared<testing::TCountingWelcomeWindow>(),
                          std::make_shared<TNoPreferences>());
  const auto loaded = service.LoadCollection();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(service.HasMessages(TWelcomeMessageOrigin::Startup));
  for (const TVLWelcomeMessage& message : loaded->Items) service.Dispatcher().IncShownCount(message);
  EXPECT_FALSE(service.HasMessages(TWelcomeMessageOrigin::Startup)) << "shown once only";
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace velvorin
