#pragma once
// The program's clipboard: one held piece of data, a bitmap (pixels, optional impasto
// relief and the place it was copied from) or a text, shared by the clipboard
// commands, the text tool, the move tool, the document-size presets, the purge-memory
// command and the shut-down step. It mirrors itself to the system clipboard.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/EnumNames.h"
#include "tessel/Bitmap.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TClipboardContent { None, Bitmap, Text };
VELVORIN_ENUM_NAMES(TClipboardContent, "None", "Bitmap", "Text");

// Where copied data sat: its top-left corner in the document and the size of the
// document it came from.
struct TClipboardLocation {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t BoxWidth = 0;
  int32_t BoxHeight = 0;

  static TClipboardLocation Create(int32_t ALeft, int32_t ATop, int32_t ABoxWidth, int32_t ABoxHeight) {
    return TClipboardLocation{ALeft, ATop, ABoxWidth, ABoxHeight};
  }
  static TClipboardLocation Empty() { return TClipboardLocation{}; }
  TRect ToRect(const TSize& Size) const { return TRect{Left, Top, Left + Size.Width, Top + Size.Height}; }
  friend bool operator==(const TClipboardLocation&, const TClipboardLocation&) = default;
};

// Held data is immutable once made; the clipboard and every reader share one object.
class IClipboardData {
 public:
  virtual ~IClipboardData() = default;
  virtual TClipboardContent Content() const { return TClipboardContent::None; }
};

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

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Drops the data the program holds for the clipboard; true when there was data.
  virtual bool ClearData() = 0;
  virtual TClipboardContent GetContent() = 0;
  // The current data; null when there is none.
  virtual std::shared_ptr<IClipboardData> GetData() = 0;
  // Holds Data in place of what was held and exports it; False (nothing changed)
  // for null.
  virtual bool SetData(std::shared_ptr<IClipboardData> Data) { return false; }
  // Takes what the system clipboard offers when it changed since the last transfer;
  // returns at once (the transfer runs as a task).
  virtual void ImportData() {}
};

}  // namespace velvorin
