#pragma once
// One instance of every registered brush type and method, found by ID for each stroke.
#include <memory>
#include <vector>

#include "paintcore/BrushMethod.h"
#include "paintcore/BrushType.h"

namespace velvorin {

class TPaintCoreBrushOperators {
 public:
  explicit TPaintCoreBrushOperators(TPaintCoreRegistry* Registry) : FRegistry(Registry) {}
  // Methods go first, then types.
  ~TPaintCoreBrushOperators();

  void Initialize(const std::vector<TPaintCoreBrushTypeFactory>& ATypes,
                  const std::vector<TPaintCoreBrushMethodFactory>& AMethods);
  bool Initialized() const { return FInitialized; }
  TPaintCoreBrushType* GetType(TPaintCoreType ID) const;
  TPaintCoreBrushMethod* GetMethod(TPaintCoreMethod ID) const;
  // What a brush of that type offers as its method (-1: none chosen) and category
  // leave it; empty for an unknown type.
  TPaintCoreFeatures Features(TPaintCoreType TypeID, int32_t MethodID, TPaintCoreCategory CategoryID) const;
  bool HasType(TPaintCoreType ID) const { return GetType(ID) != nullptr; }
  bool HasMethod(TPaintCoreMethod ID) const { return GetMethod(ID) != nullptr; }
  std::vector<TPaintCoreBrushType*> Types() const;
  std::vector<TPaintCoreBrushMethod*> Methods() const;
  int TypeCount() const { return FInitialized ? static_cast<int>(FTypes.size()) : 0; }
  int MethodCount() const { return FInitialized ? static_cast<int>(FMethods.size()) : 0; }

 private:
  void CheckInitialized() const;

  TPaintCoreRegistry* FRegistry;
  bool FInitialized = false;
  std::vector<std::unique_ptr<TPaintCoreBrushType>> FTypes;
  std::vector<std::unique_ptr<TPaintCoreBrushMethod>> FMethods;
};

}  // namespace velvorin
