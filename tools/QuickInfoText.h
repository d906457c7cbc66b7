#pragma once
// Quick-info contents the tools hand to IQuickInfo: a fixed text, or a text fetched
// afresh at every show and update.
#include <functional>
#include <memory>
#include <string>

#include "ui/controls/interfaces/QuickInfo.h"

namespace velvorin {

class TToolQuickInfoText : public IQuickInfoContent {
 public:
  explicit TToolQuickInfoText(std::function<std::string()> GetText) : FGetText(std::move(GetText)) {}
  std::string GetText() override { return FGetText ? FGetText() : std::string(); }

 private:
  std::function<std::string()> FGetText;
};

inline std::shared_ptr<IQuickInfoContent> MakeQuickInfoText(std::function<std::string()> GetText) {
  return std::make_shared<TToolQuickInfoText>(std::move(GetText));
}
inline std::shared_ptr<IQuickInfoContent> MakeStaticQuickInfoText(std::string Text) {
  return MakeQuickInfoText([Text = std::move(Text)] { return Text; });
}

}  // namespace velvorin
