/*
 * Declares the fifteen brush-parameter controllers. Each one is a TPaintCoreExpressionController
 * that overrides the same six hooks: Base, Write, ExpressionFeature, Controller, ControllerInvert
 * and SetupOwn. Thirteen of them come from one macro and differ only in name, and each of those
 * has its own FMinimum starting at 0. The angle and image-stamp controllers are written out by
 * hand because they also override ApplyNone and one mode-specific hook, and their Base returns a
 * range field of their own. A 101-entry lookup table, indexed by percentages 0 to 100, maps
 * percentages to the 16-bit scale.
 */
#pragma once
// The fifteen expression controllers, one per driven brush parameter.
#include <array>
#include <cstdint>

#include "paintcore/expression/Controller.h"

namespace velvorin {

// A controller whose output is one field of the working settings.
#define VELVORIN_EXPRESSION_CONTROLLER(Name)                                                 \
  class Name : public TPaintCoreExpressionController {                                       \
   protected:                                                                                \
    int32_t Base() const override;                                                           \
    void Write(int32_t Value) override;                                                      \
    TPaintCoreFeature ExpressionFeature() const override;                                   \
    TPaintCoreInputController Controller(const TPaintCoreBrushSettings& S) const override;  \
    bool ControllerInvert(const TPaintCoreBrushSettings& S) const override;                  \
    void SetupOwn() override;                                                                \
                                                                                             \
   private:                                                                                  \
    int32_t FMinimum = 0;                                                                    \
  };

// Each line expands to a complete class; the macro is undefined right after the last one, so
// nothing below this point can stamp out further controllers with it.
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionSize)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionOpacity)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionJitter)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionAirbrush)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionImpastoDepth)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionGrain)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionFeature)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionImpastoSmooth)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionStrokeOpacity)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionWaterFlow)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionWaterRate)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionBleed)
VELVORIN_EXPRESSION_CONTROLLER(TPaintCoreExpressionResaturation)
#undef VELVORIN_EXPRESSION_CONTROLLER

// The angle: None writes 0; Direction takes the raw direction up to the range.
class TPaintCoreExpressionAngle : public TPaintCoreExpressionController {
 protected:
  // Base is simply the current FMaxAngle, which is 360 unless it has been changed.
  int32_t Base() const override { return FMaxAngle; }
  void Write(int32_t Value) override;
  TPaintCoreFeature ExpressionFeature() const override { return TPaintCoreFeature::AngleExpression; }
  TPaintCoreInputController Controller(const TPaintCoreBrushSettings& S) const override;
  bool ControllerInvert(const TPaintCoreBrushSettings& S) const override;
  void SetupOwn() override;
  // The point is not read: under None the written angle is 0 whatever the input.
  void ApplyNone(const TPaintCorePaintPoint&) override { Write(0); }
  void ApplyDirection(const TPaintCorePaintPoint& P) override;

 private:
  // Starts at 360, the value Base reports until the field is changed.
  int32_t FMaxAngle = 360;
};

// The image-stamp segment: None writes 0; Sequential steps through the segments.
class TPaintCoreExpressionImagestamp : public TPaintCoreExpressionController {
 protected:
  // Base is the current FMaxStampIndex, which starts at 0, so a controller whose field was never
  // set reports a base of 0.
  int32_t Base() const override { return FMaxStampIndex; }
  void Write(int32_t Value) override;
  TPaintCoreFeature ExpressionFeature() const override { return TPaintCoreFeature::ImagestampExpression; }
  TPaintCoreInputController Controller(const TPaintCoreBrushSettings& S) const override;
  bool ControllerInvert(const TPaintCoreBrushSettings& S) const override;
  void SetupOwn() override;
  // As with the angle, the point is ignored and segment 0 is written.
  void ApplyNone(const TPaintCorePaintPoint&) override { Write(0); }
  void ApplySequential(const TPaintCorePaintPoint& P) override;

 private:
  int32_t FMaxStampIndex = 0;
};

// Percent to the 16-bit scale: entry i = Round(i x 327.68).
const std::array<uint16_t, 101>& ExpressionLookupTable();

}  // namespace velvorin
