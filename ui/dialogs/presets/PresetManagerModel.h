#pragma once
// What the preset manager does, without a window: the pages of preset kinds, the
// entries of each page, and the operations on them (rename, duplicate, delete,
// reorder, move a brush to another category, new and edited gradients, import and
// export), all through the libraries, so the library files change as they should
// and read-only presets are never touched.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "presets/interfaces/Presets.h"
#include "presets/interfaces/PresetsExporter.h"
#include "presets/interfaces/PresetsImporter.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

enum class TPresetManagerPage : uint8_t { Brushes, Captured, Papers, Imagestamps, Gradients };

struct TPresetManagerEntry {
  TGUID Id;
  std::string Name;  // as shown: shipped names translated
  bool ReadOnly = false;
};

class TPresetManagerModel {
 public:
  TPresetManagerModel(std::shared_ptr<IPresets> Presets, std::shared_ptr<IPresetsImporter> Importer,
                      std::shared_ptr<IPresetsExporter> Exporter, std::shared_ptr<ILocalization> Localization);

  static std::vector<TPresetManagerPage> Pages();
  std::string PageCaption(TPresetManagerPage Page) const;

  // Brush categories (the brush page's first list).
  std::vector<TPresetManagerEntry> Categories() const;
  // The entries of a page; on the brush page the variants of Category.
  std::vector<TPresetManagerEntry> Entries(TPresetManagerPage Page, const TGUID& Category = {}) const;

  // False for read-only presets, unknown ids and empty names.
  bool Rename(TPresetManagerPage Page, const TGUID& Id, const std::string& NewName);
  // A user copy named "Name (n)" (brushes: in the same category, or a user category
  // of its name when that one is shipped); the new id or the empty GUID.
  TGUID Duplicate(TPresetManagerPage Page, const TGUID& Id);
  // False for read-only presets and the last item of a library.
  bool Delete(TPresetManagerPage Page, const TGUID& Id);
  // One place up (Up) or down in the page's order.
  void Move(TPresetManagerPage Page, const TGUID& Id, bool Up);
  // A user brush variant into the named user category (made when missing).
  bool MoveVariant(const TGUID& Variant, const std::string& CategoryName);
  // A user brush variant into the category TargetCategory or, with an empty id, into a
  // new category NewCategoryName; a name already taken moves nothing.
  enum class TMoveResult : uint8_t { Moved, Refused, CategoryExists, VariantExists };
  TMoveResult MoveVariant(const TGUID& Variant, const TGUID& TargetCategory, const std::string& NewCategoryName);
  // Names compared without regard to letter case, stored or as shown.
  bool CategoryNameExists(const std::string& Name) const;
  bool VariantNameExistsIn(const TGUID& Category, const std::string& Name) const;
  std::shared_ptr<IPresets> Presets() const { return FPresets; }
  // A new user gradient of the data; its id.
  TGUID AddGradient(const std::string& Name, const TGradientData& Data);
  // The gradient's current data (a copy); the default gradient for an unknown id.
  TGradientData GradientData(const TGUID& Id) const;
  // An edited gradient: a user gradient is replaced (in place in the list), a shipped
  // one is saved as a new user gradient; the id that holds the edit.
  TGUID SaveGradient(const TGUID& Id, const TGradientData& Data);

  TPresetsImporterResult Import(const std::string& FileName);
  bool Export(TPresetManagerPage Page, const TGUID& Id, const std::string& FileName);
  // The extension export writes for a page: ".pbv" for brushes, else the library's.
  static std::string ExportExtension(TPresetManagerPage Page);
  static TPresetManagerPage PageOf(TPresetsExporterPreset Preset);
  std::string Translate(const std::string& Text) const;
  // What to tell the user after an import: counts by kind and the refusals.
  std::string ImportReport(const TPresetsImporterResult& Result) const;

 private:
  std::string Shown(const std::string& Name) const;
  IPresetLibraryBase* LibraryOf(TPresetManagerPage Page) const;

  std::shared_ptr<IPresets> FPresets;
  std::shared_ptr<IPresetsImporter> FImporter;
  std::shared_ptr<IPresetsExporter> FExporter;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
