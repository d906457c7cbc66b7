#pragma once
// The framework's Align + Margins placement as a Qt layout: each child is docked to
// an edge of the space left by the children before it (Top, Bottom, Left, Right,
// MostRight), fills what remains (Client), fills the whole parent regardless of the
// others (Contents) or stays where it was put (None). Margins keep a child away from
// its edge or area.
#include <QLayout>
#include <QMargins>
#include <vector>

namespace velvorin {

enum class TAlign { None, Top, Bottom, Left, Right, MostRight, Client, Contents };

class TAlignLayout : public QLayout {
 public:
  explicit TAlignLayout(QWidget* Parent = nullptr);
  ~TAlignLayout() override;

  // Adds widget (reparented to the layout's widget) with its alignment and margins.
  void AddWidget(QWidget* Widget, TAlign Align, QMargins Margins = {});
  void SetAlign(QWidget* Widget, TAlign Align, QMargins Margins = {});

  void addItem(QLayoutItem* Item) override;
  QLayoutItem* itemAt(int Index) const override;
  QLayoutItem* takeAt(int Index) override;
  int count() const override { return static_cast<int>(FItems.size()); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& Rect) override;

 private:
  struct TEntry {
    QLayoutItem* Item;
    TAlign Align;
    QMargins Margins;
  };
  std::vector<TEntry> FItems;
};

}  // namespace velvorin
