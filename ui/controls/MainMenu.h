#pragma once
// The main window's menu bar, drawn inside the window (never the desktop's global menu).
#include <QMenuBar>

namespace velvorin {

class TQDLMainMenu : public QMenuBar {
  Q_OBJECT
 public:
  explicit TQDLMainMenu(QWidget* parent = nullptr);
};

}  // namespace velvorin
