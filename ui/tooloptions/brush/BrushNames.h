#pragma once
// The brush panels' names for the engine's numbers: brush types, methods, categories
// and pen-input controllers as the texts and item indexes of their lists, which
// settings a brush type offers, and the last category chosen per method.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "paintcore/BrushSettings.h"
#include "paintcore/Types.h"
#include "paintcore/interfaces/PaintCore.h"
#include "platform/Container.h"

namespace velvorin {

class TPaintCore;


class TBrushTypeHelper {
 public:
  using TInject = velvorin::TInject<IPaintCore>;
  explicit TBrushTypeHelper(std::shared_ptr<IPaintCore> PaintCore);
  // The names of the engine's brush types in its order (untranslated); the item index
  // of each is its place here.
  std::vector<std::string> UpdateNames();
  // Throws std::logic_error "Unknown brush type name %d" for an id outside the table.
  static std::string GetName(TPaintCoreType ID);
  int IDToIndex(TPaintCoreType ID) const;
  TPaintCoreType IndexToID(int Index) const;  // std::out_of_range outside the list
  TPaintCoreFeatures GetFeatures(const TPaintCoreBrushSettings& Settings) const;
  TPaintCoreFeatures GetFeatures(TPaintCoreType TypeID, int32_t MethodID, TPaintCoreCategory CategoryID) const;
  static bool SupportsContinousInput(TPaintCoreType TypeID);
  static bool SupportsSmoothingInput(TPaintCoreType TypeID);

 private:
  TPaintCore* Engine() const;
  std::shared_ptr<IPaintCore> FPaintCore;
  std::vector<TPaintCoreType> FMapping;
};

class TBrushMethodHelper {
 public:
  using TInject = velvorin::TInject<IPaintCore>;
  explicit TBrushMethodHelper(std::shared_ptr<IPaintCore> PaintCore);
  std::vector<std::string> UpdateNames();
  // Throws std::logic_error "Unknown brush method name %d" outside the table.
  static std::string GetName(TPaintCoreMethod ID);
  int IDToIndex(TPaintCoreMethod ID) const;
  TPaintCoreMethod IndexToID(int Index) const;

 private:
  std::shared_ptr<IPaintCore> FPaintCore;
  std::vector<TPaintCoreMethod> FMapping;
};

class TBrushCategoryHelper {
 public:
  // The category names of a method (untranslated); empty for an unknown method. A
  // category's item index is its id.
  static std::vector<std::string> Names(TPaintCoreMethod Method);
  // Throws std::out_of_range for a method or category the tables lack.
  static std::string GetName(TPaintCoreMethod Method, TPaintCoreCategory ID);
};

// The pen-input controller lists: item index = controller value.
class TBrushExpressionHelper {
 public:
  static int InputToIndex(TPaintCoreInputController Input) { return static_cast<int>(Input); }
  // None for an index that names no controller.
  static TPaintCoreInputController IndexToInput(int Index);
};

// The last category chosen for each method, kept in the palettes' session as
// "method:category" pairs joined by ";".
class TBrushCategoryHistory {
 public:
  void SetActive(int32_t Method, int32_t Category) { FHistory[Method] = Category; }
  int32_t GetActive(int32_t Method) const;
  // False for an empty text (the history is kept); malformed pieces are skipped.
  bool LoadFromString(const std::string& Value);
  std::string SaveToString() const;

 private:
  std::map<int32_t, int32_t> FHistory;
};

}  // namespace velvorin
