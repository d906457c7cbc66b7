#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "platform/tests/GermanLocale.h"

namespace velvorin {
namespace {

// Texts for files and logs keep the decimal point whatever locale the process runs in.
TEST(FormatTest, NumbersUseTheCLocaleUnderAGermanLocale) {
  testing_locale::TGermanLocale german;
  ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing: run scripts/setup";
  char local[32];
  std::snprintf(local, sizeof local, "%.2f", 1.5);
  ASSERT_STREQ(local, "1,50");  // the process really formats with a comma now
  EXPECT_EQ(Format("%.2f %g %s %d", 1.5, 0.25, "x", 12345678), "1.50 0.25 x 12345678");
  std::string fromThread;
  std::thread([&] { fromThread = Format("%.1f", 2.5); }).join();
  EXPECT_EQ(fromThread, "2.5");
  std::snprintf(local, sizeof local, "%.1f", 2.5);
  EXPECT_STREQ(local, "2,5");  // the thread's own locale is given back after formatting
  EXPECT_EQ(Format(std::string(300, 'a').append("%.1f").c_str(), 0.5), std::string(300, 'a') + "0.5");
  EXPECT_EQ(FixedText(42), "42.000000");
  EXPECT_EQ(FixedText(-1.25, 1), "-1.2");
  EXPECT_EQ(FixedText(1.5, 2), "1.50");
}

// A translation picks the text, never how the arguments are read.
TEST(FormatTest, TranslationsAreUsedOnlyWithTheSourcesConversions) {
  struct TCase {
    const char* Translated;
    const char* Expected;
  };
  const TCase cases[] = {
      {"%d Dokumente wurden wiederhergestellt", "2 Dokumente wurden wiederhergestellt"},
      {"%5d Dokumente", "    2 Dokumente"},                  // width and flags are the translator's
      {"100%% %d", "100% 2"},                                // a literal percent sign is no conversion
      {"%s Dokumente", "2 documents were restored"},         // would read the number as a pointer
      {"%d %d Dokumente", "2 documents were restored"},      // would read past the arguments
      {"Dokumente", "2 documents were restored"},            // drops the argument
      {"%n Dokumente", "2 documents were restored"},         // would write through the argument
      {"%*d Dokumente", "2 documents were restored"},        // a star reads one more argument
      {"Dokumente %", "2 documents were restored"},          // cut off
      {"%ld Dokumente", "2 documents were restored"},        // another argument size
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FormatTranslated(c.Translated, "%d documents were restored", 2), c.Expected) << c.Translated;
  EXPECT_EQ(FormatConversions("%-17s|%.0f|%%|%lld|%zu"), "%s%f%lld%zu");
  EXPECT_EQ(FormatTranslated("%s wiederhergestellt", "%s Recovered", std::string("Untitled 1")),
            "Untitled 1 wiederhergestellt");
}

}  // namespace
}  // namespace velvorin
