#include "ui/controls/QuickInfo.h"

#include <QTimer>

#include "services/interfaces/Preferences.h"

namespace velvorin {

std::shared_ptr<TQuickInfoContent> TQuickInfoContent::CreateStatic(std::string text) {
  auto content = std::make_shared<TQuickInfoContent>();
  content->FText = std::move(text);
  return content;
}

std::shared_ptr<TQuickInfoContent> TQuickInfoContent::CreateDynamic(std::function<std::string()> getText) {
  auto content = std::make_shared<TQuickInfoContent>();
  content->FGetText = std::move(getText);
  return content;
}

TQuickInfoPosition QuickInfoPosition(TQuickInfoLocation location, TQuickInfoStyle style) {
  const int corner = std::max(int(location) - 1, 0);
  return TQuickInfoPosition(corner + (style == TQuickInfoStyle::StayOnTop ? 4 : 0));
}

TQuickInfo::TQuickInfo(std::shared_ptr<IQuickInfoFrame> frame, std::shared_ptr<IPreferences> preferences)
    : FQuickInfoFrame(std::move(frame)), FPreferences(std::move(preferences)) {}

TQuickInfo::~TQuickInfo() = default;

TQuickInfoLocation TQuickInfo::Location() const {
  if (!FPreferences) return TQuickInfoLocation::None;
  const TValue value = FPreferences->GetValue(TPreferencesEntry::QuickInfo);
  return IsString(value) ? EnumFromNameDef(std::get<std::string>(value), TQuickInfoLocation::None)
                         : TQuickInfoLocation::None;
}

bool TQuickInfo::Show(TQuickInfoStyle style, std::shared_ptr<IQuickInfoContent> content) {
  if (FVisible) Hide();
  const TQuickInfoLocation location = Location();
  if (location == TQuickInfoLocation::None) return false;
  FVisible = true;
  FStyle = style;
  FContent = std::move(content);
  FQuickInfoFrame->Show(QuickInfoPosition(location, style), FContent ? FContent->GetText() : std::string());
  if (style == TQuickInfoStyle::AutoHide) {
    if (!FAutoHideTimer) {
      FAutoHideTimer = std::make_unique<QTimer>();
      FAutoHideTimer->setSingleShot(true);
    }
    FAutoHideTimer->disconnect();
    QObject::connect(FAutoHideTimer.get(), &QTimer::timeout, [this] {
      FAutoHideTimer->stop();
      Hide();
    });
    FAutoHideTimer->start(QuickInfoAutoHideMilliseconds);
  }
  return true;
}

bool TQuickInfo::Update() {
  if (!FVisible || FStyle != TQuickInfoStyle::StayOnTop) return false;
  FQuickInfoFrame->Update(FContent ? FContent->GetText() : std::string());
  return true;
}

bool TQuickInfo::Hide() {
  if (!FVisible) return false;
  if (FAutoHideTimer) {
    FAutoHideTimer->stop();
    FAutoHideTimer->disconnect();
  }
  try {
    FQuickInfoFrame->Hide();
  } catch (...) {
    FStyle = TQuickInfoStyle::AutoHide;
    FContent.reset();
    FVisible = false;
    throw;
  }
  FStyle = TQuickInfoStyle::AutoHide;
  FContent.reset();
  FVisible = false;
  return true;
}

bool TQuickInfo::AutoHidePending() const { return FAutoHideTimer && FAutoHideTimer->isActive(); }

}  // namespace velvorin
