#pragma once
// The contract of every brush method (how a dab's colour is merged into the layer) and
// the categories through which a method offers variants of its merge.
#include <memory>
#include <string>
#include <vector>

#include "paintcore/BrushEnumerations.h"
#include "paintcore/ImpastoMaskSetup.h"
#include "paintcore/PaintInput.h"
#include "paintcore/Types.h"

namespace velvorin {

class TPaintCoreRegistry;
class TPaintCorePaintData;

// What a paint procedure needs of the dab. Pixel: it changes every pixel from that pixel,
// its mask and selection values, its place and the dab's constants alone, so the
// renderer may run it piece by piece on the layer's tiles in place. Dab: it needs the
// dab's whole rectangle at once (neighbours, the area's colours), a copy of it.
enum class TPaintCorePaintReach : uint8_t { Dab, Pixel };

class TPaintCoreBrushCategory {
 public:
  TPaintCoreBrushCategory(TPaintCoreCategory AID, std::string AName, TPaintCoreRendererPaintProc AProc,
                          TPaintCorePaintReach AReach = TPaintCorePaintReach::Dab)
      : FID(AID), FName(std::move(AName)), FPaintProc(std::move(AProc)), FReach(AReach) {}
  TPaintCoreCategory ID() const { return FID; }
  // The category's name in brush files.
  const std::string& Name() const { return FName; }
  const TPaintCoreRendererPaintProc& Paint() const { return FPaintProc; }
  TPaintCorePaintReach Reach() const { return FReach; }

 private:
  TPaintCoreCategory FID;
  std::string FName;
  TPaintCoreRendererPaintProc FPaintProc;
  TPaintCorePaintReach FReach;
};

class TPaintCoreBrushMethod {
 public:
  explicit TPaintCoreBrushMethod(TPaintCoreRegistry* Registry) : FRegistry(Registry) {}
  virtual ~TPaintCoreBrushMethod() = default;
  TPaintCoreBrushMethod(const TPaintCoreBrushMethod&) = delete;
  TPaintCoreBrushMethod& operator=(const TPaintCoreBrushMethod&) = delete;

  // Two-step construction: categories bind to this object's procedures, so they are
  // registered after the object exists (the operators call it).
  void Create() { RegisterCategories(); }

  virtual TPaintCoreMethod GetID() const = 0;
  virtual TPaintcoreImpastoMaskSetup GetImpastoMaskSetup() { return {}; }
  virtual TPaintCoreFeatures GetFeatures(TPaintCoreFeatures Default, TPaintCoreCategory Category) const {
    return Default;
  }
  virtual void PaintStart(TPaintCorePaintData* PaintData) {
    FPaintData = PaintData;
    FPaintProc = nullptr;
    FPaintReach = TPaintCorePaintReach::Dab;
  }
  virtual void PaintReady() {}
  virtual void PaintTo(const TPaintCorePaintInput&) {}
  virtual void PaintStop() {
    FPaintData = nullptr;
    FPaintProc = nullptr;
  }
  TPaintCoreQuality GetQuality(TPaintCoreQuality Default, TPaintCoreCategory) const { return Default; }

  const TPaintCoreRendererPaintProc& Paint() const { return FPaintProc; }
  // What the stroke's paint procedure needs of a dab.
  TPaintCorePaintReach PaintReach() const { return FPaintReach; }
  TPaintCoreMethod ID() const { return GetID(); }
  std::vector<const TPaintCoreBrushCategory*> Categories() const;

 protected:
  virtual void RegisterCategories() {}
  // The category takes its name from the method's category table.
  void AddCategory(TPaintCoreCategory ID, TPaintCoreRendererPaintProc Proc,
                   TPaintCorePaintReach Reach = TPaintCorePaintReach::Dab) {
    const TBrushIdName* row = FindBrushId(BrushCategoryNames(GetID()), ID);
    FCategories.push_back(std::make_unique<TPaintCoreBrushCategory>(ID, row ? std::string(row->Written) : std::string(),
                                                                    std::move(Proc), Reach));
  }

  std::vector<std::unique_ptr<TPaintCoreBrushCategory>> FCategories;
  TPaintCoreRegistry* FRegistry;
  TPaintCoreRendererPaintProc FPaintProc;
  TPaintCorePaintReach FPaintReach = TPaintCorePaintReach::Dab;
  TPaintCorePaintData* FPaintData = nullptr;
};

using TPaintCoreBrushMethodFactory = std::unique_ptr<TPaintCoreBrushMethod> (*)(TPaintCoreRegistry* Registry);

template <class T>
std::unique_ptr<TPaintCoreBrushMethod> MakeBrushMethod(TPaintCoreRegistry* Registry) {
  return std::make_unique<T>(Registry);
}

}  // namespace velvorin
