#pragma once
// The colour picker window: a colour control, red-green-blue and hue-saturation-value
// bars, a hexadecimal field, the new and the current colour side by side, and picking
// from the active document by clicking it while the window is open. Its access
// object runs it from any thread.
#include <QTimer>
#include <memory>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "workspace/interfaces/Documents.h"
#include "ui/base/Styles.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/interfaces/ColorDialog.h"

class QPoint;

namespace velvorin {

class TQDLColorPanel;
class TQDLColorPicker;
class TQDLComboTrackBar;
class TQDLEdit;
class TQDLLabel;
class TQDLPanel;

class TColorPickerForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 516, ClientHeight = 286;
  // Where a press outside the window is reported from.
  static constexpr int OutsidePosition = -65535;

  TColorPickerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                   std::shared_ptr<ICustomCursor> CustomCursor, QWidget* Parent = nullptr);
  ~TColorPickerForm() override;

  // The new colour; setting it makes it both the current and the new colour.
  TAlphaColor Color() const;
  void SetColor(TAlphaColor Value);
  // The text above the colour control; empty leaves it.
  void SetDescription(const std::string& Value);

  // Picks the composite colour of the active document under a screen point.
  void PickAt(const QPoint& ScreenPoint);
  void FormMouseDown(Qt::MouseButton Button, const QPoint& Position);
  void FormMouseUp(Qt::MouseButton Button);
  // One tick of the mouse poll (public for tests).
  void MouseCaptureTimerTimer();
  bool MouseCaptureActive() const { return FMouseCaptureTimer.isActive(); }

  TQDLColorPicker* ColorPicker() const { return FColorPicker; }
  TQDLComboTrackBar* Bar(char Channel) const;
  TQDLEdit* HexEdit() const { return FHexEdit; }
  TQDLColorPanel* ColorNew() const { return FColorNew; }
  TQDLColorPanel* ColorCurrent() const { return FColorCurrent; }
  TQDLLabel* Description() const { return FLabel3; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;

 private:
  void SetNewColor(TAlphaColor Value);
  void SyncControls();
  void ChannelBarChange(int Shift, TQDLComboTrackBar* Sender);
  void HsvBarChange(int Which, TQDLComboTrackBar* Sender);
  void HexEditChange();
  void SetOutsideCursor(bool Outside);

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICustomCursor> FCustomCursor;
  TQDLLabel* FLabel3;
  TQDLColorPicker* FColorPicker;
  TQDLPanel* FColorBackground;
  TQDLColorPanel* FColorNew;
  TQDLColorPanel* FColorCurrent;
  TQDLComboTrackBar* FRBar;
  TQDLComboTrackBar* FGBar;
  TQDLComboTrackBar* FBBar;
  TQDLComboTrackBar* FHBar;
  TQDLComboTrackBar* FSBar;
  TQDLComboTrackBar* FVBar;
  TQDLEdit* FHexEdit;
  QTimer FMouseCaptureTimer;
  Qt::MouseButton FButton = Qt::NoButton;
  bool FButtonPressed = false;
  bool FOverrideCursor = false;
};

class TColorPickerFormAccess : public IColorPickerForm {
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments, ICustomCursor>;
  TColorPickerFormAccess(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                         std::shared_ptr<ICustomCursor> Cursors)
      : FLocalization(std::move(Localization)), FDocuments(std::move(Documents)), FCursors(std::move(Cursors)) {}
  bool Show(const std::string& Caption, TColorRGB8& Color) override;

 private:
  using Log = TLog<TColorPickerFormAccess>;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICustomCursor> FCursors;
};

// The colour dialog service: forwards to the picker window when there is one.
class TColorDialog : public IColorDialog {
 public:
  using TInject = velvorin::TInject<IColorPickerForm>;
  explicit TColorDialog(std::shared_ptr<IColorPickerForm> ColorPickerForm)
      : FColorPickerForm(std::move(ColorPickerForm)) {}
  using IColorDialog::Show;
  bool Show(const std::string& Caption, TColorRGB8& Color, TColorDialogOptions Options) override;

 private:
  std::shared_ptr<IColorPickerForm> FColorPickerForm;
};

// The colour as a framework colour, opaque.
constexpr TAlphaColor OpaqueColor(const TColorRGB8& C) {
  return 0xFF000000u | (uint32_t(C.R) << 16) | (uint32_t(C.G) << 8) | C.B;
}
constexpr TColorRGB8 ColorRGB8Of(TAlphaColor C) {
  return TColorRGB8{uint8_t(C & 0xFF), uint8_t((C >> 8) & 0xFF), uint8_t((C >> 16) & 0xFF)};
}

}  // namespace velvorin
