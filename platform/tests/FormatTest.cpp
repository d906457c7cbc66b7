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

}  // namespace
}  // namespace velvorin
