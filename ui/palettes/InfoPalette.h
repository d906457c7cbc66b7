#pragma once
// The Info palette ("info"): four read-outs for the active document, pushed to it by
// the document windows, tools and the Colors palette through IFrames: the document's
// size and resolution, the colour under the pointer (or previewed), the pointer
// position and the size of the selection. Lengths show in pixels or in the chosen
// unit at the document's resolution.
//
// Threads: main thread.
#include <QLabel>

#include "services/MeasurementUnit.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

class IDocuments;
class IPreferences;
class TDocumentData;

enum class TInfoFrameDisplayUnit : uint8_t { Default, Pixel, Inch, Centimeter, Millimeter };
VELVORIN_ENUM_NAMES(TInfoFrameDisplayUnit, "Default", "Pixel", "Inch", "Centimeter", "Millimeter");
enum class TInfoFrameColorMode : uint8_t { Auto, Always8Bit, Always16Bit };
VELVORIN_ENUM_NAMES(TInfoFrameColorMode, "Auto", "Always8Bit", "Always16Bit");

// A length as the read-out shows it: whole pixels, or the unit at Dpi (0 or less
// counts as 72) with at most two decimals and no trailing zeros, in the user's locale.
QString FormatInfoLength(int32_t Pixels, int32_t Dpi, TMeasurementUnit Unit);

class TInfoFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TInfoFrame(std::shared_ptr<TContainer> Container);

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  void UpdatePosition(bool Show, int32_t X, int32_t Y);
  void UpdateColor(bool Show, int32_t X, int32_t Y);
  void UpdateColor(bool Show, const TColorRGB8& Color);
  void UpdateSelection(bool Show, int32_t Width, int32_t Height);
  void UpdateSize();
  void DocumentChanged(int32_t DocumentID);

  // The value labels: size W, H, Dpi; colour R, G, B; position X, Y; selection W, H.
  QString Value(const char* Name) const;
  TInfoFrameDisplayUnit DisplayUnit() const { return FDisplayUnit; }
  TInfoFrameColorMode ColorMode() const { return FColorMode; }
  // The options window; on OK the unit and the colour mode take effect.
  void ShowOptions();
  void SetOptions(TInfoFrameDisplayUnit Unit, TInfoFrameColorMode Mode);

 private:
  TDocumentData* Data() const;
  void UpdateMeasurementUnit();
  void ShowColor(uint32_t R, uint32_t G, uint32_t B);
  void Clear(std::initializer_list<const char*> Names);
  void Set(const char* Name, const QString& Text);

  std::map<std::string, QLabel*> FValues;
  int32_t FDocumentID = -1;
  int32_t FDocumentDpi = 0;
  TInfoFrameDisplayUnit FDisplayUnit = TInfoFrameDisplayUnit::Default;
  TInfoFrameColorMode FColorMode = TInfoFrameColorMode::Auto;
  TMeasurementUnit FMeasurementUnit = TMeasurementUnit::Pixel;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPreferences> FPreferences;
};

class TInfoFrameAccess : public IInfoFrame {
 public:
  void UpdatePosition(bool Show, int32_t X, int32_t Y) override { Call([&](TInfoFrame& F) { F.UpdatePosition(Show, X, Y); }); }
  void UpdateColor(bool Show, int32_t X, int32_t Y) override { Call([&](TInfoFrame& F) { F.UpdateColor(Show, X, Y); }); }
  void UpdateColor(bool Show, const TColorRGB8& Color) override { Call([&](TInfoFrame& F) { F.UpdateColor(Show, Color); }); }
  void UpdateSelection(bool Show, int32_t X, int32_t Y) override {
    Call([&](TInfoFrame& F) { F.UpdateSelection(Show, X, Y); });
  }
  void UpdateSize() override { Call([](TInfoFrame& F) { F.UpdateSize(); }); }

 private:
  template <class F>
  static void Call(F&& Work) {
    if (TInfoFrame* frame = TLiveFrame<TInfoFrame>::Frame.data()) Work(*frame);
  }
};
using TInfoFrameBlockablePalette = TFrameBlockablePalette<TInfoFrame>;

}  // namespace velvorin
