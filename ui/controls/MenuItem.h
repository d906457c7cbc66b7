#pragma once
// The set's menu entries, popup menus and menu bars.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

namespace velvorin {

enum class TShortCutMode { Static, Dynamic };

class TQDLMenuItem : public QAction {
  Q_OBJECT
 public:
  explicit TQDLMenuItem(const QString& Text, QObject* Parent = nullptr);
  TShortCutMode ShortCutMode() const { return FShortCutMode; }
  void SetShortCutMode(TShortCutMode Value) { FShortCutMode = Value; }
  // An entry that opens a sub-menu still reports its click, right before the
  // sub-menu opens, so its owner can bring the entries up to date.
  void SetOnClick(std::function<void(TQDLMenuItem*)> Handler);
  void SetSubMenu(QMenu* Menu);

 private:
  TShortCutMode FShortCutMode = TShortCutMode::Static;
  std::function<void(TQDLMenuItem*)> FOnClick;
};

class TQDLPopupMenu : public QMenu {
  Q_OBJECT
 public:
  explicit TQDLPopupMenu(QWidget* Parent = nullptr);
  // Asked right before showing: may refuse (false) or fill the menu.
  using TCanPopup = std::function<void(TQDLPopupMenu* menu, bool& canPopup)>;
  void SetOnCanPopup(TCanPopup Handler) { FOnCanPopup = std::move(Handler); }
  // Shows the menu at the screen point; false when it was refused.
  bool Popup(int X, int Y);

 private:
  TCanPopup FOnCanPopup;
};

class TQDLMenuBar : public QMenuBar {
  Q_OBJECT
 public:
  explicit TQDLMenuBar(QWidget* Parent = nullptr);
};

class TQDLApplicationMenu : public TQDLMenuBar {
  Q_OBJECT
 public:
  using TQDLMenuBar::TQDLMenuBar;
};

// The main window's menu: drawn inside the window, never the desktop's global menu.
class TQDLMainMenu : public TQDLMenuBar {
  Q_OBJECT
 public:
  using TQDLMenuBar::TQDLMenuBar;
};

}  // namespace velvorin
