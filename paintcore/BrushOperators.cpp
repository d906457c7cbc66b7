/*
 * Owns one instance of each brush type and method made by the factories given to Initialize, and
 * hands out non-owning pointers found by linear search on ID. Lookups of types and methods throw
 * until Initialize has run, and a second Initialize throws.
 */
#include "paintcore/BrushOperators.h"

namespace velvorin {

// These pointers stay valid as long as the method object owns its categories.
std::vector<const TPaintCoreBrushCategory*> TPaintCoreBrushMethod::Categories() const {
  std::vector<const TPaintCoreBrushCategory*> result;
  for (const auto& c : FCategories) result.push_back(c.get());
  return result;
}

// Clearing explicitly destroys every method before any type.
TPaintCoreBrushOperators::~TPaintCoreBrushOperators() {
  FMethods.clear();
  FTypes.clear();
}

void TPaintCoreBrushOperators::Initialize(const std::vector<TPaintCoreBrushTypeFactory>& ATypes,
                                          const std::vector<TPaintCoreBrushMethodFactory>& AMethods) {
  // A second call throws even after a failed first one, so the lists are never filled twice.
  if (FInitialized) throw EPaintCoreInvalidOperation("Brush operators already initialized");
  FInitialized = true;  // also when a constructor below raises
  for (const auto make : ATypes) FTypes.push_back(make(FRegistry));
  for (const auto make : AMethods) {
    FMethods.push_back(make(FRegistry));
    // Each method's categories are registered right after it is built, before the next factory
    // runs.
    FMethods.back()->Create();
  }
}

void TPaintCoreBrushOperators::CheckInitialized() const {
  if (!FInitialized) throw EPaintCoreInvalidOperation("Brush operators not initialized");
}

TPaintCoreBrushType* TPaintCoreBrushOperators::GetType(TPaintCoreType ID) const {
  CheckInitialized();
  for (const auto& t : FTypes)
    if (t->GetID() == ID) return t.get();
  return nullptr;
}

TPaintCoreFeatures TPaintCoreBrushOperators::Features(TPaintCoreType TypeID, int32_t MethodID,
                                                      TPaintCoreCategory CategoryID) const {
  TPaintCoreBrushType* type = GetType(TypeID);
  if (!type) return {};
  const TPaintCoreFeatures features = type->GetFeatures();
  // Without the Method feature, or with no method chosen (-1), the type's features stand; an
  // unknown method leaves them as they are too.
  if (!features.Contains(TPaintCoreFeature::Method) || MethodID == -1) return features;
  TPaintCoreBrushMethod* method = GetMethod(MethodID);
  return method ? method->GetFeatures(features, CategoryID) : features;
}

TPaintCoreBrushMethod* TPaintCoreBrushOperators::GetMethod(TPaintCoreMethod ID) const {
  CheckInitialized();
  for (const auto& m : FMethods)
    if (m->GetID() == ID) return m.get();
  return nullptr;
}

std::vector<TPaintCoreBrushType*> TPaintCoreBrushOperators::Types() const {
  CheckInitialized();
  std::vector<TPaintCoreBrushType*> result;
  for (const auto& t : FTypes) result.push_back(t.get());
  return result;
}

std::vector<TPaintCoreBrushMethod*> TPaintCoreBrushOperators::Methods() const {
  CheckInitialized();
  std::vector<TPaintCoreBrushMethod*> result;
  for (const auto& m : FMethods) result.push_back(m.get());
  return result;
}

}  // namespace velvorin
