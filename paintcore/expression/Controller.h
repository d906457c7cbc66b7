#pragma once
// One expression controller: turns one pen input of each paint point into the value of
// one brush parameter and writes it into the stroke's paint data.
#include <cstdint>
#include <memory>

#include "paintcore/PaintPoint.h"
#include "paintcore/Types.h"

namespace velvorin {

class TPaintCorePaintData;
struct TPaintCoreBrushSettings;

class TPaintCoreExpressionController {
 public:
  TPaintCoreExpressionController() = default;
  virtual ~TPaintCoreExpressionController() = default;

  void Setup(TPaintCorePaintData* PaintData);
  void Apply(const TPaintCorePaintPoint& CurrentPoint);

  bool Invert() const { return FInvert; }
  void SetInvert(bool Value) { FInvert = Value; }
  TPaintCoreInputController Selected() const { return FSelected; }
  // Raises for a value above 7; the previous source stays bound.
  void SetSelected(TPaintCoreInputController Value);

 protected:
  // The base value B from the stroke's own settings.
  virtual int32_t Base() const = 0;
  // Stores one result into the output field (limited by the controller's minimum).
  virtual void Write(int32_t Value) = 0;
  // The expression feature and the controller settings of the brush.
  virtual TPaintCoreFeature ExpressionFeature() const = 0;
  virtual TPaintCoreInputController Controller(const TPaintCoreBrushSettings& S) const = 0;
  virtual bool ControllerInvert(const TPaintCoreBrushSettings& S) const = 0;
  virtual void SetupOwn() {}

  virtual void ApplyNone(const TPaintCorePaintPoint&);
  virtual void ApplyPressure(const TPaintCorePaintPoint& P);
  virtual void ApplyRandom(const TPaintCorePaintPoint&);
  virtual void ApplyDirection(const TPaintCorePaintPoint& P);
  virtual void ApplySequential(const TPaintCorePaintPoint&);
  virtual void ApplySpeed(const TPaintCorePaintPoint& P);
  virtual void ApplyGrow(const TPaintCorePaintPoint&);
  virtual void ApplyShrink(const TPaintCorePaintPoint&);

  // Floor(B x f), the product rounded to a 32-bit float first.
  static int32_t Scaled(int32_t B, double F);
  const TPaintCoreBrushSettings& Stroke() const;
  TPaintCoreBrushSettings& Working() const;

  bool FInvert = false;
  TPaintCoreInputController FSelected = TPaintCoreInputController::None;
  TPaintCorePaintData* FPaintData = nullptr;
  float FSequentialCounter = 0;
  float FGrowCounter = 0;
  float FShrinkCounter = 1.0f;
  int32_t FBase = 0;  // Base() at Setup
};

using TPaintCoreExpressionControllerFactory = std::unique_ptr<TPaintCoreExpressionController> (*)();

template <class T>
std::unique_ptr<TPaintCoreExpressionController> MakeExpressionController() {
  return std::make_unique<T>();
}

}  // namespace velvorin
