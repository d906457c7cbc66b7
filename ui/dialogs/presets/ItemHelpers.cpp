/*
 * Gives the preset manager its item operations through three layers: a shared base that reaches
 * dialogs, translation, the active document and the command factory; a template that keeps the
 * rename, delete and name-clash logic for one library and one set of kind texts; and one subclass
 * per item kind. Each user action follows the same path: look the item up in FLibrary, ask the
 * user through a dialog, test the typed name against stored and shown names, then either change
 * the library directly (rename, delete, generate, save as, edit) or hand a parameter object to a
 * named document command (capture, map). The kind texts come from the constant tables below and
 * are translated only when they are shown.
 */
#include "ui/dialogs/presets/ItemHelpers.h"

#include <algorithm>

#include "commands/CaptureCommands.h"
#include "commands/MapGradientCommand.h"
#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "platform/Format.h"
#include "presets/libraries/PresetId.h"
#include "services/interfaces/DialogAnswers.h"
#include "services/xml/XMLParser.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

namespace {

// Each table gives, in field order, the rename caption, the clash warning and the delete question
// with one %s for the item's shown name. They stay untranslated here and go through Translate
// where they are used.
constexpr TPresetItemKindTexts CapturedTexts{
    "Rename captured", "That captured already exists. Please choose a different name for this captured.",
    "Delete the captured \"%s\"?"};
constexpr TPresetItemKindTexts PaperTexts{
    "Rename paper", "That paper already exists. Please choose a different name for this paper.",
    "Delete the paper \"%s\"?"};
constexpr TPresetItemKindTexts ImagestampTexts{
    "Rename imagestamp", "That imagestamp already exists. Please choose a different name for this imagestamp.",
    "Delete the imagestamp \"%s\"?"};
constexpr TPresetItemKindTexts GradientTexts{
    "Rename gradient", "That gradient already exists. Please choose a different name for this gradient.",
    "Delete the gradient \"%s\"?"};
constexpr TPresetItemKindTexts CustomShapeTexts{
    "Rename custom shape", "That custom shape already exists. Please choose a different name for this custom shape.",
    "Delete the custom shape \"%s\"?"};

}  // namespace

// --- what every kind shares ---

TPresetItemHelperCommon::TPresetItemHelperCommon(std::shared_ptr<IDialogs> Dialogs,
                                                 std::shared_ptr<ILocalization> Localization,
                                                 std::shared_ptr<IDocuments> Documents,
                                                 std::shared_ptr<ICommandFactory> CommandFactory)
    : FDialogs(std::move(Dialogs)),
      FLocalization(std::move(Localization)),
      FDocuments(std::move(Documents)),
      FCommandFactory(std::move(CommandFactory)) {}

// Without a localization service the text comes back unchanged. TranslateText is for interface
// wording, while Shown below uses TranslatePreset for item names.
std::string TPresetItemHelperCommon::Translate(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

// Gives the name as the user sees it in lists. Stored names stay untranslated in the library,
// which is why the name checks compare both forms.
std::string TPresetItemHelperCommon::Shown(const std::string& Name) const {
  return FLocalization ? FLocalization->TranslatePreset(Name) : Name;
}

// With no dialog service the warning is dropped and the caller carries on as if it had been shown.
void TPresetItemHelperCommon::Warn(const char* Text) {
  if (FDialogs) FDialogs->MessageBox(Translate(Text), TQDLMsgDlgType::Warning, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
}

bool TPresetItemHelperCommon::Confirm(const std::string& Text) { return AskYesNo(*FDialogs, Text); }

// Value is both the default put in the box and the typed result. With no dialog service this
// returns false, and callers treat that as Cancel. The caption and the Name: prompt are translated
// here, so callers pass raw texts.
bool TPresetItemHelperCommon::AskName(const char* Caption, std::string& Value) {
  return FDialogs && FDialogs->InputQuery(Translate(Caption), Translate("Name:"), Value);
}

// Each link of the chain (active document, its data, the active layer) may be missing and then
// yields null, and a layer of any style but Pixel also yields null. The CanCapture and CanMap
// queries rest on this.
TDocumentData* TPresetItemHelperCommon::PixelLayerDocument(bool Selection) const {
  const auto document = FDocuments ? FDocuments->GetActive() : nullptr;
  TDocumentData* data = document ? document->Data() : nullptr;
  TPixelLayer* layer = data ? data->Layer()->Active() : nullptr;
  if (!layer || layer->Style() != TLayerStyle::Pixel) return nullptr;
  return !Selection || data->Selection()->IsPresent() ? data : nullptr;
}

// Ownership of Parameter passes to the factory. Without a factory the command does not run, and
// the parameter is destroyed when this returns. Name must be a command the factory knows, such as
// CapturePaper or MapGradient.
void TPresetItemHelperCommon::RunCommand(const char* Name, std::unique_ptr<TCommandParameter> Parameter) {
  if (FCommandFactory)
    FCommandFactory->Execute(Name, std::move(Parameter), TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
}

// Matches Name against both the stored and the translated name of every item. With an item stored
// as Chalk and shown as Kreide, typing kreide counts as taken.
template <class TInterface, class TLibrary>
bool TPresetItemHelper<TInterface, TLibrary>::ItemNameExists(const std::string& Name) {
  for (const auto& item : FLibrary->Items())
    if (xml::SameText(item->GetName(), Name) || xml::SameText(Shown(item->GetName()), Name)) return true;
  return false;
}

// Unknown and read-only items are left alone. The box starts with the shown name, so pressing OK
// without typing leaves name equal to shown.
template <class TInterface, class TLibrary>
void TPresetItemHelper<TInterface, TLibrary>::Rename(const TGUID& PresetID) {
  const auto item = FLibrary->GetItem(PresetID);
  if (!item || item->IsReadOnly()) return;
  const std::string shown = Shown(item->GetName());
  std::string name = shown;
  if (!AskName(FTexts.RenameCaption, name)) return;
  // An empty name would leave an item nobody can find again.
  if (xml::Trim(name).empty() || name == shown || Clashes(name)) return;
  item->SetName(name);
}

template <class TInterface, class TLibrary>
void TPresetItemHelper<TInterface, TLibrary>::Delete(const TGUID& PresetID) {
  const auto item = FLibrary->GetItem(PresetID);
  if (!item || item->IsReadOnly()) return;
  // The question is the kind's delete format filled with the shown name; both the translated and
  // the untranslated format go to FormatTranslated. Only a confirmed answer removes the item.
  if (!Confirm(FormatTranslated(Translate(FTexts.DeleteFormat), FTexts.DeleteFormat, Shown(item->GetName())))) return;
  FLibrary->RemoveItem(PresetID);
}

// Rename, Delete and ItemNameExists are defined in this file rather than in the header, so each
// kind used elsewhere needs its explicit instantiation in this list. A new item kind needs a line
// added here.
template class TPresetItemHelper<IPresetManagerCapturedHelper, ICapturedLibrary>;
template class TPresetItemHelper<IPresetManagerPaperHelper, IPaperLibrary>;
template class TPresetItemHelper<IPresetManagerImagestampHelper, IImagestampLibrary>;
template class TPresetItemHelper<IPresetManagerGradientHelper, IGradientLibrary>;
template class TPresetItemHelper<IPresetManagerCustomShapeHelper, ICustomShapeLibrary>;

// --- captured brush tips ---

TPresetManagerCapturedHelper::TPresetManagerCapturedHelper(std::shared_ptr<ICapturedLibrary> CapturedLibrary,
                                                           std::shared_ptr<IDialogs> Dialogs,
                                                           std::shared_ptr<IPresetDialogs> PresetDialogs,
                                                           std::shared_ptr<ILocalization> Localization,
                                                           std::shared_ptr<IDocuments> Documents,
                                                           std::shared_ptr<ICommandFactory> CommandFactory,
                                                           std::shared_ptr<IBrushLibrary> BrushLibrary)
    : TPresetItemHelper(std::move(CapturedLibrary), CapturedTexts, std::move(Dialogs), std::move(Localization),
                        std::move(Documents), std::move(CommandFactory)),
      FPresetDialogs(std::move(PresetDialogs)),
      FBrushLibrary(std::move(BrushLibrary)) {}

// Walks the variants of every brush category, matching stored and shown names the same way
// ItemNameExists does. Without a brush library no variant name counts as taken.
bool TPresetManagerCapturedHelper::VariantNameExists(const std::string& Name) {
  if (!FBrushLibrary) return false;
  for (const auto& category : FBrushLibrary->Categories())
    for (const auto& variant : category->Variants())
      if (xml::SameText(variant->GetName(), Name) || xml::SameText(Shown(variant->GetName()), Name)) return true;
  return false;
}

void TPresetManagerCapturedHelper::Capture() {
  if (!FPresetDialogs) return;
  std::string name = Translate("New captured"), brushName = Translate("New variant");
  bool updateBrush = false, createBrush = false;
  // SaveCaptured fills the tip name, the two brush flags and the variant name; a false return is
  // Cancel.
  if (!FPresetDialogs->SaveCaptured(Translate("Capture Brush"), Translate("Name:"), name, updateBrush, createBrush,
                                    brushName))
    return;
  // An empty tip name, or an empty variant name when a variant is to be created, ends the capture
  // without a message.
  if (name.empty() || (createBrush && brushName.empty())) return;
  if (Clashes(name)) return;
  // The variant name is tested only when both flags are set. A taken name stops the capture after
  // the warning.
  if (updateBrush && createBrush && VariantNameExists(brushName))
    return Warn("That variant already exists. Please choose a different name for this variant.");
  // The active ids are read after the dialog closes, so they match the brush selection at the
  // moment the user confirms. Without a brush library both are empty TGUIDs.
  const TGUID variant = FBrushLibrary ? FBrushLibrary->GetActiveVariant() : TGUID{};
  const TGUID category = FBrushLibrary ? FBrushLibrary->GetActiveCategory() : TGUID{};
  RunCommand("CaptureCaptured", std::make_unique<TCaptureCapturedCommandParameter>(name, updateBrush, createBrush,
                                                                                     variant, brushName, category));
}

// Builds a tip in a dialog and adds it straight to the library, unlike Capture, which goes through
// a document command.
void TPresetManagerCapturedHelper::Generate() {
  if (!FPresetDialogs) return;
  std::string name = Translate("New captured");
  TPaintCoreBuffer tip;
  TPaintCoreBufferHolder holder(tip);
  if (!FPresetDialogs->GenerateCaptured(Translate("Generate Captured"), name, tip)) return;
  // A dialog that returns OK with an empty buffer adds nothing. Otherwise the new item gets a
  // fresh CreateId id and becomes the active item.
  if (name.empty() || IsPaintCoreBufferEmpty(tip) || Clashes(name)) return;
  FLibrary->SetActiveItem(FLibrary->AddItem(CreateId(), name, tip));
}

// --- papers ---

TPresetManagerPaperHelper::TPresetManagerPaperHelper(std::shared_ptr<IPaperLibrary> PaperLibrary,
                                                     std::shared_ptr<IDialogs> Dialogs,
                                                     std::shared_ptr<ILocalization> Localization,
                                                     std::shared_ptr<IDocuments> Documents,
                                                     std::shared_ptr<ICommandFactory> CommandFactory)
    : TPresetItemHelper(std::move(PaperLibrary), PaperTexts, std::move(Dialogs), std::move(Localization),
                        std::move(Documents), std::move(CommandFactory)) {}

// Only Cancel or a clash stops here; an empty name is passed on.
void TPresetManagerPaperHelper::Capture() {
  std::string name = Translate("New paper");
  if (!AskName("Capture Paper", name) || Clashes(name)) return;
  // An empty name reaches the command, which refuses it and says so.
  RunCommand("CapturePaper", std::make_unique<TCapturePaperCommandParameter>(name));
}

// Copies an existing item under a new id: its raw data plus its scale, contrast, brightness and
// invert settings. No IsReadOnly check is made, so a read-only item can be copied as well.
void TPresetManagerPaperHelper::SaveAs(const TGUID& PresetID) {
  const auto item = FLibrary->GetItem(PresetID);
  if (!item) return;
  std::string name = Translate("New paper");
  if (!AskName("Save paper", name) || name.empty() || Clashes(name)) return;
  const auto raw = item->GetRawData();
  if (!raw) return;
  FLibrary->SetActiveItem(FLibrary->AddItem(CreateId(), name, *raw, item->GetScale(), item->GetContrast(),
                                            item->GetBrightness(), item->GetInvert()));
}

// --- image stamps ---

TPresetManagerImagestampHelper::TPresetManagerImagestampHelper(std::shared_ptr<IImagestampLibrary> ImagestampLibrary,
                                                               std::shared_ptr<IDialogs> Dialogs,
                                                               std::shared_ptr<IPresetDialogs> PresetDialogs,
                                                               std::shared_ptr<ILocalization> Localization,
                                                               std::shared_ptr<IDocuments> Documents,
                                                               std::shared_ptr<ICommandFactory> CommandFactory)
    : TPresetItemHelper(std::move(ImagestampLibrary), ImagestampTexts, std::move(Dialogs), std::move(Localization),
                        std::move(Documents), std::move(CommandFactory)),
      FPresetDialogs(std::move(PresetDialogs)) {}

// Needs a pixel layer with a selection, like the other kinds' CanCapture, and additionally an
// RGBA8 or RGBA16 colour format; any other format gives false.
bool TPresetManagerImagestampHelper::CanCapture() {
  TDocumentData* data = PixelLayerDocument(true);
  if (!data) return false;
  // Stamps keep colour and transparency.
  const TTesselColorFormat format = data->Layer()->Active()->Pixel()->ColorFormat();
  return format == TTesselColorFormat::RGBA8 || format == TTesselColorFormat::RGBA16;
}

void TPresetManagerImagestampHelper::Capture() {
  if (!FPresetDialogs) return;
  std::string name = Translate("New imagestamp");
  // Width and height start at 0 and count at 1; the dialog may change them, and the command
  // receives them as they come back.
  int32_t width = 0, height = 0, count = 1;
  if (!FPresetDialogs->SaveImagestamp(name, width, height, count) || name.empty() || Clashes(name)) return;
  RunCommand("CaptureImagestamp",
             std::make_unique<TCaptureImagestampCommandParameter>(name, TSize{width, height}, count));
}

// --- gradients ---

TPresetManagerGradientHelper::TPresetManagerGradientHelper(std::shared_ptr<IGradientLibrary> GradientLibrary,
                                                           std::shared_ptr<IDialogs> Dialogs,
                                                           std::shared_ptr<ILocalization> Localization,
                                                           std::shared_ptr<IDocuments> Documents,
                                                           std::shared_ptr<ICommandFactory> CommandFactory,
                                                           std::shared_ptr<IColors> Colors,
                                                           std::shared_ptr<IGradientEditorForm> GradientEditor)
    : TPresetItemHelper(std::move(GradientLibrary), GradientTexts, std::move(Dialogs), std::move(Localization),
                        std::move(Documents), std::move(CommandFactory)),
      FColors(std::move(Colors)),
      FGradientEditor(std::move(GradientEditor)) {}

void TPresetManagerGradientHelper::Capture() {
  std::string name = Translate("New gradient");
  if (!AskName("Capture Gradient", name) || Clashes(name)) return;
  // An empty name reaches the command, which refuses it and says so.
  RunCommand("CaptureGradient", std::make_unique<TCaptureGradientCommandParameter>(name));
}

// Follows the same pattern as the paper SaveAs: copies the gradient data under a fresh id and
// makes the copy active, and read-only sources are accepted.
void TPresetManagerGradientHelper::SaveAs(const TGUID& PresetID) {
  const auto item = FLibrary->GetItem(PresetID);
  if (!item) return;
  std::string name = Translate("New gradient");
  if (!AskName("Save gradient", name) || name.empty() || Clashes(name)) return;
  const auto data = item->GetData();
  if (!data) return;
  FLibrary->SetActiveItem(FLibrary->AddItem(CreateId(), name, *data));
}

// Requires only an active document and a known gradient; the pixel-layer rule belongs to CanMap.
// The command receives the active layer and the preset id, not the gradient data.
void TPresetManagerGradientHelper::Map(const TGUID& PresetID) {
  const auto document = FDocuments ? FDocuments->GetActive() : nullptr;
  TDocumentData* data = document ? document->Data() : nullptr;
  if (!data || !FLibrary->GetItem(PresetID)) return;
  // The foreground colour becomes the start and the background colour the stop. Without a colour
  // service the pair falls back to black (0,0,0) and white (255,255,255).
  const TColorRGB8 start = FColors ? FColors->GetForegroundColor() : TColorRGB8{0, 0, 0};
  const TColorRGB8 stop = FColors ? FColors->GetBackgroundColor() : TColorRGB8{255, 255, 255};
  RunCommand("MapGradient",
             std::make_unique<TMapGradientCommandParameter>(data->Layer()->Active(), PresetID, start, stop));
}

// A missing item, missing data or missing editor does nothing. The data is written back with
// SetData only when Show returns true.
void TPresetManagerGradientHelper::Edit(const TGUID& PresetID) {
  const auto item = FLibrary->GetItem(PresetID);
  const auto data = item ? item->GetData() : nullptr;
  if (!data || !FGradientEditor) return;
  // The shared copy frees itself on every path.
  if (!FGradientEditor->Show(*data)) return;
  // A user's gradient is stored again under its own id, so what names it finds it.
  item->SetData(*data);
}

// --- custom shapes ---

TPresetManagerCustomShapeHelper::TPresetManagerCustomShapeHelper(std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary,
                                                                 std::shared_ptr<IDialogs> Dialogs,
                                                                 std::shared_ptr<ILocalization> Localization)
    : TPresetItemHelper(std::move(CustomShapeLibrary), CustomShapeTexts, std::move(Dialogs), std::move(Localization)) {}

}  // namespace velvorin
