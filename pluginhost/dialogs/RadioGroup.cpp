/*
 * Implements the plug-in radio group as a group box whose radio items share one exclusive
 * QButtonGroup, which is parented to the box. AddItem makes each item a child of the box,
 * registers it with its list position as its id, and lays all items out again. SetSize lays them
 * out too, so their width follows the box. The checked item is found by scanning FItems in order,
 * skipping null entries. A click on any item reaches the click handler through the group's
 * buttonClicked signal.
 */
#include "pluginhost/dialogs/RadioGroup.h"

#include <atomic>
#include <stdexcept>

#include "ui/controls/RadioButton.h"

namespace velvorin {

namespace {

// Group names come from a counter: two groups never share one.
int NextGroupNumber() {
  // ++counter yields the new value, so the first group is named RadioGroup1.
  static std::atomic<int> counter{0};
  return ++counter;
}

// Items stand 8 pixels in from each side, the first 20 pixels down, each 20 apart; item 2's top is
// 20 + 2 * 20 = 60.
constexpr int ItemLeft = 8;
constexpr int FirstItemTop = 20;
constexpr int ItemHeight = 20;

}  // namespace

TPluginRadioGroup::TPluginRadioGroup() : TPluginWidgetControl(new TQDLGroupBox()), FGroup(new QButtonGroup(Widget())) {
  Widget()->setProperty("GroupName", QStringLiteral("RadioGroup%1").arg(NextGroupNumber()));
  Widget()->resize(185, 105);
  FGroup->setExclusive(true);
  // The handler is copied before the call, so the call still runs if the handler replaces
  // FClickHandler.
  QObject::connect(FGroup, &QButtonGroup::buttonClicked, Widget(), [this](QAbstractButton*) {
    if (FClickHandler) {
      auto handler = FClickHandler;
      handler();
    }
  });
}

void TPluginRadioGroup::SetSize(TSize Value) {
  TPluginWidgetControl::SetSize(Value);
  LayoutItems();
}

void TPluginRadioGroup::SetCaption(const std::string& Value) { W()->SetCaption(QString::fromStdString(Value)); }

std::string TPluginRadioGroup::GetCaption() { return W()->title().toStdString(); }

void TPluginRadioGroup::SetItemIndex(int32_t Value) {
  W();
  // -1 means no item; with 3 items, -1 to 2 are accepted and anything else throws.
  if (Value < -1 || Value >= GetItemCount())
    throw std::out_of_range("Item index " + std::to_string(Value) + " out of range");
  if (Value == -1) {
    // An exclusive group cannot uncheck its last item.
    FGroup->setExclusive(false);
    for (auto& item : FItems)
      if (item) item->setChecked(false);
    FGroup->setExclusive(true);
    return;
  }
  // In an exclusive group, checking this item unchecks the one checked before.
  FItems[size_t(Value)]->setChecked(true);
}

int32_t TPluginRadioGroup::GetItemIndex() {
  W();
  // Answers the first checked item in list order, or -1 when none is checked.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] && FItems[i]->isChecked()) return int32_t(i);
  return -1;
}

void TPluginRadioGroup::AddItem(const std::string& Value) {
  auto* item = new TQDLRadioButton(QString::fromStdString(Value), W());
  // The id is the count before appending, so button ids match FItems indexes.
  FGroup->addButton(item, int(FItems.size()));
  FItems.emplace_back(item);
  // Qt keeps a child widget hidden when it is created after its parent is shown, so each item is
  // shown here.
  item->show();
  LayoutItems();
}

int32_t TPluginRadioGroup::GetItemCount() {
  W();
  return int32_t(FItems.size());
}

void TPluginRadioGroup::SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) {
  FPopupMenu = PopupMenu;
  AttachPopupMenu(W(), PopupMenu);
}

void TPluginRadioGroup::LayoutItems() {
  // A box 185 wide gives items 185 - 16 = 169; a box narrower than 16 gives 0 rather than a
  // negative width.
  const int width = std::max(0, W()->width() - 2 * ItemLeft);
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]) FItems[i]->setGeometry(ItemLeft, FirstItemTop + int(i) * ItemHeight, width, ItemHeight - 1);
}

}  // namespace velvorin
