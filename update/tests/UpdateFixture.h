/*
 * Gives each test an empty folder under the system temp directory, named after its suite and test,
 * emptied before the test and removed afterwards. TearDown also resets the default logger so that
 * a file logger does not keep writing into the deleted folder. Path joins names onto that folder.
 * WriteFile creates parent folders first. ReadFile returns the whole file, or an empty string when
 * the file is missing.
 */
#pragma once
// A private folder per test, and helpers to write files and catalogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "update/Log.h"

namespace velvorin::update::testing {

class TUpdateFolderTest : public ::testing::Test {
 public:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FFolder = (std::filesystem::temp_directory_path() / "velvorin-update-tests" /
               (std::string(info->test_suite_name()) + "." + info->name()))
                  .string();
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override {
    logfacade::SetDefault();
    std::filesystem::remove_all(FFolder);
  }
  std::string Path(const std::string& Name) const { return FFolder + "/" + Name; }
  static void WriteFile(const std::string& FileName, const std::string& Content) {
    std::filesystem::create_directories(std::filesystem::path(FileName).parent_path());
    std::ofstream(FileName, std::ios::binary | std::ios::trunc) << Content;
  }
  static std::string ReadFile(const std::string& FileName) {
    std::ifstream file(FileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  std::string FFolder;
};

}  // namespace velvorin::update::testing
