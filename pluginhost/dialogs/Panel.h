#pragma once
// Framed panels with a centred caption and a fill colour, and bevels: a frame or one
// line along a side, in the style's frame colour.
#include <QFrame>

#include "pluginhost/dialogs/PluginControl.h"

namespace velvorin {

class TPluginPanelFrame : public QFrame {
  Q_OBJECT
 public:
  TPluginPanelFrame();
  QString Caption;
  bool Border = true;
  TAlphaColor Color = 0;  // 0: the style's window colour

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

class TPluginBevelFrame : public QWidget {
  Q_OBJECT
 public:
  TPluginBevelFrame();
  TPluginSides Sides{TPluginSide::Top, TPluginSide::Left, TPluginSide::Bottom, TPluginSide::Right};
  TAlphaColor Stroke;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};

class TPluginPanel : public TPluginWidgetControl<IPluginPanel, TPluginPanelFrame> {
 public:
  TPluginPanel();
  void SetCaption(const std::string& Value) override;
  std::string GetCaption() override { return W()->Caption.toStdString(); }
  void SetBorder(bool Value) override;
  bool GetBorder() override { return W()->Border; }
  void SetColor(TAlphaColor Value) override;
  TAlphaColor GetColor() override;
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) override;

 private:
  std::shared_ptr<IPluginPopupMenu> FPopupMenu;
};

class TPluginBevel : public TPluginWidgetControl<IPluginBevel, TPluginBevelFrame> {
 public:
  TPluginBevel() : TPluginWidgetControl(new TPluginBevelFrame()) {}
  void SetSides(TPluginSides Sides) override;
  TPluginSides GetSides() override { return W()->Sides; }
};

}  // namespace velvorin
