/*
 * Declares the pressure curve and the calibration service around it. TPenCalibrationTable only
 * holds Power, MinValue and MaxValue and evaluates the curve. TPenCalibration owns one table and
 * fills it from the preferences in Initialize. UpdatePressure and Reset change only the table,
 * while Apply and Release also write it back through Store.
 */
#pragma once
// Pen calibration: the raw pressure through one curve, Index ^ Power bounded to
// [MinValue, MaxValue], whose three values live in the preferences in percent.
#include <memory>

#include "input/interfaces/PenCalibration.h"
#include "platform/Container.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

class TPenCalibrationTable {
 public:
  void Build(float Power, float MinValue, float MaxValue) {
    FPower = Power;
    FMinValue = MinValue;
    FMaxValue = MaxValue;
  }
  float GetValue(float Index) const;
  float Power() const { return FPower; }
  float MinValue() const { return FMinValue; }
  float MaxValue() const { return FMaxValue; }

 private:
  // With these defaults GetValue returns its input clamped to [0, 1]; Reset sets the same three
  // values.
  float FPower = 1, FMinValue = 0, FMaxValue = 1;
};

class TPenCalibration : public IPenCalibration {
 public:
  using TInject = velvorin::TInject<IPreferences>;
  explicit TPenCalibration(std::shared_ptr<IPreferences> Preferences) : FPreferences(std::move(Preferences)) {}

  void Initialize() override;
  // Saving on release keeps changes made through UpdatePressure or Reset that Apply never stored.
  void Release() override { Store(); }
  void Reset() override { UpdatePressure(1, 0, 1); }
  void UpdatePressure(float Power, float MinValue, float MaxValue) override {
    FPressureTable.Build(Power, MinValue, MaxValue);
  }
  void Apply(float Power, float MinValue, float MaxValue) override;
  float GetPressurePower() override { return FPressureTable.Power(); }
  float GetPressureMin() override { return FPressureTable.MinValue(); }
  float GetPressureMax() override { return FPressureTable.MaxValue(); }
  float GetPressure(float Value) override { return FPressureTable.GetValue(Value); }

 private:
  void Store();

  TPenCalibrationTable FPressureTable;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
