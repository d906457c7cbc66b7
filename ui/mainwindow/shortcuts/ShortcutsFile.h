#pragma once
// The keyboard-shortcut file (".vks"): "VKS", the version byte 6, a signed 32-bit
// count and count packed 7-byte records (32-bit id, kind byte, 16-bit key
// combination), little-endian, nothing after them.
#include <cstdint>
#include <istream>
#include <vector>

#include "services/StreamHelper.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

namespace velvorin {

constexpr uint8_t ShortcutsFileVersion = 6;
constexpr int64_t ShortcutsFileHeaderSize = 8;
constexpr int64_t ShortcutsFileRecordSize = 7;

class TKeyboardShortcutsVKSReader {
 public:
  explicit TKeyboardShortcutsVKSReader(std::istream* Stream) : FStream(Stream) {}
  // True when the stream holds a whole set of at least one shortcut. A file whose
  // length is not exactly header plus count records, or with a kind above 2, is
  // refused as a whole: such files come only from damage or from outside.
  bool ReadFile();
  const std::vector<TKeyboardShortcut>& Items() const { return FItems; }
  size_t Count() const { return FItems.size(); }

 private:
  std::istream* FStream;
  std::vector<TKeyboardShortcut> FItems;
};

class TKeyboardShortcutsVKSWriter {
 public:
  explicit TKeyboardShortcutsVKSWriter(TStream* Stream) : FStream(Stream) {}
  // False, with nothing written, for no stream or no shortcuts.
  bool WriteFile(const std::vector<TKeyboardShortcut>& Shortcuts);

 private:
  TStream* FStream;
};

}  // namespace velvorin
