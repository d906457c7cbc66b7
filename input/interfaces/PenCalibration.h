#pragma once
// The pen pressure curve, kept in the preferences PenPressurePower/Min/Max.
namespace velvorin {

class IPenCalibration {
 public:
  virtual ~IPenCalibration() = default;
  // Reads the three preferences (percent) and applies them.
  virtual void Initialize() = 0;
  // Writes them back; runs after the preferences file was saved.
  virtual void Release() = 0;
};

}  // namespace velvorin
