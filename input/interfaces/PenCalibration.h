#pragma once
// The pen pressure curve, kept in the preferences PenPressurePower/Min/Max.
namespace velvorin {

class IPenCalibration {
 public:
  virtual ~IPenCalibration() = default;
  // Reads the three preferences (percent) and applies them.
  virtual void Initialize() = 0;
  // Writes them back into the preferences.
  virtual void Release() = 0;
  virtual void Reset() {}
  virtual void UpdatePressure(float /*Power*/, float /*MinValue*/, float /*MaxValue*/) {}
  // UpdatePressure, and the values written into the preferences at once (the
  // calibration window's OK), so they reach the file whenever it is written next.
  virtual void Apply(float Power, float MinValue, float MaxValue) { UpdatePressure(Power, MinValue, MaxValue); }
  virtual float GetPressurePower() { return 1.0f; }
  virtual float GetPressureMin() { return 0.0f; }
  virtual float GetPressureMax() { return 1.0f; }
  // The raw pressure through the curve.
  virtual float GetPressure(float Value) { return Value; }
};

}  // namespace velvorin
