#pragma once
// The list of a document's undo history. Like the preset view it holds no history: the
// owner answers how many entries there are, each entry's identifier (document,
// entry) and its caption and picture. Entries after the selected one read as undone:
// greyed and in italics, yet still chosen by a click (which redoes up to them).
#include <QListWidgetItem>
#include <cstdint>
#include <functional>

#include "ui/controls/ListBox.h"

namespace velvorin {

struct TQDLHistoryViewItemID {
  int32_t Document = -1;
  int32_t HistoryItem = -1;

  static TQDLHistoryViewItemID Create(int16_t Document, int16_t HistoryItem) { return {Document, HistoryItem}; }
  bool Empty() const { return Document == -1 && HistoryItem == -1; }
  friend bool operator==(const TQDLHistoryViewItemID&, const TQDLHistoryViewItemID&) = default;
};

class TQDLHistoryViewItem : public QListWidgetItem {
 public:
  explicit TQDLHistoryViewItem(const TQDLHistoryViewItemID& ID = {});
  TQDLHistoryViewItemID ID;
};

class TQDLHistoryView : public TQDLListBox {
  Q_OBJECT
 public:
  static constexpr int DefaultItemHeight = 22;

  explicit TQDLHistoryView(QWidget* Parent = nullptr);

  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);

  void BuildItems();
  // Builds again and keeps the selected identifier when it still exists.
  void RebuildItems();
  void ClearItems();
  void UpdateItem(TQDLHistoryViewItem* Item);
  void UpdateItem(const TQDLHistoryViewItemID& ID);
  void UpdateItems();

  int ItemCount() const { return count(); }
  TQDLHistoryViewItem* Item(int Index) const;
  // The first item with that identifier, or null.
  TQDLHistoryViewItem* GetItem(const TQDLHistoryViewItemID& ID) const;
  TQDLHistoryViewItem* GetSelectedItem() const;
  // The empty identifier without a selection.
  TQDLHistoryViewItemID GetSelectedID() const;
  // Selects an existing, not yet selected item as a click would (OnChange fires).
  void SelectItem(const TQDLHistoryViewItemID& ID);
  void SelectItem(TQDLHistoryViewItem* Item);
  // An entry after the selected one; with nothing selected no entry is undone.
  bool IsUndone(int Index) const;

  std::function<int()> OnGetItemsCount;
  std::function<void(int Index, TQDLHistoryViewItemID& ID)> OnCreateItem;
  std::function<void(TQDLHistoryViewItem* Item)> OnUpdateItem;
  std::function<void(TQDLHistoryView* Sender)> OnChange;
  std::function<void(TQDLHistoryViewItem* Item)> OnItemClick;

 private:
  void SelectionChanged();

  int FItemHeight = DefaultItemHeight;
  int FUpdating = 0;
};

}  // namespace velvorin
