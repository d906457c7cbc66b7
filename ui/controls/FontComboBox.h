#pragma once
// A combo box of font families: every entry of the drop-down shows its family name
// and, at its right, a sample text drawn in that family; the box face shows the
// chosen name in the box's own font. One entry per family (AddFont).
#include <QComboBox>
#include <QStyledItemDelegate>

namespace velvorin {

class TQDLFontComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TQDLFontComboBox(QWidget* Parent = nullptr);

  void AddFont(const QString& FaceName);

  bool ShowPreview() const { return FShowPreview; }
  void SetShowPreview(bool Value);
  QString PreviewText() const { return FPreviewText; }
  void SetPreviewText(const QString& Value);
  int PreviewWidth() const { return FPreviewWidth; }
  void SetPreviewWidth(int Value) { FPreviewWidth = Value; }
  // The list's width before the samples are added; 0 keeps the box's own.
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int Value) { FDropDownWidth = Value; }
  // The width the drop-down list gets when it opens.
  int ListWidth() const;
  void showPopup() override;

 private:
  bool FShowPreview = true;
  QString FPreviewText = QStringLiteral("Sample");
  int FPreviewWidth = 100;
  int FDropDownWidth = 0;
};

// Paints one family entry: the name at the left, the sample in its own face at the
// right (the box's font where the family cannot be drawn).
class TQDLFontItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TQDLFontItemDelegate(TQDLFontComboBox* Box) : QStyledItemDelegate(Box), FBox(Box) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 private:
  TQDLFontComboBox* FBox;
};

}  // namespace velvorin
