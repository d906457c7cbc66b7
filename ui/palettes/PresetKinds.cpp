/*
 * Gives five preset libraries a single TPresetKind face for palettes. Captured brushes, papers,
 * image stamps and gradients share one template that differs only in the library type, the preview
 * method and the message class. Brushes get their own kind, because their entries are variants
 * grouped under categories and their pictures depend on the category. Create picks the kind from a
 * custom-palette action and gives null when the presets or the needed library are missing.
 */
#include "ui/palettes/PresetKinds.h"

#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/Presets.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

namespace {

// Holds the preview and localization services that every kind needs; either one may be null.
class TKindBase : public TPresetKind {
 public:
  TKindBase(std::shared_ptr<IPresetPreview> Preview, std::shared_ptr<ILocalization> Localization)
      : FPreview(std::move(Preview)), FLocalization(std::move(Localization)) {}

 protected:
  std::string Translated(const std::string& Name) const {
    // Names pass through unchanged when there is no localization or the name is empty.
    return FLocalization && !Name.empty() ? FLocalization->TranslatePreset(Name) : Name;
  }
  std::shared_ptr<IPresetPreview> FPreview;
  std::shared_ptr<ILocalization> FLocalization;
};

// A library of items: captured brushes, papers, image stamps, gradients.
template <class TLibrary, class TMessage>
class TLibraryKind : public TKindBase {
 public:
  using TPreviewOf = std::unique_ptr<TBitmapSurface> (IPresetPreview::*)(const TGUID&, const TPreviewSettings&);
  // PreviewOf is a pointer to the IPresetPreview method that draws this library's items, so a
  // single template serves every item library.
  TLibraryKind(std::shared_ptr<TLibrary> Library, TPreviewOf PreviewOf, std::shared_ptr<IPresetPreview> Preview,
               std::shared_ptr<ILocalization> Localization)
      : TKindBase(std::move(Preview), std::move(Localization)), FLibrary(std::move(Library)), FPreviewOf(PreviewOf) {}
  std::vector<TPresetEntry> Entries() override {
    std::vector<TPresetEntry> entries;
    // Entries follow the library's item order, each name translated.
    for (const auto& item : FLibrary->Items()) entries.push_back({item->Id(), Translated(item->GetName())});
    return entries;
  }
  std::string Caption(const TGUID& Id) override {
    const auto item = FLibrary->GetItem(Id);
    return item ? Translated(item->GetName()) : std::string();
  }
  std::unique_ptr<TBitmapSurface> Preview(const TGUID& Id, const TPreviewSettings& Settings) override {
    // No picture without a preview service, and none for an identifier the library does not hold;
    // the library is checked before the preview service is asked.
    return FPreview && FLibrary->GetItem(Id) ? (FPreview.get()->*FPreviewOf)(Id, Settings) : nullptr;
  }
  TGUID GetActive() override { return FLibrary->GetActiveItem(); }
  void SetActive(const TGUID& Id) override { FLibrary->SetActiveItem(Id); }
  // Each instantiation reports the active-changed message class it was given as TMessage.
  TMessageClass ActiveChanged() const override { return MessageClassOf<TMessage>(); }

 private:
  std::shared_ptr<TLibrary> FLibrary;
  TPreviewOf FPreviewOf;
};

// Its entries are brush variants, not categories; the active entry is the library's active
// variant.
class TBrushKind : public TKindBase {
 public:
  TBrushKind(std::shared_ptr<IBrushLibrary> Library, std::shared_ptr<IPresetPreview> Preview,
             std::shared_ptr<ILocalization> Localization)
      : TKindBase(std::move(Preview), std::move(Localization)), FLibrary(std::move(Library)) {}
  std::vector<TPresetEntry> Entries() override {
    std::vector<TPresetEntry> entries;
    for (const auto& category : FLibrary->Categories())
      for (const auto& variant : category->Variants())
        entries.push_back({variant->Id(), Translated(category->GetName()) + " > " + Translated(variant->GetName())});
    return entries;
  }
  std::string Caption(const TGUID& Id) override {
    const auto variant = FLibrary->GetVariant(Id);
    // The caption is the variant's name alone, without the category that Entries puts in front of
    // it.
    return variant ? Translated(variant->GetName()) : std::string();
  }
  std::unique_ptr<TBitmapSurface> Preview(const TGUID& Id, const TPreviewSettings& Settings) override {
    if (!FPreview || !FLibrary->GetVariant(Id)) return nullptr;
    // A variant of a category is drawn with that category's settings.
    for (const auto& category : FLibrary->Categories())
      if (category->GetVariant(Id)) return FPreview->GetBrushPreview(category->Id(), Id, Settings);
    // A variant that the library knows but no category holds is drawn on its own.
    return FPreview->GetBrushVariantPreview(Id, Settings);
  }
  TGUID GetActive() override { return FLibrary->GetActiveVariant(); }
  void SetActive(const TGUID& Id) override { FLibrary->SetActiveVariant(Id); }
  TMessageClass ActiveChanged() const override { return MessageClassOf<TBrushLibraryActiveChangedMessage>(); }

 private:
  std::shared_ptr<IBrushLibrary> FLibrary;
};

}  // namespace

// Null for null presets, for any action other than the five select actions, and for a selected
// library the presets do not provide.
std::unique_ptr<TPresetKind> TPresetKind::Create(TCustomPaletteAction Action,
                                                             const std::shared_ptr<IPresets>& Presets,
                                                             const std::shared_ptr<IPresetPreview>& Preview,
                                                             const std::shared_ptr<ILocalization>& Localization) {
  if (!Presets) return nullptr;
  using A = TCustomPaletteAction;
  using P = IPresetPreview;
  switch (Action) {
    case A::SelectBrush:
      if (auto library = Presets->Brushes()) return std::make_unique<TBrushKind>(library, Preview, Localization);
      return nullptr;
    case A::SelectCaptured:
      // Each item library is paired with its own preview method and active-changed message; the
      // same pattern follows for paper, image stamps and gradients.
      if (auto library = Presets->Captured())
        return std::make_unique<TLibraryKind<ICapturedLibrary, TCapturedLibraryActiveChangedMessage>>(
            library, &P::GetCapturedPreview, Preview, Localization);
      return nullptr;
    case A::SelectPaper:
      if (auto library = Presets->Paper())
        return std::make_unique<TLibraryKind<IPaperLibrary, TPaperLibraryActiveChangedMessage>>(
            library, &P::GetPaperPreview, Preview, Localization);
      return nullptr;
    case A::SelectImagestamp:
      if (auto library = Presets->Imagestamp())
        return std::make_unique<TLibraryKind<IImagestampLibrary, TImagestampLibraryActiveChangedMessage>>(
            library, &P::GetImagestampPreview, Preview, Localization);
      return nullptr;
    case A::SelectGradient:
      if (auto library = Presets->Gradient())
        return std::make_unique<TLibraryKind<IGradientLibrary, TGradientLibraryActiveChangedMessage>>(
            library, &P::GetGradientPreview, Preview, Localization);
      return nullptr;
    default: return nullptr;
  }
}

}  // namespace velvorin
