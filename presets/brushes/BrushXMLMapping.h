#pragma once
// The names under which brush definition files store the paint engine's brush types,
// methods and the categories of each method (the written names of the engine's id
// tables). Unknown names and indexes are logged as errors under each mapping's own name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paintcore/BrushEnumerations.h"  // BrushTypeCount, BrushMethodCount

namespace velvorin {

class TBrushTypeXMLMapping {
 public:
  static int32_t BrushTypeFromName(std::string_view Name, int32_t Default);
  // Empty for an index without a type.
  static std::string BrushTypeToName(int32_t Index);
};

class TBrushMethodXMLMapping {
 public:
  static int32_t BrushMethodFromName(std::string_view Name, int32_t Default);
  static std::string BrushMethodToName(int32_t Index);
};

class TBrushCategoryXMLMapping {
 public:
  // The category names of a method, index 0 first; empty for an unknown method.
  static std::vector<std::string> BrushCategoryNames(int32_t Method);
  static int32_t BrushCategoryFromName(int32_t Method, std::string_view Name, int32_t Default);
  static std::string BrushCategoryToName(int32_t Method, int32_t Index);
};

}  // namespace velvorin
