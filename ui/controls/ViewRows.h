#pragma once
// What the owner-driven document views (layers, history, selections) share: the
// counter that keeps their own rebuilds from reporting as the user's changes, and the
// inks of their rows.
#include <QColor>

namespace velvorin {

// Raises a counter for one scope.
class TCountScope {
 public:
  explicit TCountScope(int& Count) : FCount(Count) { ++FCount; }
  ~TCountScope() { --FCount; }
  TCountScope(const TCountScope&) = delete;
  TCountScope& operator=(const TCountScope&) = delete;

 private:
  int& FCount;
};

// The text of a row: the style's foreground, or its disabled text for a row that reads
// as out of use (a disabled view, an undone history entry). Taken from the style
// rather than the palette, whose disabled text the style sheet makes the same.
QColor RowInk(bool Enabled);

}  // namespace velvorin
