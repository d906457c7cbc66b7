#pragma once
// The preview panel of plug-in dialogs: a framed preview with an optional zoom bar
// (minus, the zoom in percent, plus; a click on the percentage fits the view). The
// plug-in's changed handler runs inside every redraw, so what it writes into the
// preview is shown by that redraw; while the user drags the view with the drag button
// the unfiltered buffer is shown and the handler waits for the release.
#include <QWidget>

#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/PreviewPanel.h"

namespace velvorin {

class ICustomCursor;
class IPreferences;
class TQDLButton;
class TQDLLabel;

class TPluginPreviewPanel : public TPluginWidgetControl<IPluginPreviewPanel, QWidget> {
 public:
  TPluginPreviewPanel(std::shared_ptr<ICustomCursor> CustomCursor, std::shared_ptr<IPreferences> Preferences);

  void SetSize(TSize Value) override;
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) override;
  void Init(void* Source, TSize SourceSize, TRect SourceClip, TPreviewRowReader SourceData) override;
  void Update() override { Panel()->DrawPreview(); }
  void Reset() override { Panel()->ResetPreview(false); }
  void SetZoomable(bool Value) override;
  int32_t GetZoom() override { return Panel()->Zoom(); }
  void SetZoom(int32_t Value) override;
  void SetColor(TAlphaColor Value) override { Panel()->SetColor(Value); }
  void SetDragButton(TPluginMouseButton Value) override { FDragButton = Value; }
  void SetCursor(TPluginCursor Value) override;
  void SetFlattenMode(TPluginFlattenMode Value) override { FFlattenMode = Value; }
  TPluginFlattenMode GetFlattenMode() override { return FFlattenMode; }
  TSize GetPreviewSize() override;
  void* GetPreviewScanline(int32_t Y) override;
  void* GetBufferScanline(int32_t Y) override;
  void SetMouseDownHandler(TMouseHandler Handler) override { FMouseDownHandler = std::move(Handler); }
  void SetMouseMoveHandler(TMouseHandler Handler) override { FMouseMoveHandler = std::move(Handler); }
  void SetMouseUpHandler(TMouseHandler Handler) override { FMouseUpHandler = std::move(Handler); }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }

  TQDLPreviewPanel* Panel() const;
  TQDLButton* ZoomInButton() const { return FZoomInBtn; }
  TQDLButton* ZoomOutButton() const { return FZoomOutBtn; }
  TQDLLabel* ZoomLabel() const { return FZoomLabel; }
  void ZoomInClicked();
  void ZoomOutClicked();
  void ZoomLabelClicked();

 private:
  void LayoutParts();
  void DrawingPreview();
  void MouseDown(Qt::MouseButton Button, int32_t X, int32_t Y);
  void MouseMove(int32_t X, int32_t Y);
  void MouseUp(Qt::MouseButton Button, int32_t X, int32_t Y);
  void UpdateZoomButtons();

  QWidget* FFrame;
  QPointer<TQDLPreviewPanel> FPreview;
  QWidget* FZoomLayout;
  TQDLButton* FZoomInBtn;
  TQDLButton* FZoomOutBtn;
  TQDLLabel* FZoomLabel;
  void* FSource = nullptr;
  TSize FSourceSize;
  TRect FSourceClip;
  TPreviewRowReader FSourceData;
  TPluginFlattenMode FFlattenMode = TPluginFlattenMode::NoImpastoRGB;
  bool FZoomable = false;
  bool FAllowOnChangedEvent = true;
  TPluginMouseButton FPressedButton = TPluginMouseButton::Left;
  TPluginMouseButton FDragButton = TPluginMouseButton::Left;
  bool FIsDragging = false;
  TPoint FDragPos, FDragOffset;
  TMouseHandler FMouseDownHandler, FMouseMoveHandler, FMouseUpHandler;
  TChangedHandler FChangedHandler;
  std::shared_ptr<ICustomCursor> FCustomCursor;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IPluginPopupMenu> FPopupMenu;
};

}  // namespace velvorin
