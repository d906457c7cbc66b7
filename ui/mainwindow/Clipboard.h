#pragma once
// The clipboard as the program's commands see it: the data the program put there (held
// here, since a layer's pixels do not survive a trip through the system clipboard) and
// the kind of what the system clipboard offers. Main thread only, as QClipboard is.
#include <memory>
#include <mutex>

#include "commands/interfaces/Clipboard.h"

namespace velvorin {

class TClipboard : public IClipboard {
 public:
  bool ClearData() override;
  TClipboardContent GetContent() override;
  std::shared_ptr<IClipboardData> GetData() override;
  // The program's own data from a copy; null clears it.
  bool SetData(std::shared_ptr<IClipboardData> Data) override;

 private:
  std::mutex FLock;
  std::shared_ptr<IClipboardData> FData;
};

}  // namespace velvorin
