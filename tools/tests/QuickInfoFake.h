/*
 * Records every text the tool asks to show or update in Texts and counts the Hide calls. The
 * content is kept only while shown, so an Update after Hide records nothing and returns false.
 * Last gives the newest recorded text.
 */
#pragma once
// A quick-info service that remembers what it was asked to show, and a localization
// that leaves every text as it is.
#include <memory>
#include <string>
#include <vector>

#include "services/interfaces/Localization.h"
#include "workspace/interfaces/QuickInfo.h"
#include "testing/PlainLocalization.h"

namespace velvorin::tool_testing {

class TRecordingQuickInfo : public IQuickInfo {
 public:
  // Show always succeeds, and a null content still records an empty text, so Texts holds one entry
  // for each Show.
  bool Show(TQuickInfoStyle Style, std::shared_ptr<IQuickInfoContent> Content) override {
    FStyle = Style;
    FContent = std::move(Content);
    FShown = true;
    Texts.push_back(FContent ? FContent->GetText() : std::string());
    return true;
  }
  bool Update() override {
    if (!FShown || !FContent) return false;
    // Reads the content's text again, so a test sees what the text had become at each Update.
    Texts.push_back(FContent->GetText());
    return true;
  }
  bool Hide() override {
    const bool was = FShown;
    FShown = false;
    FContent.reset();
    // Every call is counted, even a Hide while nothing is shown, and the return value says whether
    // something was shown.
    ++Hides;
    return was;
  }
  bool IsShown() override { return FShown; }

  std::string Last() const { return Texts.empty() ? std::string() : Texts.back(); }
  TQuickInfoStyle FStyle = TQuickInfoStyle::AutoHide;
  std::vector<std::string> Texts;
  int Hides = 0;

 private:
  bool FShown = false;
  std::shared_ptr<IQuickInfoContent> FContent;
};

using testing::TPlainLocalization;

}  // namespace velvorin::tool_testing
