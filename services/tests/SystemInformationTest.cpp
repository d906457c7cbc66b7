/*
 * Tests TSystemInformation, which collects labelled lines about the computer, the program and the
 * error being handled. The fixture builds it from fakes: no main window, no pen tablet, screens of
 * no known size, a light control set, and fresh preferences. Each label is padded to 24 columns,
 * so the tests read values with substr(24) and find lines by label prefix.
 */
#include "services/SystemInformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/Thread.h"
#include "services/Application.h"
#include "services/Preferences.h"
#include "services/tests/SystemInformationFakes.h"

namespace velvorin {
namespace {

std::vector<std::string> Labels(const std::vector<std::string>& Lines) {
  std::vector<std::string> labels;
  // Keeps the text up to and including the first colon. A line without a colon gives npos + 1,
  // which wraps to 0 and yields an empty label.
  for (const auto& line : Lines) labels.push_back(line.substr(0, line.find(':') + 1));
  return labels;
}

// Returns the first line that starts with Label, or an empty string when none does.
std::string Line(const std::vector<std::string>& Lines, const std::string& Label) {
  for (const auto& line : Lines)
    if (line.rfind(Label, 0) == 0) return line;
  return {};
}

class SystemInformationTest : public ::testing::Test {
 protected:
  TSystemInformation FInformation{nullptr,
                                  std::make_shared<TPreferences>(),
                                  std::make_shared<testing::TNoMainWindow>(),
                                  std::make_shared<testing::TNoTablet>(),
                                  std::make_shared<testing::TNoScreens>(),
                                  std::make_shared<testing::TLightControlSet>()};
};

TEST(SystemInformationLinesTest, LabelsArePaddedAndUserNamesMasked) {
  std::vector<std::string> lines;
  // The label is padded to 24 columns, and the user name is masked whatever its case, so both Anna
  // and anna become ***. An empty value drops its line, and a 28-character label gets no padding.
  TSystemInformation::AddLine(lines, "Profile:", "/home/Anna/.local/share/anna", "anna");
  TSystemInformation::AddLine(lines, "Empty:", "", "anna");
  TSystemInformation::AddLine(lines, "A-very-long-plugin-name.plg:", "1.0.0.0", "anna");
  EXPECT_EQ(lines, (std::vector<std::string>{"Profile:                /home/***/.local/share/***",
                                             "A-very-long-plugin-name.plg:1.0.0.0"}));
  EXPECT_EQ(TSystemInformation::MaskUserName("no name here", "anna"), "no name here");
  EXPECT_FALSE(TSystemInformation::UserName().empty());
}

TEST(SystemInformationLinesTest, OperatingSystemErrorsAreCleanedUp) {
  // Code 0 reads as Not Available. Any other code gives the system's text followed by the code in
  // brackets, and the check for 13 requires that no period remains anywhere in it.
  EXPECT_EQ(TSystemInformation::OsErrorText(0), "Not Available");
  EXPECT_EQ(TSystemInformation::OsErrorText(2), "No such file or directory (ErrorCode: 2)");
  const std::string text = TSystemInformation::OsErrorText(13);
  EXPECT_EQ(text.find('.'), std::string::npos);
  EXPECT_NE(text.find("(ErrorCode: 13)"), std::string::npos);
}

TEST_F(SystemInformationTest, DefaultsListTheFactsInOrder) {
  // Arguments are process-wide, so they are cleared first and again at the end for the tests that
  // follow.
  TApplicationHelper::SetArguments({});
  const auto lines = FInformation.Get({TSystemInformationContent::Defaults}, {});
  const std::vector<std::string> expected = {
      "Date/Time:", "Operating System:", "System Language:", "System:", "Processor:", "Threads:",
      "Pysical Memory:", "Free Disk Space:", "Disk File System:", "Display Mode:", "Graphics Card:",
      "Version:", "Architecture:", "Build Date:", "Location:", "Profile:", "Cache:", "Temp:",
      "Memory Usage:", "Memory Allocator:", "Memory Allocation:", "Language:", "Active Style:",
      "Pen Tablet:"};
  EXPECT_EQ(Labels(lines), expected);
  EXPECT_EQ(Line(lines, "Threads:").substr(24), std::to_string(ProcessorCount()));
  EXPECT_EQ(Line(lines, "Display Mode:").substr(24), "0x0 @ 96 (Count: 1)");  // no screens known
  EXPECT_EQ(Line(lines, "Active Style:").substr(24), "Dark (Filled)");  // the default look
  EXPECT_EQ(Line(lines, "Pen Tablet:").substr(24), "Not Available");
  EXPECT_EQ(Line(lines, "Memory Allocator:").substr(24), "Caching");
  EXPECT_EQ(Line(lines, "Architecture:").substr(24).rfind("Linux-x86-64 (v", 0), 0u);

  // A Command Line line appears only when there are arguments, which is why the default label list
  // has none.
  TApplicationHelper::SetArguments({"one.vld", "two.vld"});
  const auto withArguments = FInformation.Get({TSystemInformationContent::Defaults}, {});
  EXPECT_EQ(Line(withArguments, "Command Line:").substr(24), "one.vld two.vld");
  TApplicationHelper::SetArguments({});
}

TEST_F(SystemInformationTest, ErrorsNameTheMessageAndTheExceptionBeingHandled) {
  auto lines = FInformation.Get({TSystemInformationContent::Errors}, {});
  // With no message, the Error Message line is missing, which Line reports as an empty string.
  // Outside a catch there is no exception to describe.
  EXPECT_EQ(Line(lines, "Error Message:"), "");
  EXPECT_EQ(Line(lines, "Detailed Error Message:").substr(24), "Not Available");
  try {
    throw std::runtime_error("  disk on fire  ");
  } catch (...) {
    // Called inside the catch, the current exception supplies the detailed message, trimmed of its
    // surrounding blanks.
    lines = FInformation.Get({TSystemInformationContent::Errors, TSystemInformationContent::FileVersions},
                             "Could not save");
  }
  EXPECT_EQ(Line(lines, "Error Message:").substr(24), "Could not save");
  EXPECT_EQ(Line(lines, "Detailed Error Message:").substr(24), "disk on fire");
  const auto versions = std::find(lines.begin(), lines.end(), "File Versions:");
  ASSERT_NE(versions, lines.end());
  // An empty line separates the File Versions section from the lines before it.
  EXPECT_EQ(*(versions - 1), "");
}

}  // namespace
}  // namespace velvorin
