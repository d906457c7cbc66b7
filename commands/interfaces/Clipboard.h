#pragma once
// The program's clipboard as the shut-down step and the document-size presets use it.
#include <memory>

namespace velvorin {

// Users of the bitmap content include tessel/Bitmap.h.
class TTesselBitmap;

enum class TClipboardContent { None, Bitmap, Text };

class IClipboardData {
 public:
  virtual ~IClipboardData() = default;
};

// Bitmap content: the pixel bitmap gives width, height and colour mode.
class TClipboardBitmapData : public IClipboardData {
 public:
  explicit TClipboardBitmapData(std::shared_ptr<TTesselBitmap> Bitmap) : FBitmap(std::move(Bitmap)) {}
  const std::shared_ptr<TTesselBitmap>& Bitmap() const { return FBitmap; }

 private:
  std::shared_ptr<TTesselBitmap> FBitmap;
};

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Drops the data the program holds for the clipboard; true when there was data.
  virtual bool ClearData() = 0;
  virtual TClipboardContent GetContent() = 0;
  // The current data; null when there is none.
  virtual std::shared_ptr<IClipboardData> GetData() = 0;
};

}  // namespace velvorin
