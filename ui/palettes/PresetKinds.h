#pragma once
// The five preset kinds a palette can choose from (brush variants, captured brushes,
// papers, image stamps, gradients: the tools palette's boxes and the custom palette
// buttons), each seen the same way: its entries, an entry's name and picture, the
// active entry and the message that announces a new one. Qt-free.
#include <memory>
#include <string>
#include <vector>

#include "platform/GUID.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/interfaces/Messenger.h"
#include "ui/palettes/interfaces/CustomPalettes.h"

namespace velvorin {

class ILocalization;
class IPresets;

struct TPresetEntry {
  TGUID Id;
  std::string Name;
};

class TPresetKind {
 public:
  virtual ~TPresetKind() = default;
  // Every entry in library order (brush variants category by category).
  virtual std::vector<TPresetEntry> Entries() = 0;
  // The entry's name translated as a preset name; empty when there is no such entry.
  virtual std::string Caption(const TGUID& Id) = 0;
  // Null when there is no picture.
  virtual std::unique_ptr<TBitmapSurface> Preview(const TGUID& Id, const TPreviewSettings& Settings) = 0;
  virtual TGUID GetActive() = 0;
  virtual void SetActive(const TGUID& Id) = 0;
  virtual TMessageClass ActiveChanged() const = 0;

  // Null for an action that selects no preset or without the libraries.
  static std::unique_ptr<TPresetKind> Create(TCustomPaletteAction Action, const std::shared_ptr<IPresets>& Presets,
                                                   const std::shared_ptr<IPresetPreview>& Preview,
                                                   const std::shared_ptr<ILocalization>& Localization);
};

}  // namespace velvorin
