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

namespace velvorin {

namespace {

TQDLSpeedButton* Button(QWidget* Parent, const char* Name, const char* Hint, int Image, bool Toggle = false) {
  auto* button = new TQDLTransparentSpeedButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setToolTip(QString::fromLatin1(Hint));
  button->setCheckable(Toggle);
  button->setFixedSize(24, 22);
  if (TSharedResources* shared = TSharedResources::Instance()) button->setIcon(shared->ButtonImages->Icon(Image));
  return button;
}

}  // namespace

TLayersPaletteView::TLayersPaletteView(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("LayersPaletteView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(3);

  auto* top = new QHBoxLayout();
  top->setSpacing(4);
  BlendmodeBox = new TQDLComboBox(this);
  BlendmodeBox->setObjectName(QStringLiteral("BlendmodeBox"));
  for (const std::string& name : LayerBlendModeNames()) BlendmodeBox->addItem(QString::fromStdString(name));
  BlendmodeBox->setMaxVisibleItems(18);
  top->addWidget(BlendmodeBox, 1);
  OpacityLabel = new TQDLLabel(QStringLiteral("Opacity:"), this);
  OpacityLabel->setObjectName(QStringLiteral("Label1"));
  top->addWidget(OpacityLabel);
  OpacityEdit = new TQDLComboTrackBar(this);
  OpacityEdit->setObjectName(QStringLiteral("OpacityEdit"));
  OpacityEdit->SetRange(0, 100);
  OpacityEdit->SetDecimals(0);
  OpacityEdit->SetValue(100);
  OpacityEdit->setFixedWidth(56);
  OpacityLabel->SetScrubControl(OpacityEdit);
  top->addWidget(OpacityEdit);
  column->addLayout(top);

  auto* locks = new QHBoxLayout();
  locks->setSpacing(2);
  LockLabel = new QLabel(QStringLiteral("Lock:"), this);
  LockLabel->setObjectName(QStringLiteral("Label2"));
  locks->addWidget(LockLabel);
  LockPositionBtn = Button(this, "LockPositionBtn", "Lock position", 11, true);
  LockTransparencyBtn = Button(this, "LockTransparencyBtn", "Lock transparency", 10, true);
  LockAllBtn = Button(this, "LockAllBtn", "Lock all", 12, true);
  for (QWidget* w : {static_cast<QWidget*>(LockPositionBtn), static_cast<QWidget*>(LockTransparencyBtn),
                     static_cast<QWidget*>(LockAllBtn)})
    locks->addWidget(w);
  locks->addStretch(1);
  column->addLayout(locks);

  LayerView = new TQDLLayerView(this);
  LayerView->setObjectName(QStringLiteral("LayerView"));
  LayerView->SetLazyPreviews(true);
  LayerView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  LayerView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  column->addWidget(LayerView, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(1);
  MoveOneUpBtn = Button(this, "MoveOneUpBtn", "Bring forward", 2);
  MoveOneDownBtn = Button(this, "MoveOneDownBtn", "Send backward", 3);
  NewGroupBtn = Button(this, "NewGroupBtn", "New layer group", 4);
  NewLayerBtn = Button(this, "NewLayerBtn", "New layer", 5);
  DeleteBtn = Button(this, "DeleteBtn", "Delete layer", 6);
  CopyBtn = Button(this, "CopyBtn", "Duplicate layer", 7);
  MergeDownBtn = Button(this, "MergeDownBtn", "Merge down", 8);
  SettingsBtn = Button(this, "SettingsBtn", "Layer properties", 9);
  for (TQDLSpeedButton* b : {MoveOneUpBtn, MoveOneDownBtn, NewGroupBtn, NewLayerBtn, DeleteBtn, CopyBtn, MergeDownBtn,
                             SettingsBtn})
    bottom->addWidget(b);
  bottom->addStretch(1);
  column->addLayout(bottom);
  setMinimumSize(230, 130);
}

int TLayersPaletteView::RowHeight() const { return LayerView->ItemHeight(); }

TQDLLayerViewItem* TLayersPaletteView::RowOf(int32_t LayerID) const {
  for (TQDLLayerViewItem* item : LayerView->Items())
    if (item->ID.Layer == LayerID) return item;
  return nullptr;
}

QRect TLayersPaletteView::RowRect(int32_t LayerID) const {
  TQDLLayerViewItem* item = RowOf(LayerID);
  return item ? LayerView->visualItemRect(item) : QRect();
}

}  // namespace velvorin
