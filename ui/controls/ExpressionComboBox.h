#pragma once
// The choosers of a brush setting's pen-input controller: a preset box whose items are
// a plain list of names with pictures from an image list (the chosen item is its
// index), and the small square switch that inverts the controller.
#include <QCheckBox>
#include <QStringList>

#include "ui/controls/PresetComboBox.h"

namespace velvorin {

class TSvgImageList;

// A check box drawn as a 13-pixel square with the invert mark; without text it is a
// square as high as a check box.
class TQDLExpressionInvertBox : public QCheckBox {
  Q_OBJECT
 public:
  static constexpr int DefaultSize = 19;
  static constexpr int CellWidth = 20;

  explicit TQDLExpressionInvertBox(QWidget* Parent = nullptr);
  explicit TQDLExpressionInvertBox(const QString& Text, QWidget* Parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }
};

class TQDLExpressionComboBox : public TQDLPresetComboBox {
  Q_OBJECT
 public:
  static constexpr int RowHeight = 31;
  static constexpr int ExtraHeight = 23;

  explicit TQDLExpressionComboBox(QWidget* Parent = nullptr);

  const QStringList& Items() const { return FItems; }
  void SetItems(const QStringList& Value) { FItems = Value; }
  // The index held in the selected identifier.
  int ItemIndex() const;
  // Ignored when negative or not below the item count.
  void SetItemIndex(int Value);
  int ItemWidth() const { return FItemWidth; }
  void SetItemWidth(int Value) { FItemWidth = Value; }
  TSvgImageList* Images() const { return FImages; }
  // The box's picture is drawn again whenever the list changes (recoloured for a new style).
  void SetImages(TSvgImageList* Value);
  int PreviewSize() const { return FPreviewSize; }
  void SetPreviewSize(int Value);
  // The drop-down's height for the items at the screen's scale.
  int DropDownHeight() const;

 protected:
  void PrepareDropDown() override;

 private:
  QImage ImageOf(int Index, QSize Size) const;

  QStringList FItems;
  int FItemWidth = 120;
  TSvgImageList* FImages = nullptr;
  QMetaObject::Connection FImagesChanged;
  int FPreviewSize = 18;
};

}  // namespace velvorin
