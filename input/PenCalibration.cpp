/*
 * Computes calibrated pen pressure and keeps the three curve values in the preferences. They are
 * stored as whole percents and read back divided by 100.
 */
#include "input/PenCalibration.h"

#include <cmath>

#include "services/Preferences.h"

namespace velvorin {

float TPenCalibrationTable::GetValue(float Index) const {
  // Index ^ Power is computed as exp(Power * log(Index)); a zero or negative input gives 0 without
  // taking a logarithm. Example: Index 0.25 with Power 0.5 gives 0.5, which is then clamped to
  // [MinValue, MaxValue].
  const float v = Index > 0 ? static_cast<float>(std::exp(double(FPower) * std::log(double(Index)))) : 0.0f;
  if (FMinValue <= v && v <= FMaxValue) return v;
  return v > FMaxValue ? FMaxValue : FMinValue;
}

void TPenCalibration::Initialize() {
  using E = TPreferencesEntry;
  const auto percent = [this](E Entry, int32_t Def) {
    return TValueHelper::AsIntegerDef(FPreferences->GetValue(Entry), Def) / 100.0f;
  };
  UpdatePressure(percent(E::PenPressurePower, 100), percent(E::PenPressureMin, 0), percent(E::PenPressureMax, 100));
}

void TPenCalibration::Store() {
  using E = TPreferencesEntry;
  // Rounds to the nearest percent, so a Power of 1.234 is stored as 123 and reads back as 1.23.
  const auto percent = [](float V) { return TValue(static_cast<int32_t>(std::nearbyint(V * 100.0))); };
  FPreferences->SetValue(E::PenPressurePower, percent(FPressureTable.Power()));
  FPreferences->SetValue(E::PenPressureMin, percent(FPressureTable.MinValue()));
  FPreferences->SetValue(E::PenPressureMax, percent(FPressureTable.MaxValue()));
}

void TPenCalibration::Apply(float Power, float MinValue, float MaxValue) {
  UpdatePressure(Power, MinValue, MaxValue);
  Store();
}

}  // namespace velvorin
