#pragma once
// The expression controllers of the engine, applied to every paint point in order.
#include <memory>
#include <vector>

#include "paintcore/expression/Controller.h"

namespace velvorin {

class TPaintCoreExpression {
 public:
  TPaintCoreExpression() = default;
  // Never throws: a never-initialised expression is simply released.
  ~TPaintCoreExpression() noexcept;

  void Initialize(const std::vector<TPaintCoreExpressionControllerFactory>& AControllers);
  void Setup(TPaintCorePaintData* PaintData);
  void Apply(const TPaintCorePaintPoint& CurrentPoint);
  bool Initialized() const { return FInitialized; }
  std::vector<TPaintCoreExpressionController*> Controllers() const;
  int ControllersCount() const { return FInitialized ? static_cast<int>(FControllers.size()) : 0; }

  // The fifteen controllers of the engine in their order.
  static std::vector<TPaintCoreExpressionControllerFactory> StandardControllers();

 private:
  void CheckInitialized() const;
  bool FInitialized = false;
  std::vector<std::unique_ptr<TPaintCoreExpressionController>> FControllers;
};

}  // namespace velvorin
