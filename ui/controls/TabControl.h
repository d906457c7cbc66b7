#pragma once
// The set's tab strip for documents and docked panels: the selected tab's caption is
// bold, the strip right of the last tab is filled in the style's empty-tab-area
// colours, and the page frame draws only the chosen sides.
#include <QTabBar>
#include <QTabWidget>
#include <cstdint>

namespace velvorin {

// A page of a TQDLTabControl; its caption's boldness is its own.
class TQDLTabItem : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLTabItem(QWidget* Parent = nullptr);
  bool Bold() const { return FBold; }
  void SetBold(bool Value) { FBold = Value; }

 private:
  bool FBold = false;
};

enum TSide : uint8_t { SideTop = 1, SideLeft = 2, SideBottom = 4, SideRight = 8 };
using TSides = uint8_t;
constexpr TSides AllSides = SideTop | SideLeft | SideBottom | SideRight;

class TQDLTabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit TQDLTabBar(QWidget* Parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  QSize tabSizeHint(int Index) const override;

 private:
  bool TabBold(int Index) const;
};

class TQDLTabControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit TQDLTabControl(QWidget* Parent = nullptr);

  TSides Sides() const { return FSides; }
  void SetSides(TSides Value);
  bool HighlightSelected() const { return FHighlightSelected; }
  void SetHighlightSelected(bool Value);
  // Tabs as wide as the strip (nothing painted behind the strip then).
  bool FullSize() const { return tabBar()->expanding(); }
  void SetFullSize(bool Value) { tabBar()->setExpanding(Value); }
  // Brings the bold state of TQDLTabItem captions up to date.
  void UpdateBoldTabs();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void tabInserted(int Index) override;

 private:
  TSides FSides = AllSides;
  bool FHighlightSelected = true;
};

}  // namespace velvorin
