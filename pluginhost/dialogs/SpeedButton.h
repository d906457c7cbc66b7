#pragma once
// A speed button on a plug-in dialog: caption and glyph, a pressed state that stays,
// and groups in which one button is pressed at a time.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/SpeedButton.h"

namespace velvorin {

class TPluginSpeedButton : public TPluginWidgetControl<IPluginSpeedButton, TQDLSpeedButton> {
 public:
  explicit TPluginSpeedButton(std::shared_ptr<IPluginImageList> ImageList);
  void SetCaption(const std::string& Value) override { W()->setText(QString::fromStdString(Value)); }
  std::string GetCaption() override { return W()->text().toStdString(); }
  void SetGroupIndex(int32_t Value) override;
  int32_t GetGroupIndex() override;
  void SetPressed(bool Value) override;
  bool GetPressed() override { return W()->IsPressed(); }
  void SetGlyph(const QImage& Bitmap) override;
  void SetGlyph(const QString& Svg) override;
  void SetClickHandler(TClickHandler Handler) override { FClickHandler = std::move(Handler); }

 private:
  void ReleaseOthersInGroup();
  TClickHandler FClickHandler;
  std::shared_ptr<IPluginImageList> FImageList;
  QMetaObject::Connection FGlyphUpdates;  // a drawing follows its list's style changes
};

}  // namespace velvorin
