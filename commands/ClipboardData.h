#pragma once
// The data the program's clipboard holds: pixels (with optional impasto relief) or a
// text, each with the place it was copied from.
#include <memory>
#include <string>

#include "commands/interfaces/Clipboard.h"
#include "tessel/Bitmap.h"

namespace velvorin {

class TClipboardBitmapData : public IClipboardData {
 public:
  TClipboardBitmapData() = default;
  // Shares the tiles of the given, non-empty bitmaps (copied on their first write).
  TClipboardBitmapData(const TClipboardLocation& Location, TTesselBitmap* Pixel, TTesselBitmap* Impasto)
      : FLocation(Location) {
    if (Pixel && !Pixel->Empty()) FPixel->Assign(Pixel);
    if (Impasto && !Impasto->Empty()) FImpasto->Assign(Impasto);
  }
  // Takes Pixel as it is (the size presets' tests hand their own bitmap).
  explicit TClipboardBitmapData(std::shared_ptr<TTesselBitmap> Pixel) : FPixel(std::move(Pixel)) {
    if (!FPixel) FPixel = std::make_shared<TTesselBitmap>();
  }
  TClipboardContent Content() const override {
    return FPixel->Empty() ? TClipboardContent::None : TClipboardContent::Bitmap;
  }
  const TClipboardLocation& Location() const { return FLocation; }
  const std::shared_ptr<TTesselBitmap>& Pixel() const { return FPixel; }
  const std::shared_ptr<TTesselBitmap>& Impasto() const { return FImpasto; }
  // The pixels: width, height and colour mode of the held bitmap.
  const std::shared_ptr<TTesselBitmap>& Bitmap() const { return FPixel; }

 private:
  TClipboardLocation FLocation;
  std::shared_ptr<TTesselBitmap> FPixel = std::make_shared<TTesselBitmap>();
  std::shared_ptr<TTesselBitmap> FImpasto = std::make_shared<TTesselBitmap>();
};

class TClipboardTextData : public IClipboardData {
 public:
  TClipboardTextData() = default;
  TClipboardTextData(const TClipboardLocation& Location, std::string Text)
      : FLocation(Location), FText(std::move(Text)) {}
  TClipboardContent Content() const override {
    return FText.empty() ? TClipboardContent::None : TClipboardContent::Text;
  }
  const TClipboardLocation& Location() const { return FLocation; }
  const std::string& Text() const { return FText; }

 private:
  TClipboardLocation FLocation;
  std::string FText;
};

}  // namespace velvorin
