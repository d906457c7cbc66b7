/*
 * Saves a document with an optional safety copy, clones or duplicates it into a new document, and
 * plays back or saves event recordings. The recorded parameters publish their fields through
 * property tables that are built once, on first use, on top of the base TEventsItem table. Each
 * command checks its input in CanExecute and repeats the parameter and document checks in Execute.
 * Update then passes results outward: SaveDocument adds the name to the recent list, the copy
 * commands hand FData to the documents service, and OpenEvents switches to the active document.
 * Tool access during playback goes through Synchronize.
 */
#include "commands/DocumentFileCommands.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <filesystem>

#include "commands/CommandHelpers.h"
#include "document/operations/Copiers.h"
#include "platform/Random.h"
#include "platform/Thread.h"
#include "tools/interfaces/BrushTool.h"
#include "tools/interfaces/PlaybackTool.h"

namespace velvorin {

using K = TEventsPropertyKind;

// A function-local static, built on the first call and shared by every parameter. "FileName" and
// "Options" are the keys a recording stores.
const TEventsPropertyTable& TSaveDocumentCommandParameter::PublishedProperties() {
  using T = TSaveDocumentCommandParameter;
  using V = TSaveDocumentValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::UnicodeString, T>("FileName", &V::FFileName),
                                           Recorded<K::Set, T>("Options", &V::FOptions)});
  return table;
}

// Same scheme as above, with "Name" and "Opacity" as the recorded keys.
const TEventsPropertyTable& TCloneDocumentCommandParameter::PublishedProperties() {
  using T = TCloneDocumentCommandParameter;
  using V = TCloneDocumentValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::UnicodeString, T>("Name", &V::FName),
                                           Recorded<K::Integer, T>("Opacity", &V::FOpacity)});
  return table;
}

const TEventsPropertyTable& TDuplicateDocumentCommandParameter::PublishedProperties() {
  using T = TDuplicateDocumentCommandParameter;
  using V = TDuplicateDocumentValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::UnicodeString, T>("Name", &V::FName),
                                           Recorded<K::Enumeration, T>("Flatten", &V::FFlatten)});
  return table;
}

namespace {

// A document under events protection refuses saving, copying and event saving. Each of those
// CanExecute checks answers NotSupported for it.
bool Protected(const TDocumentData& Data) { return Data.Events()->Protection().Enabled(); }

}  // namespace

// --- TSafetyCopy ---

TSafetyCopy::TSafetyCopy(const std::string& FileName) {
  // The name is taken exclusively: an existing file of that name is never replaced.
  std::string name;
  // Up to 100 tries. A try is repeated only when the name already exists (EEXIST); any other error
  // stops the loop at once and leaves name empty.
  for (int attempt = 0; attempt < 100 && name.empty(); ++attempt) {
    // The two random numbers are joined as text after "~". For example, for picture.png, 123 and
    // 456 give picture.png~123456.
    const std::string candidate =
        FileName + "~" + std::to_string(RandomInteger(2147483646)) + std::to_string(RandomInteger(2147483646));
    // O_CREAT with O_EXCL creates the file only if it is absent, in one step, so the name is
    // reserved before anything is copied into it.
    const int handle = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (handle >= 0) {
      ::close(handle);
      name = candidate;
    } else if (errno != EEXIST) {
      break;
    }
  }
  // With no name reserved, no copy is made and FName stays empty, so Discard does nothing.
  if (name.empty()) {
    Log::Warning("Failed to copy file %s", FileName + "~");
    return;
  }
  std::error_code error;
  // overwrite_existing is needed because the reserved empty file already exists under that name.
  std::filesystem::copy_file(FileName, name, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    Log::Warning("Failed to copy file %s", name);
    // The empty placeholder is removed and FName stays empty.
    std::filesystem::remove(name, error);
    return;
  }
  // Set only after a complete copy, so Name() is non-empty only while a finished copy is kept.
  FName = name;
}

void TSafetyCopy::Discard() {
  if (FName.empty()) return;
  std::error_code error;
  // A file that is already gone (remove returns false) is logged too.
  if (!std::filesystem::remove(FName, error) || error) Log::Warning("Failed to delete file %s", FName);
  // Cleared whether or not removal worked, so a second Discard does nothing.
  FName.clear();
}

// --- SaveDocument ---

TCanExecuteResult TSaveDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                   TCommandParameter* Parameter) {
  auto* p = ParameterAs<TSaveDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return TCanExecuteResult::InvalidParameter;
  // Checked before the format, so a protected document reports NotSupported even when the name is
  // also unsupported.
  if (Protected(*data)) return TCanExecuteResult::NotSupported;
  // The plugin host decides from the file name whether saving in that format is possible.
  if (!FPluginHost->SupportsFormat(TPluginHostFormatKind::Save, p->FFileName))
    return TCanExecuteResult::FileNotSupported;
  return TCanExecuteResult::Ok;
}

bool TSaveDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TSaveDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // The extension's case follows the preference, which defaults to false. The cased name is kept
  // for Update.
  FFileName = CasedExtension(p->FFileName,
                             PreferenceBool(*FPreferences, TPreferencesEntry::LowerCaseFileExtension, false));
  std::error_code error;
  std::unique_ptr<TSafetyCopy> copy;
  // A copy is made only when the preference is on and a file of that name exists. An error from
  // the existence check counts as no file, so no copy is made.
  if (PreferenceBool(*FPreferences, TPreferencesEntry::BackupBeforeSaving) &&
      std::filesystem::exists(FFileName, error))
    copy = std::make_unique<TSafetyCopy>(FFileName);
  TPluginHostSaveOptions options;
  // Only Silent is passed to the plugin host. AsCopy and Iterative are handled here, after the
  // save.
  if (p->FOptions.Contains(TSaveDocumentCommandOption::Silent)) options.Include(TPluginHostSaveOption::Silent);
  // A failed save, or one that raised, leaves the copy beside the file.
  const bool saved = FPluginHost->SaveDocument(data, FFileName, options);
  if (!saved) return false;
  if (copy) copy->Discard();
  // With AsCopy, the document keeps its name and Modified flag. With Iterative, Modified is
  // cleared but the old name stays. With neither, both change.
  if (!p->FOptions.Contains(TSaveDocumentCommandOption::AsCopy)) {
    if (!p->FOptions.Contains(TSaveDocumentCommandOption::Iterative)) data->SetFileName(FFileName);
    data->SetModified(false);
  }
  return true;
}

// Adds the cased name from the last Execute, whatever its options were.
void TSaveDocumentCommand::Update(std::shared_ptr<IDocument>&) { FMRU->AddFileName(FFileName); }

// --- CloneDocument, DuplicateDocument ---

TCanExecuteResult TDocumentCopyCommand::CheckCopy(const std::shared_ptr<IDocument>& Document, bool Valid,
                                                  bool Flatten) {
  TDocumentData* data = DataOf(Document);
  if (!data || !Valid) return TCanExecuteResult::InvalidParameter;
  if (Protected(*data)) return TCanExecuteResult::NotSupported;
  // Only a flattening copy is estimated. Otherwise the check is asked for 0 bytes.
  const int64_t bytes = Flatten ? DocumentAlphaBytes(*data) : 0;
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? TCanExecuteResult::Ok : TCanExecuteResult::OutOfMemory;
}

void TDocumentCopyCommand::Update(std::shared_ptr<IDocument>& Document) {
  Document = nullptr;
  // A failed Execute leaves FData empty, so no new document is opened.
  if (FData) FDocuments->New(FData);
}

TCanExecuteResult TCloneDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                    TCommandParameter* Parameter) {
  // A clone always flattens, so its memory is always estimated.
  return CheckCopy(Document, ParameterAs<TCloneDocumentCommandParameter>(Parameter) != nullptr, true);
}

bool TCloneDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCloneDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  // Reset first, so a failed run cannot leave the previous run's data for Update.
  FData.reset();
  if (!p || !data) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  // Only layers are copied, flattened (true sits where Duplicate passes FFlatten). The background
  // takes the translated name and the parameter's opacity.
  FData = TDocumentDataCopier(data).CopyTo(p->FName, {TDocumentCopierContent::Layer},
                                           FLocalization->TranslateText("Clone document"), true,
                                           FLocalization->TranslateText("Background"), p->FOpacity);
  if (!FData) return false;
  // With no tools service, or no brush tool, the clone is still made; only the link back to the
  // source is skipped.
  const auto tool = FTools ? FTools->GetTool(TToolName::Brush) : nullptr;
  // The brush tool stores the original document's ID as its clone source.
  if (auto* brush = dynamic_cast<IBrushTool*>(tool.get())) brush->SetCloneSource(Document->ID());
  return true;
}

TCanExecuteResult TDuplicateDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                        TCommandParameter* Parameter) {
  auto* p = ParameterAs<TDuplicateDocumentCommandParameter>(Parameter);
  // A null parameter yields InvalidParameter from CheckCopy. Memory is checked only for a
  // flattening duplicate.
  return CheckCopy(Document, p != nullptr, p && p->FFlatten);
}

bool TDuplicateDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TDuplicateDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  FData.reset();
  if (!p || !data) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  // Unlike a clone, a duplicate copies impasto, grid, selections and events too, flattens only on
  // request, and keeps the background at opacity 100.
  FData = TDocumentDataCopier(data).CopyTo(
      p->FName,
      {TDocumentCopierContent::Layer, TDocumentCopierContent::Impasto, TDocumentCopierContent::Grid,
       TDocumentCopierContent::Selections, TDocumentCopierContent::Events},
      FLocalization->TranslateText("Duplicate document"), p->FFlatten, FLocalization->TranslateText("Background"),
      100);
  if (!FData) return false;
  // Never saved.
  FData->SetModified(true);
  return true;
}

// --- OpenEvents ---

TCanExecuteResult TOpenEventsCommand::CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TOpenEventsCommandParameter>(Parameter);
  std::error_code error;
  // A missing file, a directory or a failed status query all count as an invalid parameter.
  if (!p || !std::filesystem::is_regular_file(p->FFileName, error)) return TCanExecuteResult::InvalidParameter;
  const std::string extension = std::filesystem::path(p->FFileName).extension().string();
  // The comparison ignores case, so ".VLE" passes as well.
  if (QString::fromStdString(extension).compare(".vle", Qt::CaseInsensitive) != 0)
    return TCanExecuteResult::FileNotSupported;
  return TCanExecuteResult::Ok;
}

bool TOpenEventsCommand::Execute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TOpenEventsCommandParameter>(Parameter);
  if (!p) return false;
  // The tools live on the main thread: switching them is handed over.
  TToolName previous = TToolName::Unknown;
  // Remembers the active tool so it can be restored after playback. Unknown stays when no tool is
  // active.
  Synchronize([&] {
    if (const auto active = FTools->GetActive()) previous = active->Name();
  });
  TEvents events;
  int32_t historyCount = 0;
  // A file that fails to load still returns true; the tools were not switched, so there is nothing
  // to undo.
  if (!FEventsLoader->LoadFromFile(p->FFileName, &events, historyCount)) return true;
  Synchronize([&] { FTools->SetActive(TToolName::Playback); });
  // From here on, the previous tool is restored on every exit. On an exception it is restored
  // first and the exception is then rethrown.
  auto restore = [&] { Synchronize([&] { FTools->SetActive(previous); }); };
  try {
    std::shared_ptr<ITool> tool;
    Synchronize([&] { tool = FTools->GetTool(TToolName::Playback); });
    // Play runs while this command waits. If the playback tool is not an IPlaybackTool, nothing
    // plays.
    if (auto* playback = dynamic_cast<IPlaybackTool*>(tool.get())) playback->Play(&events, historyCount);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return true;
}

// The run's document becomes whichever document is active after playback.
void TOpenEventsCommand::Update(std::shared_ptr<IDocument>& Document) { Document = FDocuments->GetActive(); }

// --- SaveEvents ---

TCanExecuteResult TSaveEventsCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                 TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  // Only the document and the parameter type are checked. The file name is not examined here.
  if (!data || !ParameterAs<TSaveEventsCommandParameter>(Parameter)) return TCanExecuteResult::InvalidParameter;
  return Protected(*data) ? TCanExecuteResult::NotSupported : TCanExecuteResult::Ok;
}

bool TSaveEventsCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TSaveEventsCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // The extension's case follows the same preference as in SaveDocument.
  const std::string name =
      CasedExtension(p->FFileName, PreferenceBool(*FPreferences, TPreferencesEntry::LowerCaseFileExtension, false));
  // A document without history is saved with a count of 0.
  const int32_t historyCount = data->History() ? data->History()->EntryCount() : 0;
  return FEventsSaver->SaveToFile(data->Events(), historyCount, name, p->FProtection, p->FEmbedPresets);
}

}  // namespace velvorin
