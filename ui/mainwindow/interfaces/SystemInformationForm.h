#pragma once
// The window that shows the system information and copies it.
namespace velvorin {

class ISystemInformationForm {
 public:
  virtual ~ISystemInformationForm() = default;
  // Modal on the main thread, whatever thread calls; returns once it is closed.
  virtual void Show() = 0;
};

}  // namespace velvorin
