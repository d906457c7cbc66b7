#pragma once
// The base of every palette, tool bar and property bar frame: a frame with a title,
// an identifier (the key of saved layouts), a style that fixes one of its sizes,
// size limits and a menu. The dock area turns such a frame into a dock panel.
#include <QFrame>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TQDLDockFrameStyle : uint8_t { Palette, ToolBar, PropertyBar };
VELVORIN_ENUM_NAMES(TQDLDockFrameStyle, "Palette", "ToolBar", "PropertyBar");

// A property bar is always this high, a tool bar always this wide.
constexpr int PropertyBarHeight = 30;
constexpr int ToolBarWidth = 36;

class TQDLDockCustomFrame : public QFrame {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  explicit TQDLDockCustomFrame(QWidget* Owner = nullptr);
  ~TQDLDockCustomFrame() override;

  // A reference kept for the frame's owner; the docking framework does not read it.
  QWidget* TabGroup() const { return FTabGroup; }
  void SetTabGroup(QWidget* Value) { FTabGroup = Value; }
  // The title; becomes the dock panel's title.
  const QString& Text() const { return FText; }
  void SetText(const QString& Value) { FText = Value; }
  // Minimum width and height; 0 means none.
  QPoint MinSize() const { return FMinSize; }
  void SetMinSize(QPoint Value) { FMinSize = Value; }
  // Maximum width and height; 0 or less means none.
  QPoint MaxSize() const { return FMaxSize; }
  void SetMaxSize(QPoint Value) { FMaxSize = Value; }
  // The frame's own menu (not owned); becomes the dock panel's menu.
  QMenu* Menu() const { return FMenu; }
  void SetMenu(QMenu* Value) { FMenu = Value; }
  // The identifier; becomes the dock panel's ID and so the key of saved layouts.
  const QString& Ident() const { return FIdent; }
  void SetIdent(const QString& Value) { FIdent = Value; }
  TQDLDockFrameStyle Style() const { return FStyle; }
  // The style's fixed dimension takes effect at once.
  void SetStyle(TQDLDockFrameStyle Value);

  TNotifyEvent OnCreate, OnDestroy, OnSetParent;

 protected:
  virtual void DoCreate();
  // Fires OnDestroy; an exception of the handler goes to the framework's exception
  // handler instead of leaving the destructor.
  virtual void DoDestroy();
  void changeEvent(QEvent* Event) override;

 private:
  void ApplyStyleSize();

  QWidget* FTabGroup = nullptr;
  QString FText;
  QPoint FMinSize{0, 0};
  QPoint FMaxSize{0, 0};
  QMenu* FMenu = nullptr;
  QString FIdent;
  TQDLDockFrameStyle FStyle = TQDLDockFrameStyle::Palette;
};

class TQDLDockFrame : public TQDLDockCustomFrame {
  Q_OBJECT
 public:
  using TQDLDockCustomFrame::TQDLDockCustomFrame;
};

}  // namespace velvorin
