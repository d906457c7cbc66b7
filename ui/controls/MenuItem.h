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
  explicit TQDLMenuItem(const QString& text, QObject* parent = nullptr);
  TShortCutMode ShortCutMode() const { return FShortCutMode; }
  void SetShortCutMode(TShortCutMode value) { FShortCutMode = value; }
  // An entry that opens a sub-menu still reports its click, right before the
  // sub-menu opens, so its owner can bring the entries up to date.
  void SetOnClick(std::function<void(TQDLMenuItem*)> handler);
  void SetSubMenu(QMenu* menu);

 private:
  TShortCutMode FShortCutMode = TShortCutMode::Static;
  std::function<void(TQDLMenuItem*)> FOnClick;
};

class TQDLPopupMenu : public QMenu {
  Q_OBJECT
 public:
  explicit TQDLPopupMenu(QWidget* parent = nullptr);
  // Asked right before showing: may refuse (false) or fill the menu.
  using TCanPopup = std::function<void(TQDLPopupMenu* menu, bool& canPopup)>;
  void SetOnCanPopup(TCanPopup handler) { FOnCanPopup = std::move(handler); }
  // Shows the menu at the screen point; false when it was refused.
  bool Popup(int x, int y);

 private:
  TCanPopup FOnCanPopup;
};

class TQDLMenuBar : public QMenuBar {
  Q_OBJECT
 public:
  explicit TQDLMenuBar(QWidget* parent = nullptr);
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
