#pragma once
// Decides whether the quick-info popup may show, where it goes and when it goes away:
// a fixed text hides itself 750 ms after it was shown; a stay-on-top text stays until
// hidden and can be updated from its getter.
#include <functional>
#include <memory>

#include "platform/Container.h"
#include "workspace/interfaces/QuickInfo.h"

class QTimer;

namespace velvorin {

class IPreferences;

class TQuickInfoContent : public IQuickInfoContent {
 public:
  static std::shared_ptr<TQuickInfoContent> CreateStatic(std::string Text);
  static std::shared_ptr<TQuickInfoContent> CreateDynamic(std::function<std::string()> GetText);
  std::string GetText() override { return FGetText ? FGetText() : FText; }

 private:
  std::string FText;
  std::function<std::string()> FGetText;
};

constexpr int QuickInfoAutoHideMilliseconds = 750;

TQuickInfoPosition QuickInfoPosition(TQuickInfoLocation Location, TQuickInfoStyle Style);

class TQuickInfo : public IQuickInfo {
 public:
  using TInject = velvorin::TInject<IQuickInfoFrame, IPreferences>;
  TQuickInfo(std::shared_ptr<IQuickInfoFrame> Frame, std::shared_ptr<IPreferences> Preferences);
  ~TQuickInfo() override;

  bool Show(TQuickInfoStyle Style, std::shared_ptr<IQuickInfoContent> Content) override;
  bool Update() override;
  bool Hide() override;
  bool IsShown() override { return FVisible; }
  bool AutoHidePending() const;

 private:
  TQuickInfoLocation Location() const;

  bool FVisible = false;
  TQuickInfoStyle FStyle = TQuickInfoStyle::AutoHide;
  std::shared_ptr<IQuickInfoContent> FContent;
  std::unique_ptr<QTimer> FAutoHideTimer;
  std::shared_ptr<IQuickInfoFrame> FQuickInfoFrame;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
