#pragma once
// The main window's frames (documents, layers, history, info, navigator, selections).
namespace velvorin {

class IFrames {
 public:
  virtual ~IFrames() = default;
  virtual void Initialize() = 0;
};

}  // namespace velvorin
