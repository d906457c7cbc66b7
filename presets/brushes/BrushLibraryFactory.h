#pragma once
// Builds the categories of one brushes folder into the library, taking each variant
// from the brush cache when it holds it and from its definition file otherwise.
#include <memory>
#include <string>
#include <vector>

#include "presets/interfaces/BrushLibrary.h"

namespace velvorin {

class TBrushLibrary;

class TBrushLibraryFactory {
 public:
  explicit TBrushLibraryFactory(TBrushLibrary& BrushLibrary) : FBrushLibrary(BrushLibrary) {}

  // The definition files directly in Folder, as the standard resources list them.
  std::vector<std::string> GetVariantFiles(const std::string& Folder);
  // Appends a category for Folder unless one of its id exists, then loads its variants.
  void LoadCategory(const std::string& Folder);
  std::shared_ptr<IBrushVariant> GetVariant(const std::string& FileName);

 private:
  TBrushLibrary& FBrushLibrary;
};

}  // namespace velvorin
