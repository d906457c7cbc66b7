/*
 * Builds the palette's widgets in one column from top to bottom. The top row holds the blend mode
 * combo and the opacity field, the next row holds the three lock buttons, then comes the layer
 * tree, and the bottom row holds the action buttons. The widgets are stored in the view's own
 * fields, and the remaining methods find a layer's row by its layer ID.
 */
#include "ui/palettes/layers/LayersPaletteView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/SvgImageList.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Labl.h"
#include "ui/controls/LayerView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/layers/LayerTables.h"
#include "ui/palettes/PaletteButton.h"

namespace velvorin {

TLayersPaletteView::TLayersPaletteView(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("LayersPaletteView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(3);

  auto* top = new QHBoxLayout();
  top->setSpacing(4);
  BlendmodeBox = new TQDLComboBox(this);
  BlendmodeBox->setObjectName(QStringLiteral("BlendmodeBox"));
  // Combo entries follow the order of LayerBlendModeNames, so a combo index matches a position in
  // that list.
  for (const std::string& name : LayerBlendModeNames()) BlendmodeBox->addItem(QString::fromStdString(name));
  BlendmodeBox->setMaxVisibleItems(18);
  top->addWidget(BlendmodeBox, 1);
  OpacityLabel = new TQDLLabel(QStringLiteral("Opacity:"), this);
  OpacityLabel->setObjectName(QStringLiteral("Label1"));
  top->addWidget(OpacityLabel);
  OpacityEdit = new TQDLComboTrackBar(this);
  OpacityEdit->setObjectName(QStringLiteral("OpacityEdit"));
  // Opacity is shown as a whole percent from 0 to 100, starting at 100 to match the default in
  // TLayerRow.
  OpacityEdit->SetRange(0, 100);
  OpacityEdit->SetDecimals(0);
  OpacityEdit->SetValue(100);
  OpacityEdit->setFixedWidth(56);
  // Dragging on the "Opacity:" label scrubs this field.
  OpacityLabel->SetScrubControl(OpacityEdit);
  top->addWidget(OpacityEdit);
  column->addLayout(top);

  auto* locks = new QHBoxLayout();
  locks->setSpacing(2);
  LockLabel = new QLabel(QStringLiteral("Lock:"), this);
  LockLabel->setObjectName(QStringLiteral("Label2"));
  locks->addWidget(LockLabel);
  // The lock buttons get an explicit 24 by 22 size and a final true argument, while the bottom
  // buttons use PaletteButton's defaults.
  LockPositionBtn =
      PaletteButton(this, "LockPositionBtn", QString::fromLatin1("Lock position"), 11, QSize(24, 22), true);
  LockTransparencyBtn =
      PaletteButton(this, "LockTransparencyBtn", QString::fromLatin1("Lock transparency"), 10, QSize(24, 22), true);
  LockAllBtn = PaletteButton(this, "LockAllBtn", QString::fromLatin1("Lock all"), 12, QSize(24, 22), true);
  for (QWidget* w : {static_cast<QWidget*>(LockPositionBtn), static_cast<QWidget*>(LockTransparencyBtn),
                     static_cast<QWidget*>(LockAllBtn)})
    locks->addWidget(w);
  locks->addStretch(1);
  column->addLayout(locks);

  LayerView = new TQDLLayerView(this);
  LayerView->setObjectName(QStringLiteral("LayerView"));
  // Lazy previews pair with the frame's RowPicture, which answers the tree row by row and shows
  // black until the worker's picture arrives.
  LayerView->SetLazyPreviews(true);
  LayerView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // With NoEditTriggers, the view itself never starts editing a row in place.
  LayerView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  column->addWidget(LayerView, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(1);
  MoveOneUpBtn = PaletteButton(this, "MoveOneUpBtn", QString::fromLatin1("Bring forward"), 2);
  MoveOneDownBtn = PaletteButton(this, "MoveOneDownBtn", QString::fromLatin1("Send backward"), 3);
  NewGroupBtn = PaletteButton(this, "NewGroupBtn", QString::fromLatin1("New layer group"), 4);
  NewLayerBtn = PaletteButton(this, "NewLayerBtn", QString::fromLatin1("New layer"), 5);
  DeleteBtn = PaletteButton(this, "DeleteBtn", QString::fromLatin1("Delete layer"), 6);
  CopyBtn = PaletteButton(this, "CopyBtn", QString::fromLatin1("Duplicate layer"), 7);
  MergeDownBtn = PaletteButton(this, "MergeDownBtn", QString::fromLatin1("Merge down"), 8);
  SettingsBtn = PaletteButton(this, "SettingsBtn", QString::fromLatin1("Layer properties"), 9);
  // The buttons appear left to right in the order of this list.
  for (TQDLSpeedButton* b :
       {MoveOneUpBtn, MoveOneDownBtn, NewGroupBtn, NewLayerBtn, DeleteBtn, CopyBtn, MergeDownBtn, SettingsBtn})
    bottom->addWidget(b);
  bottom->addStretch(1);
  column->addLayout(bottom);
  setMinimumSize(230, 130);
}

int TLayersPaletteView::RowHeight() const { return LayerView->ItemHeight(); }

// Searches every row in turn, so the cost grows with the layer count. The first row with a
// matching layer ID wins, and nullptr comes back when the layer has no row.
TQDLLayerViewItem* TLayersPaletteView::RowOf(int32_t LayerID) const {
  for (TQDLLayerViewItem* item : LayerView->Items())
    if (item->ID.Layer == LayerID) return item;
  return nullptr;
}

QRect TLayersPaletteView::RowRect(int32_t LayerID) const {
  // When RowOf finds no row, the result is a default QRect, which is empty, so callers can test
  // for that.
  TQDLLayerViewItem* item = RowOf(LayerID);
  return item ? LayerView->visualItemRect(item) : QRect();
}

}  // namespace velvorin
