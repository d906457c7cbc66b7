/*
 * Builds the "Update" preferences page and moves its two values between the preferences and the
 * controls. The constructor builds the frame and fills the channel box. Initialize loads
 * AutomaticUpdate and UpdateChannel into the controls, and Finalize writes them back only when
 * applied. FUpdateCount is raised by TUpdating around each of these steps, so the check box's
 * toggled signal does not ask the host for a restart during the page's own changes. Only a user
 * toggle of the check box reaches the host; channel changes never do.
 */
#include "ui/mainwindow/forms/UpdatePreferencesFrame.h"

#include <QLabel>
#include <array>

#include "services/Preferences.h"
#include "services/interfaces/ProductUpdater.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Separator.h"

namespace velvorin {

namespace {

// Each entry is an item text and its channel, in box order. The channel's int value is stored as
// the item data, so items are found by channel, not by position.
constexpr std::array<std::pair<const char*, TProductUpdaterChannel>, 4> Channels = {{
    {"Regular update", TProductUpdaterChannel::Release},
    {"Pre-release update", TProductUpdaterChannel::Prerelease},
    {"Beta update", TProductUpdaterChannel::Beta},
    {"Nightly update", TProductUpdaterChannel::Nightly},
}};

// Raises the page's own-change count for a scope.
class TUpdating {
 public:
  // Raises the count on construction and lowers it on destruction, so the count comes back down
  // even when the scope is left by an exception.
  explicit TUpdating(int& Count) : FCount(Count) { ++FCount; }
  ~TUpdating() { --FCount; }

 private:
  int& FCount;
};

}  // namespace

TUpdatePreferencesFrame::TUpdatePreferencesFrame(std::shared_ptr<IPreferences> Preferences,
                                                 std::shared_ptr<ILocalization> Localization)
    : FPreferences(std::move(Preferences)), FLocalization(std::move(Localization)), FFrame(new QWidget()) {
  FFrame->setObjectName(QStringLiteral("UpdatePreferencesFrame"));
  FFrame->resize(482, 341);
  FLabel = new TQDLLabel(QStringLiteral("Update type:"), FFrame);
  FLabel->setObjectName(QStringLiteral("Label1"));
  FLabel->setGeometry(0, 2, 150, 17);
  FUpdateChannelBox = new TQDLComboBox(FFrame);
  FUpdateChannelBox->setObjectName(QStringLiteral("UpdateChannelBox"));
  // The box stands in the column where the program's own preference pages start
  // their fields, so the page does not jump sideways from its neighbours.
  FUpdateChannelBox->setGeometry(PreferencesFieldLeft, 0, 200, 22);
  auto* separator = new TQDLSeparator(FFrame);
  separator->setObjectName(QStringLiteral("Separator1"));
  separator->SetLineType(TLineType::Top);
  separator->setGeometry(0, 30, 482, 8);
  FAutoUpdateBox = new TQDLCheckBox(QStringLiteral("Automatically check for updates"), FFrame);
  FAutoUpdateBox->setObjectName(QStringLiteral("AutoUpdateBox"));
  FAutoUpdateBox->move(0, 41);
  // The cast holds because the box was just created as a TQDLCheckBox, although the field is
  // declared as QCheckBox.
  static_cast<TQDLCheckBox*>(FAutoUpdateBox)->SetAutoWidth(true);
  TFormHelper::SetupFrame(FFrame, FLocalization);
  {
    TUpdating updating(FUpdateCount);
    // Item texts are set here, translated once.
    for (const auto& [text, channel] : Channels)
      FUpdateChannelBox->addItem(QString::fromStdString(FLocalization ? FLocalization->TranslateText(text) : text),
                                 int(channel));
    // The page starts on the first item, the regular channel, until Initialize loads the stored
    // one.
    FUpdateChannelBox->setCurrentIndex(0);
  }
  QObject::connect(FAutoUpdateBox, &QCheckBox::toggled, FFrame, [this] { SetRestartNeeded(); });
}

// If the frame was already destroyed elsewhere, the QPointer gives null and the delete does
// nothing.
TUpdatePreferencesFrame::~TUpdatePreferencesFrame() { delete FFrame.data(); }

std::string TUpdatePreferencesFrame::GetTitle() {
  return FLocalization ? FLocalization->TranslateText("Update") : std::string("Update");
}

void TUpdatePreferencesFrame::Initialize(std::shared_ptr<IPreferencesHost> Host) {
  FHost = std::move(Host);
  TUpdating updating(FUpdateCount);
  FAutoUpdateBox->setChecked(
      ValueAs<bool>(FPreferences->GetValue(TPreferencesEntry::AutomaticUpdate), false));
  const auto channel = EnumFromName<TProductUpdaterChannel>(
      TValueHelper::AsText(FPreferences->GetValue(TPreferencesEntry::UpdateChannel)));
  // An unknown name gives no channel, so index 0. A channel that is not in the box makes findData
  // return -1, which is also mapped to 0, so the box always shows a valid item.
  const int index = channel ? FUpdateChannelBox->findData(int(*channel)) : 0;
  FUpdateChannelBox->setCurrentIndex(index < 0 ? 0 : index);
}

void TUpdatePreferencesFrame::Arrange() {
  ArrangeControlsEx({FLabel}, {FUpdateChannelBox}, int(TArrangeOption::NoMoveLeft));
}

void TUpdatePreferencesFrame::SetRestartNeeded() {
  // Ignored while the page is changing its own controls. The guard below also covers a host
  // callback that toggles the box again, so that toggle does not call the host a second time.
  if (FUpdateCount != 0) return;
  TUpdating updating(FUpdateCount);
  if (FHost) FHost->SetRestartNeeded();
}

void TUpdatePreferencesFrame::Finalize(bool Apply) {
  // Cancelling writes nothing back.
  if (!Apply) return;
  TUpdating updating(FUpdateCount);
  FPreferences->SetValue(TPreferencesEntry::AutomaticUpdate, TValue(FAutoUpdateBox->isChecked()));
  // The channel comes back from the item data and is stored by its name, the same form that
  // Initialize parses with EnumFromName.
  const auto channel = static_cast<TProductUpdaterChannel>(FUpdateChannelBox->currentData().toInt());
  FPreferences->SetValue(TPreferencesEntry::UpdateChannel, TValue(EnumName(channel)));
}

}  // namespace velvorin
