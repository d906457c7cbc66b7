#pragma once
// The program's clipboard as the shut-down step uses it.
namespace velvorin {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Drops the data the program holds for the clipboard; true when there was data.
  virtual bool ClearData() = 0;
};

}  // namespace velvorin
