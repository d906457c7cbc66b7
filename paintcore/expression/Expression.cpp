/*
 * Owns the engine's expression controllers, which are built once from a list of factories and then
 * driven point by point. Initialize must run first: Setup, Apply and Controllers each throw
 * EPaintCoreInvalidOperation before it, and a second Initialize throws too. Setup hands the paint
 * data, and Apply each point, to every controller in the order the factories were given.
 */
#include "paintcore/expression/Expression.h"

#include "paintcore/expression/Controllers.h"
#include "services/Log.h"

namespace velvorin {

TPaintCoreExpression::~TPaintCoreExpression() noexcept {
  // A noexcept destructor may not throw, so a never-initialised expression only logs a warning
  // before it is released.
  if (!FInitialized) TLog<TPaintCoreExpression>::Warning("Controllers not initialized");
  FControllers.clear();
  FInitialized = false;
}

void TPaintCoreExpression::Initialize(const std::vector<TPaintCoreExpressionControllerFactory>& AControllers) {
  if (FInitialized) throw EPaintCoreInvalidOperation("Controllers already initialized");
  // The guard sets FInitialized when the scope is left, even if a factory throws partway through
  // the loop; the expression then counts as initialised with the controllers made so far, and it
  // cannot be initialised again.
  struct TMark {
    bool& Flag;
    ~TMark() { Flag = true; }
  } mark{FInitialized};
  for (const auto make : AControllers) FControllers.push_back(make());
}

void TPaintCoreExpression::CheckInitialized() const {
  if (!FInitialized) throw EPaintCoreInvalidOperation("Controllers not initialized");
}

void TPaintCoreExpression::Setup(TPaintCorePaintData* PaintData) {
  CheckInitialized();
  for (const auto& c : FControllers) c->Setup(PaintData);
}

void TPaintCoreExpression::Apply(const TPaintCorePaintPoint& CurrentPoint) {
  CheckInitialized();
  for (const auto& c : FControllers) c->Apply(CurrentPoint);
}

// These pointers do not own their controllers and stay valid only while this expression holds
// them.
std::vector<TPaintCoreExpressionController*> TPaintCoreExpression::Controllers() const {
  CheckInitialized();
  std::vector<TPaintCoreExpressionController*> result;
  for (const auto& c : FControllers) result.push_back(c.get());
  return result;
}

// Angle comes third and Imagestamp ninth; this list order is the order Apply runs the controllers
// in.
std::vector<TPaintCoreExpressionControllerFactory> TPaintCoreExpression::StandardControllers() {
  return {&MakeExpressionController<TPaintCoreExpressionSize>,
          &MakeExpressionController<TPaintCoreExpressionOpacity>,
          &MakeExpressionController<TPaintCoreExpressionAngle>,
          &MakeExpressionController<TPaintCoreExpressionJitter>,
          &MakeExpressionController<TPaintCoreExpressionAirbrush>,
          &MakeExpressionController<TPaintCoreExpressionImpastoDepth>,
          &MakeExpressionController<TPaintCoreExpressionGrain>,
          &MakeExpressionController<TPaintCoreExpressionFeature>,
          &MakeExpressionController<TPaintCoreExpressionImagestamp>,
          &MakeExpressionController<TPaintCoreExpressionImpastoSmooth>,
          &MakeExpressionController<TPaintCoreExpressionStrokeOpacity>,
          &MakeExpressionController<TPaintCoreExpressionWaterFlow>,
          &MakeExpressionController<TPaintCoreExpressionWaterRate>,
          &MakeExpressionController<TPaintCoreExpressionBleed>,
          &MakeExpressionController<TPaintCoreExpressionResaturation>};
}

}  // namespace velvorin
