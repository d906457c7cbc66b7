/*
 * Shows, updates and hides the quick-info popup through the injected frame, reading its location
 * from preferences on every Show. A location of None refuses the popup. The content is either a
 * fixed text or a getter that is called again on each Show and Update. The auto-hide style arms a
 * single-shot timer that calls Hide, while the stay-on-top style stays until Hide and accepts
 * Update.
 */
#include "ui/controls/QuickInfo.h"

#include <QTimer>

#include "services/interfaces/Preferences.h"

namespace velvorin {

std::shared_ptr<TQuickInfoContent> TQuickInfoContent::CreateStatic(std::string Text) {
  auto content = std::make_shared<TQuickInfoContent>();
  content->FText = std::move(Text);
  return content;
}

std::shared_ptr<TQuickInfoContent> TQuickInfoContent::CreateDynamic(std::function<std::string()> GetText) {
  auto content = std::make_shared<TQuickInfoContent>();
  content->FGetText = std::move(GetText);
  return content;
}

TQuickInfoPosition QuickInfoPosition(TQuickInfoLocation Location, TQuickInfoStyle Style) {
  // The location's value minus one, floored at 0, picks the corner, and StayOnTop adds 4. For
  // example, a location value of 3 with StayOnTop gives position 6.
  const int corner = std::max(int(Location) - 1, 0);
  return TQuickInfoPosition(corner + (Style == TQuickInfoStyle::StayOnTop ? 4 : 0));
}

TQuickInfo::TQuickInfo(std::shared_ptr<IQuickInfoFrame> Frame, std::shared_ptr<IPreferences> Preferences)
    : FQuickInfoFrame(std::move(Frame)), FPreferences(std::move(Preferences)) {}

TQuickInfo::~TQuickInfo() = default;

TQuickInfoLocation TQuickInfo::Location() const {
  if (!FPreferences) return TQuickInfoLocation::None;
  return FPreferences->GetValueAs<TQuickInfoLocation>(TPreferencesEntry::QuickInfo, TQuickInfoLocation::None);
}

bool TQuickInfo::Show(TQuickInfoStyle Style, std::shared_ptr<IQuickInfoContent> Content) {
  // A visible popup is always hidden before a new one is shown.
  if (FVisible) Hide();
  const TQuickInfoLocation location = Location();
  if (location == TQuickInfoLocation::None) return false;
  FVisible = true;
  FStyle = Style;
  FContent = std::move(Content);
  // Only the preferences are checked for null; the frame must be set.
  FQuickInfoFrame->Show(QuickInfoPosition(location, Style), FContent ? FContent->GetText() : std::string());
  if (Style == TQuickInfoStyle::AutoHide) {
    if (!FAutoHideTimer) {
      FAutoHideTimer = std::make_unique<QTimer>();
      FAutoHideTimer->setSingleShot(true);
    }
    // Drops the handler connected by an earlier Show, so a single timeout runs only one Hide.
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
    // When the frame throws, the popup still counts as hidden before the exception goes on.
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
