/*
 * Turns the paint engine's brush type and method ids into list captions and item indexes, and
 * reads and writes the per-method category history. The type and method helpers cache the engine's
 * order in FMapping during UpdateNames, so IDToIndex and IndexToID answer only for the list last
 * built; call UpdateNames before either. Categories, controllers and captions come from static
 * tables, with no engine needed.
 */
#include "ui/tooloptions/brush/BrushNames.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <stdexcept>

#include "paintcore/BrushEnumerations.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/PaintCore.h"
#include "platform/Format.h"
#include "tools/painting/brush/BrushSettingsHelper.h"

namespace velvorin {

namespace {

// The caption of an id's row; Kind names the table in the error for an id without one.
std::string CaptionOf(std::span<const TBrushIdName> Rows, int32_t ID, const char* Kind) {
  const TBrushIdName* row = FindBrushId(Rows, ID);
  // An id with no row in its table is a programming error, not bad input, so this throws rather
  // than returning an empty caption.
  if (!row) throw std::logic_error(Format("Unknown brush %s name %d", Kind, ID));
  return std::string(row->Caption);
}

TPaintCore* EngineOf(const std::shared_ptr<IPaintCore>& PaintCore) { return InitializedPaintCore(PaintCore.get()); }

// The whole text must parse: "12" gives 12, while "12x", "" or a value beyond int32_t give
// Fallback.
int32_t ToInt(const std::string& Text, int32_t Fallback) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  return error == std::errc() && end == Text.data() + Text.size() ? value : Fallback;
}

// Empty pieces are kept: "a;;b" gives "a", "", "b", and "" gives one empty piece. Running i up to
// Text.size() closes the last piece.
std::vector<std::string> Split(const std::string& Text, char Separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= Text.size(); ++i)
    if (i == Text.size() || Text[i] == Separator) {
      parts.push_back(Text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

}  // namespace

TBrushTypeHelper::TBrushTypeHelper(std::shared_ptr<IPaintCore> PaintCore) : FPaintCore(std::move(PaintCore)) {}

TPaintCore* TBrushTypeHelper::Engine() const { return EngineOf(FPaintCore); }

std::vector<std::string> TBrushTypeHelper::UpdateNames() {
  // Cleared first so the indexes match the new list; without an engine both the names and the
  // mapping stay empty.
  FMapping.clear();
  std::vector<std::string> names;
  if (TPaintCore* engine = Engine())
    for (TPaintCoreBrushType* type : engine->BrushOperators().Types()) {
      FMapping.push_back(type->GetID());
      names.push_back(GetName(type->GetID()));
    }
  return names;
}

std::string TBrushTypeHelper::GetName(TPaintCoreType ID) { return CaptionOf(BrushTypeNames, ID, "type"); }

// Linear search returning the first match; -1 for an id not in the last list built.
int TBrushTypeHelper::IDToIndex(TPaintCoreType ID) const {
  const auto it = std::find(FMapping.begin(), FMapping.end(), ID);
  return it == FMapping.end() ? -1 : static_cast<int>(it - FMapping.begin());
}

// A negative Index wraps to a huge size_t, so at() throws std::out_of_range for it as well.
TPaintCoreType TBrushTypeHelper::IndexToID(int Index) const { return FMapping.at(size_t(Index)); }

TPaintCoreFeatures TBrushTypeHelper::GetFeatures(const TPaintCoreBrushSettings& Settings) const {
  return GetFeatures(Settings.General_BrushType, Settings.General_BrushMethod, Settings.General_BrushCategory);
}

TPaintCoreFeatures TBrushTypeHelper::GetFeatures(TPaintCoreType TypeID, int32_t MethodID,
                                                 TPaintCoreCategory CategoryID) const {
  TPaintCore* engine = Engine();
  // Without an engine every feature is left at its default.
  return engine ? engine->BrushOperators().Features(TypeID, MethodID, CategoryID) : TPaintCoreFeatures{};
}

// The brush tool decides the same for its strokes; one list serves both.
bool TBrushTypeHelper::SupportsContinousInput(TPaintCoreType TypeID) { return SupportsContinousInputBrushType(TypeID); }
bool TBrushTypeHelper::SupportsSmoothingInput(TPaintCoreType TypeID) { return SupportsSmoothingInputBrushType(TypeID); }

TBrushMethodHelper::TBrushMethodHelper(std::shared_ptr<IPaintCore> PaintCore) : FPaintCore(std::move(PaintCore)) {}

std::vector<std::string> TBrushMethodHelper::UpdateNames() {
  FMapping.clear();
  std::vector<std::string> names;
  if (TPaintCore* engine = EngineOf(FPaintCore))
    for (TPaintCoreBrushMethod* method : engine->BrushOperators().Methods()) {
      FMapping.push_back(method->GetID());
      names.push_back(GetName(method->GetID()));
    }
  return names;
}

std::string TBrushMethodHelper::GetName(TPaintCoreMethod ID) { return CaptionOf(BrushMethodNames, ID, "method"); }

int TBrushMethodHelper::IDToIndex(TPaintCoreMethod ID) const {
  const auto it = std::find(FMapping.begin(), FMapping.end(), ID);
  return it == FMapping.end() ? -1 : static_cast<int>(it - FMapping.begin());
}

TPaintCoreMethod TBrushMethodHelper::IndexToID(int Index) const { return FMapping.at(size_t(Index)); }

std::vector<std::string> TBrushCategoryHelper::Names(TPaintCoreMethod Method) {
  std::vector<std::string> names;
  for (const TBrushIdName& category : BrushCategoryNames(Method)) names.emplace_back(category.Caption);
  return names;
}

std::string TBrushCategoryHelper::GetName(TPaintCoreMethod Method, TPaintCoreCategory ID) {
  const TBrushIdName* category = FindBrushId(BrushCategoryNames(Method), ID);
  if (!category) throw std::out_of_range(Format("No brush category %d of method %d", ID, Method));
  return std::string(category->Caption);
}

TPaintCoreInputController TBrushExpressionHelper::IndexToInput(int Index) {
  // Only values below the Controller enum's count are valid: with a count of 5, indexes 0 to 4 map
  // and 5 gives None.
  if (Index < 0 || Index >= BrushEnumValueCount(TBrushEnumKind::Controller)) return TPaintCoreInputController::None;
  return static_cast<TPaintCoreInputController>(Index);
}

int32_t TBrushCategoryHistory::GetActive(int32_t Method) const {
  const auto it = FHistory.find(Method);
  // A method never chosen reads as category 0.
  return it == FHistory.end() ? 0 : it->second;
}

bool TBrushCategoryHistory::LoadFromString(const std::string& Value) {
  // An empty text leaves the history as it is; any other text clears it first, even if no piece
  // parses.
  if (Value.empty()) return false;
  FHistory.clear();
  for (const std::string& piece : Split(Value, ';')) {
    const std::vector<std::string> pair = Split(piece, ':');
    // Pieces such as "3", "3:4:5" or the empty piece of "a;;b" are skipped.
    if (pair.size() != 2) continue;
    // Bad numbers become method -1 or category 0, which SaveToString drops: "2:7;x:3" stores {2:7,
    // -1:3} and saves back as "2:7".
    SetActive(ToInt(pair[0], -1), ToInt(pair[1], 0));
  }
  return true;
}

std::string TBrushCategoryHistory::SaveToString() const {
  std::string text;
  // std::map iterates in ascending method order, so the saved text is sorted by method.
  for (const auto& [method, category] : FHistory) {
    if (method == -1 || category == 0) continue;
    if (!text.empty()) text += ';';
    text += std::to_string(method) + ":" + std::to_string(category);
  }
  return text;
}

}  // namespace velvorin
