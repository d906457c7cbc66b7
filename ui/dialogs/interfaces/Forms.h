#pragma once
// The access objects of the program's dialog windows that commands open: each Show
// runs its window modally on the main thread, whatever thread calls, and returns
// once it is closed.
namespace velvorin {

class IAboutForm {
 public:
  virtual ~IAboutForm() = default;
  virtual void Show() = 0;
};

class IPreferencesForm {
 public:
  virtual ~IPreferencesForm() = default;
  virtual void Show() = 0;
};

class IKeyboardShortcutsEditorForm {
 public:
  virtual ~IKeyboardShortcutsEditorForm() = default;
  virtual void Show() = 0;
};

class IFileInformationForm {
 public:
  virtual ~IFileInformationForm() = default;
  virtual void Show() = 0;
};

class IPresetManagerForm {
 public:
  virtual ~IPresetManagerForm() = default;
  virtual void Show() = 0;
};

class IPenCalibrationForm {
 public:
  virtual ~IPenCalibrationForm() = default;
  virtual void Show() = 0;
};

}  // namespace velvorin
