#pragma once
// The Info palette ("info"): four read-outs for the active document, pushed to it by
// the document windows, tools and the Colors palette through IFrames: the document's
// size and resolution, the colour under the pointer (or previewed), the pointer
// position and the size of the selection. Lengths show in pixels or in the chosen
// unit at the document's resolution.
//
// Threads: main thread.
#include <QLabel>
#include <array>
#include <map>

#include "services/MeasurementUnit.h"
#include "ui/palettes/info/InfoPaletteModel.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

class IDocuments;
class TDocumentData;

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
  TInfoFrameDisplayUnit DisplayUnit() const { return FModel.DisplayUnit(); }
  TInfoFrameColorMode ColorMode() const { return FModel.ColorMode(); }
  const TInfoPaletteModel& Model() const { return FModel; }
  // The options window; on OK the unit and the colour mode take effect.
  void ShowOptions();
  void SetOptions(TInfoFrameDisplayUnit Unit, TInfoFrameColorMode Mode);

 private:
  TDocumentData* Data() const;
  // Writes every read-out's label from the model.
  void ShowValues();

  std::map<std::string, QLabel*> FValues;
  std::array<QLabel*, InfoReadoutCount> FLabels{};
  std::shared_ptr<IDocuments> FDocuments;
  TInfoPaletteModel FModel;
};

class TInfoFrameAccess : public IInfoFrame {
 public:
  void UpdatePosition(bool Show, int32_t X, int32_t Y) override {
    Call([&](TInfoFrame& F) { F.UpdatePosition(Show, X, Y); });
  }
  void UpdateColor(bool Show, int32_t X, int32_t Y) override {
    Call([&](TInfoFrame& F) { F.UpdateColor(Show, X, Y); });
  }
  void UpdateColor(bool Show, const TColorRGB8& Color) override {
    Call([&](TInfoFrame& F) { F.UpdateColor(Show, Color); });
  }
  void UpdateSelection(bool Show, int32_t X, int32_t Y) override {
    Call([&](TInfoFrame& F) { F.UpdateSelection(Show, X, Y); });
  }
  void UpdateSize() override {
    Call([](TInfoFrame& F) { F.UpdateSize(); });
  }

 private:
  template <class F>
  static void Call(F&& Work) {
    if (TInfoFrame* frame = TLiveFrame<TInfoFrame>::Frame.data()) Work(*frame);
  }
};
using TInfoFrameBlockablePalette = TFrameBlockablePalette<TInfoFrame>;

}  // namespace velvorin
