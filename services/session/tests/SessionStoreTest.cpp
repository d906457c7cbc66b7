/*
 * Exercises TSessionStore on real files in a test folder that TearDown removes. The tests cover
 * calls before loading, merging writes and reading them back from disk, failures that must be
 * logged, and many threads using shared and separate stores at once.
 */
#include "services/session/SessionStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "services/tests/SettingsTestSupport.h"

namespace velvorin {
namespace {

using S = TSessionSection;

class SessionStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  std::string Read() const {
    std::ifstream in(FFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string FFolder = testing::MakeTestFolder("session");
  std::string FFile = FFolder + "/Session.xml";
};

TEST_F(SessionStoreTest, NothingWorksBeforeLoading) {
  TSessionStore store;
  EXPECT_FALSE(store.Loaded());
  EXPECT_FALSE(store.ReadSection(S::MRU).has_value());
  const TSessionValues values{{"A.X", "1"}};
  EXPECT_FALSE(store.WriteSection(S::MRU, &values));
  // SaveTo on an unloaded store must not create the file.
  EXPECT_FALSE(store.SaveTo(FFile));
  EXPECT_FALSE(std::filesystem::exists(FFile));
}

TEST_F(SessionStoreTest, SectionsRoundTripThroughTheFile) {
  {
    TSessionStore store;
    ASSERT_TRUE(store.CreateEmpty(FFile));
    // A loaded store refuses both CreateEmpty and LoadFrom.
    EXPECT_FALSE(store.CreateEmpty(FFile));
    EXPECT_FALSE(store.LoadFrom(FFile));
    const TSessionValues first{{"A.X", "1"}, {"Main.Width", "800"}};
    // "a.x" differs from "A.X" only in case. The text value holds quotes, a tab, an ampersand,
    // line breaks and angle brackets that must survive the XML file unchanged.
    const TSessionValues second{{"A.Y", "2"}, {"a.x", "3"}, {"Text", "<\"tab\t&\r\n'>"}};
    EXPECT_TRUE(store.WriteSection(S::Colors, &first));
    EXPECT_TRUE(store.WriteSection(S::Colors, &second));
    EXPECT_TRUE(store.WriteSection(S::Windows, &first));
    // A null section fails without affecting sections already written.
    EXPECT_FALSE(store.WriteSection(S::Stylus, nullptr));
    ASSERT_TRUE(store.SaveTo(FFile));
  }
  const std::string text = Read();
  // rfind from position 0 returning 0 is a starts-with test: the file must begin with exactly this
  // header, and the Colors section, written first, comes first.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<!-- Velvorin 8.0 Session -->\r\n<Velvorin-Session>\r\n\t<Colors\r\n",
                       0),
            0u);

  TSessionStore store;
  ASSERT_TRUE(store.LoadFrom(FFile));
  EXPECT_TRUE(store.Loaded());
  // Keys differing only in case address one item; the first spelling stays.
  EXPECT_EQ(*store.ReadSection(S::Colors),
            (TSessionValues{{"A.X", "3"}, {"A.Y", "2"}, {"Main.Width", "800"},
                            {"Text", "<\"tab\t&\r\n'>"}}));
  // Windows received only the first dictionary, so it holds two keys.
  EXPECT_EQ(store.ReadSection(S::Windows)->size(), 2u);
  // A section never written reads as an empty dictionary, not nullopt.
  const auto missing = store.ReadSection(S::Stylus);
  ASSERT_TRUE(missing.has_value());
  EXPECT_TRUE(missing->empty());

  store.Unload();
  EXPECT_FALSE(store.Loaded());
  EXPECT_FALSE(store.ReadSection(S::Colors).has_value());
}

TEST_F(SessionStoreTest, MissingFileLoadsEmpty) {
  TSessionStore store;
  // A file that does not exist still loads, as an empty document.
  ASSERT_TRUE(store.LoadFrom(FFile));
  EXPECT_TRUE(store.ReadSection(S::Presets)->empty());
}

TEST_F(SessionStoreTest, FailuresAreLogged) {
  auto capture = std::make_unique<testing::TCapturedLog>();
  const std::vector<std::string>& log = capture->Lines();
  {
    // The hand-written file repeats the key File.0 in one section, which makes ReadSection fail.
    std::ofstream(FFile, std::ios::binary)
        << "<?xml?>\n<!-- -->\n<Velvorin-Session>\n\t<mru\n\t\tFile.0=\"a\"\n\t\tFile.0=\"b\">\n"
           "\t</mru>\n</Velvorin-Session>\n";
  }
  TSessionStore store;
  ASSERT_TRUE(store.LoadFrom(FFile));
  EXPECT_FALSE(store.ReadSection(S::MRU).has_value());

  TSessionStore elsewhere;
  // Creating a document in a folder that does not exist succeeds. Only the save fails, and it logs
  // the name passed to SaveTo, not the file's own name.
  ASSERT_TRUE(elsewhere.CreateEmpty(FFolder + "/none/Session.xml"));
  EXPECT_FALSE(elsewhere.SaveTo("Session.xml"));

  // 300u << 20 bytes is 300 MiB; LoadFrom refuses the file and the store stays unloaded.
  std::filesystem::resize_file(FFile, 300u << 20);
  TSessionStore tooLarge;
  EXPECT_FALSE(tooLarge.LoadFrom(FFile));
  EXPECT_FALSE(tooLarge.Loaded());
  // The lines are copied before capture is destroyed, since log refers into the capture object.
  const std::vector<std::string> lines = log;
  capture.reset();

  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("{TSessionStore} Failed to read section MRU: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("{TSessionStore} Failed to save to Session.xml: ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("{TSessionStore} Failed to load from " + FFile + ": ", 0), 0u)
      << lines[2];
}

// Eight threads run ten rounds each. Every round writes one key to the shared store, loads, writes
// and saves a store on the thread's own file, and on every fourth round rewrites and rereads the
// shared file.
TEST_F(SessionStoreTest, StoresOnSeveralThreadsShareOneLock) {
  constexpr int Threads = 8;
  constexpr int Rounds = 10;
  std::vector<std::thread> workers;
  std::vector<int> failures(Threads, 0);
  TSessionStore shared;  // one store object written from every thread
  ASSERT_TRUE(shared.CreateEmpty(FFile));
  for (int t = 0; t < Threads; ++t) {
    workers.emplace_back([&, t] {
      const std::string own = FFolder + "/Session-" + std::to_string(t) + ".xml";
      for (int r = 0; r < Rounds; ++r) {
        const std::string key = "T" + std::to_string(t) + ".R" + std::to_string(r);
        const TSessionValues values{{key, std::to_string(t * 1000 + r)}};
        // r % 10 spreads the keys over sections 0 to 9, so the shared store ends with 8 × 10 = 80
        // keys in all.
        if (!shared.WriteSection(static_cast<S>(r % 10), &values)) ++failures[t];
        if (!shared.ReadSection(S::Colors)) ++failures[t];
        if (!shared.Loaded()) ++failures[t];

        TSessionStore store;  // a store of its own, on a file of its own
        if (!store.LoadFrom(own)) ++failures[t];
        if (!store.WriteSection(S::Tools, &values)) ++failures[t];
        if (!store.SaveTo(own)) ++failures[t];
        if (r % 4 == 0) {  // and the shared file, written whole by each store
          TSessionStore writer;
          if (!writer.CreateEmpty(FFile) || !writer.WriteSection(S::Palettes, &values) ||
              !writer.SaveTo(FFile))
            ++failures[t];
          TSessionStore reader;
          // The writer starts from an empty document, so a reader that never sees a half-written
          // file finds exactly one Palettes key.
          if (!reader.LoadFrom(FFile) || reader.ReadSection(S::Palettes)->size() != 1) ++failures[t];
        }
      }
    });
  }
  for (auto& w : workers) w.join();
  for (int t = 0; t < Threads; ++t) EXPECT_EQ(failures[t], 0) << t;

  for (int t = 0; t < Threads; ++t) {
    TSessionStore store;
    ASSERT_TRUE(store.LoadFrom(FFolder + "/Session-" + std::to_string(t) + ".xml"));
    // Each thread's own file gathered one Tools key per round, ten in all.
    EXPECT_EQ(store.ReadSection(S::Tools)->size(), static_cast<size_t>(Rounds));
  }
  size_t keys = 0;
  for (int s = 0; s < 10; ++s) keys += shared.ReadSection(static_cast<S>(s))->size();
  EXPECT_EQ(keys, static_cast<size_t>(Threads * Rounds));
  // T3.R0 was written in round 0 to section static_cast<S>(0), which this check reads as MRU, with
  // value 3 × 1000 + 0.
  EXPECT_EQ(shared.ReadSection(S::MRU)->at("T3.R0"), "3000");
}

}  // namespace
}  // namespace velvorin
