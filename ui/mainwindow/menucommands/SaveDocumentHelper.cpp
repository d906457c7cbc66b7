/*
 * Carries out the three ways of saving the active document. Each entry point hands an action to
 * the command factory, and the caller's options (synchronous or not) travel with it into the final
 * save request. Inside the action the active document is looked up. Save and Iterative Save turn
 * into Save As when the file is missing or its format would lose content. Save As fills a
 * file-dialog request, warns about lost features and saves a copy when the chosen format cannot
 * hold the document. Every actual write goes through RunSave.
 */
#include "ui/mainwindow/menucommands/SaveDocumentHelper.h"

#include <utility>

#include "commands/DocumentFileCommands.h"
#include "document/DocumentData.h"
#include "platform/Folders.h"
#include "platform/Format.h"

namespace velvorin {

namespace {

// Added to each save request and to the nested Save As, so the factory does not refuse them while
// user interaction is blocked.
constexpr TCommandOption Ignore = TCommandOption::IgnoreBlockedUserInteraction;

// The warning's lines, in the order the user reads them.
constexpr std::pair<TPluginFeature, const char*> FeatureLines[] = {
    {TPluginFeature::Mode16Bit, "16-bit mode"},  {TPluginFeature::PixelLayers, "Layers"},
    {TPluginFeature::TextLayers, "Text layers"}, {TPluginFeature::GroupLayers, "Group layers"},
    {TPluginFeature::Impasto, "Impasto"},        {TPluginFeature::Channels, "Selections"},
    {TPluginFeature::Metadata, "Misc data"},
};

// Strips the folder, then cuts the extension's length from the end; the tests expect
// "/p/layers.vld" to give "layers", so the extension counted includes its dot.
std::string NameWithoutExtension(const std::string& FileName) {
  const std::string name = ExtractFileName(FileName);
  return name.substr(0, name.size() - FileExtensionOf(name).size());
}

}  // namespace

TSaveDocumentHelper::TSaveDocumentHelper(std::shared_ptr<ICommandFactory> CommandFactory,
                                         std::shared_ptr<IDocuments> Documents,
                                         std::shared_ptr<TFileDialogsHelper> FileDialogsHelper,
                                         std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IFileDialogs> FileDialogs)
    : FCommandFactory(std::move(CommandFactory)),
      FDocuments(std::move(Documents)),
      FFileDialogsHelper(std::move(FileDialogsHelper)),
      FDialogs(std::move(Dialogs)),
      FLocalization(std::move(Localization)),
      FFileDialogs(std::move(FileDialogs)) {}

// The && stops early: a new document with no file on disk never reaches the format check. It fails
// here, so Save and Iterative Save ask for a name instead.
bool TSaveDocumentHelper::CanSaveInPlace(const TDocumentData& Document) {
  return FileExists(Document.FileName()) && FFileDialogsHelper->FormatSupportsDocument(Document.FileName(), &Document);
}

void TSaveDocumentHelper::RunSave(const std::shared_ptr<IDocument>& Document, const std::string& FileName,
                                  TSaveDocumentCommandOptions SaveOptions, TCommandOptions Options) {
  // Targets the given document rather than whatever is active when the request runs. It ORs the
  // blocked-interaction option into the caller's options, so ExecuteSynchronous from the Sync
  // forms is kept.
  FCommandFactory->Execute(Document, CommandNameText(TCommandName::SaveDocument),
                           std::make_unique<TSaveDocumentCommandParameter>(FileName, SaveOptions),
                           Options | TCommandOptions{Ignore});
}

// The active document is read when the factory runs the action, not when the menu calls. No active
// document, or one without data, ends quietly.
void TSaveDocumentHelper::SaveInternal(TCommandOptions Options) {
  FCommandFactory->Execute(
      false,
      [this, Options] {
        const std::shared_ptr<IDocument> document = FDocuments->GetActive();
        TDocumentData* data = document ? document->Data() : nullptr;
        if (!data) return;
        // A missing file or a format that drops content becomes Save As, which asks for a name.
        if (!CanSaveInPlace(*data)) {
          SaveAsInternal(Options | TCommandOptions{Ignore});
          return;
        }
        // A document without unsaved changes is not written again.
        if (data->Modified())
          RunSave(document, data->FileName(), TSaveDocumentCommandOptions{TSaveDocumentCommandOption::Silent}, Options);
      },
      Options);
}

// Unlike Save and Iterative Save, this runs whatever the modified flag says.
void TSaveDocumentHelper::SaveAsInternal(TCommandOptions Options) {
  FCommandFactory->Execute(
      false,
      [this, Options] {
        const std::shared_ptr<IDocument> document = FDocuments->GetActive();
        TDocumentData* data = document ? document->Data() : nullptr;
        if (!data) return;
        TFileDialogRequest request;
        request.Title = FLocalization->TranslateText("Save Document");
        request.Save = true;
        request.Filter = FFileDialogsHelper->GetSaveDialogFilter();
        // Proposes the bare name. The filter index picks the filter matching the document's
        // extension, with 1 (the first filter) as the fallback, as the helper's tests show.
        request.FileName = NameWithoutExtension(data->FileName());
        request.FilterIndex = FFileDialogsHelper->GetBestFilterIndex(document.get(), request.Filter);
        request.InitialDir = FFileDialogsHelper->GetSaveDialogInitialDir();
        std::vector<std::string> files;
        // A cancelled dialog, or one returning no names, saves nothing; only the first returned
        // name is used.
        if (!FFileDialogs->Execute(request, files) || files.empty()) return;
        const std::string& fileName = files.front();
        // The warning is shown before the save request is issued.
        WarnUnsupported(fileName, data);
        // A format that cannot keep everything is written as a copy, so the document keeps its own
        // name. Otherwise the document takes the new name; in the tests, saving to .vld gives
        // empty options.
        const TSaveDocumentCommandOptions saveOptions =
            FFileDialogsHelper->FormatSupportsDocument(fileName, data)
                ? TSaveDocumentCommandOptions{}
                : TSaveDocumentCommandOptions{TSaveDocumentCommandOption::AsCopy};
        RunSave(document, fileName, saveOptions, Options);
      },
      Options);
}

// Passes the same gate as Save, but writes to the next free numbered name. With tree.png and
// tree_1.png present, that name is tree_2.png, and the document keeps its own name.
void TSaveDocumentHelper::SaveIterativeInternal(TCommandOptions Options) {
  FCommandFactory->Execute(
      false,
      [this, Options] {
        const std::shared_ptr<IDocument> document = FDocuments->GetActive();
        TDocumentData* data = document ? document->Data() : nullptr;
        if (!data) return;
        if (!CanSaveInPlace(*data)) {
          SaveAsInternal(Options | TCommandOptions{Ignore});
          return;
        }
        if (data->Modified())
          RunSave(
              document, FFileDialogsHelper->GetIterativeFileName(data->FileName()),
              TSaveDocumentCommandOptions{TSaveDocumentCommandOption::Iterative, TSaveDocumentCommandOption::Silent},
              Options);
      },
      Options);
}

// Returns empty both when nothing is lost and when the helper cannot tell; the tests show .tif or
// no extension failing the lookup. Lines follow FeatureLines' order, not the set's. They are
// joined by CR LF with no trailing separator. For example, PixelLayers plus TextLayers gives "•
// Layers\r\n• Text layers".
std::string TSaveDocumentHelper::UnsupportedFeaturesText(const std::string& FileName, const TDocumentData* Document) {
  TPluginFeatures features;
  if (!FFileDialogsHelper->TryGetUnsupportedFormatFeatures(FileName, Document, features)) return {};
  std::string text;
  for (const auto& [feature, line] : FeatureLines) {
    if (!features.Contains(feature)) continue;
    if (!text.empty()) text += "\r\n";
    text += "\u2022 " + FLocalization->TranslateText(line);
  }
  return text;
}

// Empty details, meaning nothing lost or an unknown format, show no box at all.
void TSaveDocumentHelper::WarnUnsupported(const std::string& FileName, const TDocumentData* Document) {
  const std::string details = UnsupportedFeaturesText(FileName, Document);
  if (details.empty()) return;
  // Shown only while the preference asks for it; the save goes on in every case.
  FDialogs->NotificationBox(FLocalization->TranslateText("The following features are not supported by this file "
                                                         "format and may not saved or may saved only partially:"),
                            details, TQDLMsgDlgType::Information, {TQDLMsgDlgBtn::OK},
                            TPreferencesEntry::WarningSaveUnsupported);
}

}  // namespace velvorin
