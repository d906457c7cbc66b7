/*
 * Fills the library from one brushes folder. LoadCategory finds or appends the category whose id
 * comes from the folder's base name and has it load its variants, passing itself along. GetVariant
 * answers each definition file from the brush cache or by reading the file.
 */
#include "presets/brushes/BrushLibraryFactory.h"

#include "presets/brushes/BrushCategory.h"
#include "presets/brushes/BrushFiles.h"
#include "presets/brushes/BrushId.h"
#include "presets/brushes/BrushLibrary.h"
#include "presets/brushes/BrushVariant.h"

namespace velvorin {

std::vector<std::string> TBrushLibraryFactory::GetVariantFiles(const std::string& Folder) {
  return FBrushLibrary.FResources->GetFiles(Folder, "*.xml");
}

void TBrushLibraryFactory::LoadCategory(const std::string& Folder) {
  const TGUID id = BrushIDFromName(BaseNameOf(Folder));
  if (FBrushLibrary.IndexOfCategory(id) < 0)
    FBrushLibrary.AddCategory(
        std::make_shared<TBrushCategory>(Folder, FBrushLibrary.FMessenger, FBrushLibrary.FResources));
  const auto category = FBrushLibrary.FCategories[static_cast<size_t>(FBrushLibrary.IndexOfCategory(id))];
  std::dynamic_pointer_cast<IBrushCategoryAccess>(category)->LoadVariants(Folder, *this);
}

std::shared_ptr<IBrushVariant> TBrushLibraryFactory::GetVariant(const std::string& FileName) {
  if (auto cached = FBrushLibrary.FCache.GetVariant(FileName)) return cached;
  auto variant = TBrushVariant::CreateFromResource(FileName, FBrushLibrary.FResources, FBrushLibrary.FMessenger);
  // A variant read from its definition is offered to the cache. The cache keeps it unless another
  // name holds its hash or the hash already has an item.
  FBrushLibrary.FCache.AddVariant(FileName, variant);
  return variant;
}

}  // namespace velvorin
