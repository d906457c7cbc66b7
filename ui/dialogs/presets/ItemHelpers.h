/*
 * TPresetItemHelperCommon holds the shared services. TPresetItemHelper<TInterface, TLibrary> adds
 * one library and its kind texts and answers the interface's rename, delete and arrange calls.
 * Each TPresetManager...Helper subclass supplies only its kind's extra calls. The Can... queries
 * read the library or the active document at call time and cache nothing.
 */
#pragma once
// The user's operations on the item libraries (captured tips, papers, image stamps,
// gradients, custom shapes): one set of rename, delete and arrange steps with the
// kind's texts, and each kind's own ways of making a new item (capture through a
// document command, generate, save a copy, edit a gradient, map it onto a layer).
#include <memory>
#include <string>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/interfaces/PresetDialogs.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class TDocumentData;

// The texts of one kind; the delete format holds one %s for the shown name.
struct TPresetItemKindTexts {
  // Caption of the rename box, kept untranslated until AskName uses it.
  const char* RenameCaption;
  // Shown by Clashes when a name is already taken.
  const char* ClashWarning;
  // Filled with the item's shown name when Delete asks for confirmation.
  const char* DeleteFormat;
};

// What every item helper shares: the services that ask, translate and run commands.
class TPresetItemHelperCommon {
 public:
  // Any of these services may be null, and most methods test for that; Confirm, however, needs
  // FDialogs to be set.
  TPresetItemHelperCommon(std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization,
                          std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICommandFactory> CommandFactory);
  std::string Translate(const std::string& Text) const;
  std::string Shown(const std::string& Name) const;
  void Warn(const char* Text);
  // True only for the answer Yes.
  bool Confirm(const std::string& Text);
  // The input box; false on Cancel.
  bool AskName(const char* Caption, std::string& Value);
  // The active document's data when its active layer holds pixels (and, with
  // Selection, a selection is present); null otherwise.
  TDocumentData* PixelLayerDocument(bool Selection) const;
  void RunCommand(const char* Name, std::unique_ptr<TCommandParameter> Parameter);

 protected:
  // May be null, which makes Warn silent and AskName report Cancel.
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ILocalization> FLocalization;
  // Only the kinds that capture or map get a document service; for custom shapes it stays null, so
  // PixelLayerDocument returns null there.
  std::shared_ptr<IDocuments> FDocuments;
  // Null for custom shapes; RunCommand then does nothing.
  std::shared_ptr<ICommandFactory> FCommandFactory;
};

// Rename, delete and arrange of one item library.
template <class TInterface, class TLibrary>
class TPresetItemHelper : public TInterface, protected TPresetItemHelperCommon {
 public:
  // Documents and CommandFactory default to null for kinds that take nothing from a document.
  TPresetItemHelper(std::shared_ptr<TLibrary> Library, TPresetItemKindTexts Texts, std::shared_ptr<IDialogs> Dialogs,
                    std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents = nullptr,
                    std::shared_ptr<ICommandFactory> CommandFactory = nullptr)
      : TPresetItemHelperCommon(std::move(Dialogs), std::move(Localization), std::move(Documents),
                                std::move(CommandFactory)),
        FLibrary(std::move(Library)),
        FTexts(Texts) {}

  // An unknown item gives false, and so does a read-only one.
  bool CanRename(const TGUID& PresetID) override {
    const auto item = FLibrary->GetItem(PresetID);
    return item && !item->IsReadOnly();
  }
  // Also needs at least two items, so the last remaining item is not offered for deletion; a
  // library with one item reports false.
  bool CanDelete(const TGUID& PresetID) override { return CanRename(PresetID) && FLibrary->Items().size() > 1; }
  void Rename(const TGUID& PresetID) override;
  void Delete(const TGUID& PresetID) override;
  // Forwards straight to the library without a read-only check.
  void Arrange(const TGUID& PresetID, TPresetLibraryArrangePosition NewPos) override {
    FLibrary->ArrangeItem(PresetID, NewPos);
  }
  // Stored or shown names, without regard to letter case.
  bool ItemNameExists(const std::string& Name);

 protected:
  // True, after the clash warning, when Name is taken.
  bool Clashes(const std::string& Name) {
    // Callers test this right after the name is asked and return on true; the warning has then
    // already been shown.
    if (!ItemNameExists(Name)) return false;
    Warn(FTexts.ClashWarning);
    return true;
  }

  // Used without a null test throughout, so every kind must be built with a library.
  std::shared_ptr<TLibrary> FLibrary;
  // Held by value; its pointers refer to the string literals of the constant tables, which last
  // for the whole program.
  TPresetItemKindTexts FTexts;
};

// Its TInject lists the same services in the same order as the constructor's parameters, as do
// those of the other kinds below.
class TPresetManagerCapturedHelper : public TPresetItemHelper<IPresetManagerCapturedHelper, ICapturedLibrary> {
 public:
  using TInject = velvorin::TInject<ICapturedLibrary, IDialogs, IPresetDialogs, ILocalization, IDocuments,
                                    ICommandFactory, IBrushLibrary>;
  TPresetManagerCapturedHelper(std::shared_ptr<ICapturedLibrary> CapturedLibrary, std::shared_ptr<IDialogs> Dialogs,
                               std::shared_ptr<IPresetDialogs> PresetDialogs,
                               std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                               std::shared_ptr<ICommandFactory> CommandFactory,
                               std::shared_ptr<IBrushLibrary> BrushLibrary);
  // Capturing a tip needs a pixel layer with a selection.
  bool CanCapture() override { return PixelLayerDocument(true) != nullptr; }
  void Capture() override;
  void Generate() override;

 private:
  // Consulted only when a capture both updates and creates a brush variant.
  bool VariantNameExists(const std::string& Name);

  // Source of the capture and generate dialogs; null makes Capture and Generate return at once.
  std::shared_ptr<IPresetDialogs> FPresetDialogs;
  // May be null: the variant-name check then finds nothing, and the capture uses empty ids.
  std::shared_ptr<IBrushLibrary> FBrushLibrary;
};

class TPresetManagerPaperHelper : public TPresetItemHelper<IPresetManagerPaperHelper, IPaperLibrary> {
 public:
  using TInject = velvorin::TInject<IPaperLibrary, IDialogs, ILocalization, IDocuments, ICommandFactory>;
  TPresetManagerPaperHelper(std::shared_ptr<IPaperLibrary> PaperLibrary, std::shared_ptr<IDialogs> Dialogs,
                            std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                            std::shared_ptr<ICommandFactory> CommandFactory);
  bool CanCapture() override { return PixelLayerDocument(true) != nullptr; }
  void Capture() override;
  void SaveAs(const TGUID& PresetID) override;
};

class TPresetManagerImagestampHelper : public TPresetItemHelper<IPresetManagerImagestampHelper, IImagestampLibrary> {
 public:
  using TInject =
      velvorin::TInject<IImagestampLibrary, IDialogs, IPresetDialogs, ILocalization, IDocuments, ICommandFactory>;
  TPresetManagerImagestampHelper(std::shared_ptr<IImagestampLibrary> ImagestampLibrary,
                                 std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IPresetDialogs> PresetDialogs,
                                 std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                                 std::shared_ptr<ICommandFactory> CommandFactory);
  // Adds the RGBA colour-format rule to the pixel-layer-with-selection rule.
  bool CanCapture() override;
  void Capture() override;

 private:
  std::shared_ptr<IPresetDialogs> FPresetDialogs;
};

class TPresetManagerGradientHelper : public TPresetItemHelper<IPresetManagerGradientHelper, IGradientLibrary> {
 public:
  using TInject = velvorin::TInject<IGradientLibrary, IDialogs, ILocalization, IDocuments, ICommandFactory, IColors,
                                    IGradientEditorForm>;
  TPresetManagerGradientHelper(std::shared_ptr<IGradientLibrary> GradientLibrary, std::shared_ptr<IDialogs> Dialogs,
                               std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                               std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<IColors> Colors,
                               std::shared_ptr<IGradientEditorForm> GradientEditor);
  bool CanCapture() override { return PixelLayerDocument(true) != nullptr; }
  // Unlike CanCapture, this accepts a pixel layer with no selection.
  bool CanMap() override { return PixelLayerDocument(false) != nullptr; }
  void Capture() override;
  void SaveAs(const TGUID& PresetID) override;
  void Map(const TGUID& PresetID) override;
  void Edit(const TGUID& PresetID) override;

 private:
  // Source of the start and stop colours for Map; when null, Map uses black and white.
  std::shared_ptr<IColors> FColors;
  // When null, Edit does nothing.
  std::shared_ptr<IGradientEditorForm> FGradientEditor;
};

class TPresetManagerCustomShapeHelper
    : public TPresetItemHelper<IPresetManagerCustomShapeHelper, ICustomShapeLibrary> {
 public:
  using TInject = velvorin::TInject<ICustomShapeLibrary, IDialogs, ILocalization>;
  // Built without a document service or command factory; this kind offers only rename, delete and
  // arrange.
  TPresetManagerCustomShapeHelper(std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary,
                                  std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization);
};

}  // namespace velvorin
