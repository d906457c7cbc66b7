/*
 * Widens the drop-down list before it opens; with DropDownFit it takes the widest item's text plus
 * 8 pixels but never less than the box, and an empty list keeps the box's width.
 */
#include "ui/controls/ComboBox.h"

#include <QAbstractItemView>
#include <cmath>

#include "ui/base/Common.h"

namespace velvorin {

TQDLComboBox::TQDLComboBox(QWidget* Parent) : QComboBox(Parent) { InitializeFramework(); }

int TQDLComboBox::DropDownWidth() const {
  int width = this->width();
  if (!FDropDownFit) return width;
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    widest = std::max(widest, int(std::ceil(fontMetrics().horizontalAdvance(itemText(i)))));
  return count() > 0 ? std::max(width, widest + 8) : width;
}

void TQDLComboBox::showPopup() {
  view()->setMinimumWidth(DropDownWidth());
  QComboBox::showPopup();
}

}  // namespace velvorin
