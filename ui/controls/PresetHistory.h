#pragma once
// A strip of recently used presets: an optional prompt, then square thumbnails. The
// owner supplies count, identifiers and pictures, and hears which thumbnail was clicked.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ui/controls/PresetView.h"

namespace velvorin {

class TQDLPresetHistoryItem : public TQDLPresetViewItem {
 public:
  using TQDLPresetViewItem::TQDLPresetViewItem;
};

class TQDLPresetHistory : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLPresetHistory(QWidget* Parent = nullptr);
  ~TQDLPresetHistory() override;

  const QString& Prompt() const { return FPrompt; }
  void SetPrompt(const QString& Value);
  int ItemSize() const { return FItemSize; }
  void SetItemSize(int Value);

  void BuildItems();
  void ClearItems();
  void UpdateItems();

  int ItemCount() const { return int(FItems.size()); }
  TQDLPresetHistoryItem* Item(int Index) const { return FItems[size_t(Index)].get(); }
  // Where the prompt and each thumbnail sit; an empty prompt rectangle when it is hidden.
  QRect PromptRect() const;
  QRect ItemRect(int Index) const;
  // The thumbnail under a point, or null.
  TQDLPresetHistoryItem* ItemAt(QPoint Point) const;

  std::function<int()> OnGetItemsCount;
  std::function<void(int Index, TQDLPresetViewItemID& ID)> OnCreateItem;
  std::function<QImage(TQDLPresetHistoryItem* Item, QSize& Size)> OnGetItemPreview;
  std::function<void(TQDLPresetHistoryItem* Item)> OnItemClick;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  QSize sizeHint() const override { return {150, 30}; }

 private:
  int ItemsLeft() const;

  QString FPrompt;
  int FItemSize = 30;
  std::vector<std::unique_ptr<TQDLPresetHistoryItem>> FItems;
  TQDLPresetHistoryItem* FPressed = nullptr;
};

}  // namespace velvorin
