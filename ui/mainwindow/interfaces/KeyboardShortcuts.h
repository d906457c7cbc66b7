#pragma once
// The keyboard-shortcut set.
namespace velvorin {

class IKeyboardShortcuts {
 public:
  virtual ~IKeyboardShortcuts() = default;
  // Loads the user's shortcut file, or the default set when that fails.
  virtual void Initialize() = 0;
  // Writes the current set to the user's shortcut file.
  virtual void Release() = 0;
};

}  // namespace velvorin
