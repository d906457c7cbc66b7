#pragma once
// The main window as the services read it.
namespace velvorin {

class IMainForm {
 public:
  virtual ~IMainForm() = default;
  // The platform window handle; null while no main window exists.
  virtual void* GetHandle() = 0;
  // The display scale of the window (1.0 = 100 %).
  virtual double GetScale() = 0;
  // Closes the main window as the user would, which starts the shut-down; main
  // thread only.
  virtual void Close() = 0;
};

}  // namespace velvorin
