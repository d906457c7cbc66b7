#pragma once
// The program's clipboard: one held piece of data, a bitmap (pixels, optional impasto
// relief and the place it was copied from) or a text, shared by the clipboard
// commands, the text tool, the move tool, the document-size presets, the purge-memory
// command and the shut-down step. It mirrors itself to the system clipboard.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/EnumNames.h"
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
  // The held text, empty when the clipboard holds no text.
  virtual std::string GetText() { return {}; }
  // Holds Text (at no place) and exports it; False (nothing changed) for an empty text.
  virtual bool SetText(const std::string& Text) { return false; }
};

}  // namespace velvorin
