/*
 * Pick-list control over a Qt combo box, with range checks on item indexes.
 */
#include "pluginhost/dialogs/Combobox.h"

#include <stdexcept>

namespace velvorin {

TPluginCombobox::TPluginCombobox() : TPluginWidgetControl(new TQDLComboBox()) {
  Widget()->resize(145, 22);
  QObject::connect(Widget(), &QComboBox::currentIndexChanged, Widget(), [this](int) {
    if (FChangedHandler) {
      auto handler = FChangedHandler;
      handler();
    }
  });
}

void TPluginCombobox::SetItemIndex(int32_t Value) {
  // -1 is allowed and leaves no item chosen; with three items, -1 to 2 pass and 3 throws.
  if (Value < -1 || Value >= W()->count())
    throw std::out_of_range("Item index " + std::to_string(Value) + " out of range");
  W()->setCurrentIndex(Value);
}

std::string TPluginCombobox::GetItem(int32_t Index) {
  // Unlike SetItemIndex, -1 is refused here.
  if (Index < 0 || Index >= W()->count())
    throw std::out_of_range("Item index " + std::to_string(Index) + " out of range");
  return W()->itemText(Index).toStdString();
}

}  // namespace velvorin
