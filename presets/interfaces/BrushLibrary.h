#pragma once
// The brush library: brush variants grouped into categories, one active variant per
// category and one active category, and the messages that announce their changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "paintcore/BrushSettings.h"
#include "platform/GUID.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

// The brush tool's input settings of one variant: stored byte for byte in the brush
// cache, so the layout is fixed.
#pragma pack(push, 1)
struct TBrushVariantInput {
  uint8_t Continous;      // continuous drawing on (1) or off (0)
  uint8_t ContinousRate;  // 20..180 in definition files
  uint8_t ContinousDrift;
  uint8_t Smoothing;  // 0..100
};
#pragma pack(pop)
static_assert(sizeof(TBrushVariantInput) == 4);

inline constexpr TBrushVariantInput DefaultBrushVariantInput() { return {0, 100, 0, 50}; }

// The shipped captured brush a variant paints with unless its definition names another.
inline constexpr TGUID DefaultCapturedBrushId{
    0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x7B, 0x83, 0x7B, 0x0C}};
// The shipped variant that is active when the session names none.
inline constexpr TGUID DefaultBrushVariantId{
    0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x81, 0xE2, 0xA8, 0xE5}};
// The shipped plain eraser: the stylus's eraser end paints with it until the user
// chooses another.
inline constexpr TGUID DefaultEraserBrushVariantId{
    0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x16, 0xFF, 0xD5, 0x24}};

// The captured brush a variant uses: by id, with its name as a second hint.
struct TBrushVariantPresets {
  TGUID CapturedId;
  std::string CapturedName;
  friend bool operator==(const TBrushVariantPresets&, const TBrushVariantPresets&) = default;
};

inline TBrushVariantPresets DefaultBrushVariantPresets() { return {DefaultCapturedBrushId, {}}; }

enum class TBrushVariantChangedContent : uint8_t { Name, Input, Presets, Settings, Delete, Move, Arrange };
enum class TBrushCategoryChangedContent : uint8_t { Name, Delete, Add, Remove, New, Arrange };
enum class TBrushLibraryArrangePosition : uint8_t { OneUp, OneDown };

// Variant id and what changed.
class TBrushVariantChangedMessage : public TPairMessage<TGUID, TBrushVariantChangedContent> {
  using TPairMessage::TPairMessage;
};
// Category id and what changed.
class TBrushCategoryChangedMessage : public TPairMessage<TGUID, TBrushCategoryChangedContent> {
  using TPairMessage::TPairMessage;
};
// The active category and its active variant.
class TBrushLibraryActiveChangedMessage : public TPairMessage<TGUID, TGUID> {
  using TPairMessage::TPairMessage;
};

// One brush the user can pick. Live changes stay in memory (and in the brush cache);
// the definition file changes only when the library saves a variant as its default.
class IBrushVariant {
 public:
  virtual ~IBrushVariant() = default;
  virtual TGUID Id() = 0;
  virtual std::string GetName() = 0;
  virtual void SetName(const std::string& Value) = 0;
  virtual bool IsReadOnly() = 0;
  virtual TBrushVariantInput GetInput() = 0;
  virtual void SetInput(const TBrushVariantInput& Value) = 0;
  virtual TBrushVariantPresets GetPresets() = 0;
  virtual void SetPresets(const TBrushVariantPresets& Value) = 0;
  virtual TPaintCoreBrushSettings GetSettings() = 0;
  virtual void SetSettings(const TPaintCoreBrushSettings& Value) = 0;
};

using TBrushVariantList = std::vector<std::shared_ptr<IBrushVariant>>;

// A folder of variant definitions.
class IBrushCategory {
 public:
  virtual ~IBrushCategory() = default;
  virtual TGUID Id() = 0;
  virtual std::string GetName() = 0;
  virtual void SetName(const std::string& Value) = 0;
  virtual bool IsReadOnly() = 0;
  // The category's own list, in display order.
  virtual const TBrushVariantList& Variants() = 0;
  virtual std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Value) = 0;
  virtual TGUID GetActiveVariant() = 0;
  virtual void SetActiveVariant(const TGUID& Value) = 0;
};

using TBrushCategoryList = std::vector<std::shared_ptr<IBrushCategory>>;

class IBrushLibrary {
 public:
  virtual ~IBrushLibrary() = default;
  // Loads the brush settings cache file.
  virtual void Initialize(const std::string& CacheFile) = 0;
  // Writes the brush settings cache from the variants as they are now.
  virtual void Release() = 0;
  // Adds the brush categories of a folder.
  virtual bool LoadBrushes(const std::string& FolderName) = 0;
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  virtual const TBrushCategoryList& Categories() = 0;
  virtual TGUID GetActiveCategory() = 0;
  virtual void SetActiveCategory(const TGUID& Value) = 0;
  virtual TGUID GetActiveVariant() = 0;
  virtual void SetActiveVariant(const TGUID& Value) = 0;
  virtual std::shared_ptr<IBrushCategory> GetCategory(const TGUID& Value) = 0;
  virtual std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Value) = 0;
  // A definition file lying in the category's folder (or its user folder) joins it.
  virtual TGUID AddVariant(const std::string& Source, const TGUID& Destination) = 0;
  virtual TGUID AddVariant(const std::string& Source, const std::string& Destination) = 0;
  // A copy of a variant under a new name in a user category.
  virtual TGUID AddVariant(const TGUID& Source, const std::string& NewName, const TGUID& Destination) = 0;
  virtual TGUID AddVariant(const TGUID& Source, const std::string& NewName,
                           const std::string& Destination) = 0;
  virtual void ArrangeCategory(const TGUID& Value, TBrushLibraryArrangePosition NewPos) = 0;
  virtual void ArrangeVariant(const TGUID& Value, TBrushLibraryArrangePosition NewPos) = 0;
  virtual void RemoveCategory(const TGUID& Value) = 0;
  virtual void RemoveVariant(const TGUID& Value) = 0;
  virtual void MoveVariant(const TGUID& Source, const TGUID& Destination) = 0;
  virtual void MoveVariant(const TGUID& Source, const std::string& Destination) = 0;
  // Saves the variant's live state as its definition (user variants only).
  virtual void SetDefaultVariant(const TGUID& Value) = 0;
  // Puts the definition's state back into the variant.
  virtual void RestoreDefaultVariant(const TGUID& Value) = 0;
  virtual void RestoreAllDefaultVariants() = 0;
};

}  // namespace velvorin
