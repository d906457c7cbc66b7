/*
 * Checks, runs and follows up a filter plug-in run for a parameter that names the filter and
 * carries its options and a settings block. CanExecute refuses by parameter, plug-in support,
 * memory and document needs. Execute lends a non-empty settings block to the filter data store,
 * runs the filter with the navigator disabled, and keeps the host's result. Update then reads that
 * result's details to refresh the document and the frames. Execute must run before Update, since
 * Update relies on FApplyResult and FHadDocument as Execute left them.
 */
#include "commands/ApplyFilterCommand.h"

#include <cstring>

#include "commands/CommandHelpers.h"
#include "platform/Thread.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;
using K = TEventsPropertyKind;
using O = TApplyFilterCommandOption;
using D = TPluginHostApplyDetail;

// Only four command options have host counterparts; SetModified, NeedsDocument, CheckCapability
// and the two memory checks are used by the command alone.
TPluginHostApplyOptions HostOptions(TApplyFilterCommandOptions Options) {
  TPluginHostApplyOptions result;
  if (Options.Contains(O::Silent)) result.Include(TPluginHostApplyOption::Silent);
  if (Options.Contains(O::CreateUndo)) result.Include(TPluginHostApplyOption::CreateUndo);
  if (Options.Contains(O::ConvertTextLayer)) result.Include(TPluginHostApplyOption::ConvertTextLayer);
  if (Options.Contains(O::ApplySelection)) result.Include(TPluginHostApplyOption::ApplySelection);
  return result;
}

// The navigator is disabled while a filter runs and enabled again on every path.
class TNavigatorPause {
 public:
  explicit TNavigatorPause(IFrames& Frames) : FFrames(Frames) {
    FFrames.UpdateNavigator({TFrameNavigatorUpdateOption::Disable});
  }
  // Runs on scope exit, so the navigator is enabled again even if ApplyFilter throws.
  ~TNavigatorPause() { FFrames.UpdateNavigator({TFrameNavigatorUpdateOption::Enable}); }
  TNavigatorPause(const TNavigatorPause&) = delete;
  TNavigatorPause& operator=(const TNavigatorPause&) = delete;

 private:
  IFrames& FFrames;
};

}  // namespace

const TEventsPropertyTable& TApplyFilterCommandParameter::PublishedProperties() {
  using T = TApplyFilterCommandParameter;
  using V = TApplyFilterValues;
  // Built once: the base item's properties plus the three values a recording keeps, bound to the
  // fields of TApplyFilterValues.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::AnsiString, T>("FilterName", &V::FFilterName),
                                           Recorded<K::Set, T>("Options", &V::FOptions),
                                           Recorded<K::DynArray, T>("FilterData", &V::FFilterData)});
  return table;
}

// Each check runs only when its option is set. For the layer check, a 200 x 100 selection on a
// layer with 4 bytes per pixel and 2-byte impasto asks for 20000 x 4 + 20000 x 2 = 120000 bytes;
// the selection check asks for a Gray8 area the size of the whole document.
bool TApplyFilterCommand::MemoryOk(TDocumentData& Data, TApplyFilterCommandOptions Options) {
  if (Options.Contains(O::CheckLayerMemory)) {
    TPixelLayer* layer = Data.Layer()->Active();
    // Groups have no pixels of their own: nothing to check at all.
    if (!layer || layer->Style() == TLayerStyle::Group) return true;
    const TRect area = PixelRect(Data.Selection()->LocationToLayer(layer));
    const int64_t pixels = int64_t(area.Width()) * area.Height();
    int64_t bytes = pixels * layer->Pixel()->Bpp();
    if (layer->HasImpasto()) bytes += pixels * layer->Impasto()->Bpp();
    if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes)) return false;
  }
  if (Options.Contains(O::CheckSelectionMemory)) {
    const int64_t bytes = AreaBytes(Data.Width(), Data.Height(), Data.ToColorFormat(TTesselColorFormat::Gray8));
    if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes)) return false;
  }
  return true;
}

// The order decides the result: a missing document skips the memory check, and NeedsDocument
// without a document gives NotSupported, as does a failed capability check.
TCanExecuteResult TApplyFilterCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                  TCommandParameter* Parameter) {
  auto* p = ParameterAs<TApplyFilterCommandParameter>(Parameter);
  if (!p) return R::InvalidParameter;
  if (!FPluginHost->IsSupported(p->FFilterName)) return R::NotSupported;
  TDocumentData* data = DataOf(Document);
  if (data && !MemoryOk(*data, p->FOptions)) return R::OutOfMemory;
  if (p->FOptions.Contains(O::NeedsDocument) && !data) return R::NotSupported;
  if (p->FOptions.Contains(O::CheckCapability) && !FPluginHost->SupportsDocument(p->FFilterName, data))
    return R::NotSupported;
  return R::Ok;
}

// An empty block when nothing is stored under the name or the store hands back no memory.
TEventsRawData TApplyFilterCommand::StoredBlock(const std::string& Name) {
  const uint32_t size = FFilterData->Size(Name);
  if (size == 0) return TEventsRawData();
  const void* block = FFilterData->Get(Name, size);
  return block ? TEventsRawDataHelper::Create(block, size) : TEventsRawData();
}

// The block is added at its size and then filled; when Add fails nothing is written.
void TApplyFilterCommand::Store(const std::string& Name, const TEventsRawData& Block) {
  const size_t size = TEventsRawDataHelper::Size(Block);
  if (!FFilterData->Add(Name, int32_t(size))) return;
  if (void* target = FFilterData->Get(Name, uint32_t(size)))
    std::memcpy(target, TEventsRawDataHelper::Data(Block), size);
}

bool TApplyFilterCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TApplyFilterCommandParameter>(Parameter);
  if (!p) return false;
  TDocumentData* data = DataOf(Document);
  // Update needs to know whether this run had a document.
  FHadDocument = data != nullptr;
  if (p->FOptions.Contains(O::NeedsDocument) && !data) return false;
  const std::string& name = p->FFilterName;
  // Cleared so that a backup from an earlier run is never written back.
  FFilterDataBackup = TEventsRawData();
  // The user's own last settings come back whatever happens to the run.
  struct TRestore {
    TApplyFilterCommand& Command;
    const std::string& Name;
    // If no block was stored for the name before the run, the backup stays empty and nothing is
    // written back.
    ~TRestore() {
      if (TEventsRawDataHelper::Size(Command.FFilterDataBackup) > 0) Command.Store(Name, Command.FFilterDataBackup);
    }
  } restore{*this, name};
  // Only a parameter carrying settings, such as a replay, lends them; the user's stored block is
  // kept first.
  if (TEventsRawDataHelper::Size(p->FFilterData) > 0) {
    FFilterDataBackup = StoredBlock(name);
    Store(name, p->FFilterData);
  }
  {
    TNavigatorPause pause(*FFrames);
    // Without NeedsDocument the filter is handed no document at all.
    TDocumentData* handed = p->FOptions.Contains(O::NeedsDocument) ? data : nullptr;
    FApplyResult = FPluginHost->ApplyFilter(handed, name, HostOptions(p->FOptions));
  }
  // Runs before restore writes the user's block back at scope end, so the parameter keeps the
  // settings the filter stored; Silent makes the next run use them without asking.
  if (FApplyResult.Result && data) {
    p->FOptions.Include(O::Silent);
    p->FFilterData = StoredBlock(name);
    if (p->FOptions.Contains(O::SetModified)) data->SetModified(true);
  } else if (FApplyResult.Details.Contains(D::DocumentReset) && data) {
    Synchronize([&] {
      TPixelLayer* layer = data->Layer()->Active();
      if (layer && !layer->Bounds().IsEmpty()) Document->Update(layer->Bounds(), TDocumentUpdateOption::Rebuild);
    });
  }
  return FApplyResult.Result;
}

void TApplyFilterCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  // Nothing to refresh unless a document exists now and existed in Execute.
  if (!data || !FHadDocument) return;
  const TPluginHostApplyDetails details = FApplyResult.Details;
  const bool selectionChanged = details.Contains(D::SelectionChanged);
  const bool resized = details.Contains(D::DocumentResized);
  TPixelLayer* layer = data->Layer()->Active();
  if (selectionChanged) Document->Select(TDocumentSelectOption::Rebuild);
  // A resize refreshes the whole document and takes the place of a layer rebuild.
  if (resized)
    Document->Update(WholeDocumentArea, TDocumentUpdateOption::Resize);
  else if (details.Contains(D::LayerChanged) && layer)
    Document->Update(layer->Bounds(), TDocumentUpdateOption::Rebuild);
  if (resized) FFrames->UpdateInfo({TFrameInfoUpdateOption::Size}, 0, 0);
  if (selectionChanged) {
    TSelectionAccess& selection = *data->Selection();
    if (selection.IsPresent())
      FFrames->UpdateInfo({TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Selection}, selection.Mask()->Width(),
                          selection.Mask()->Height());
    else
      FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
  }
  if (details.Contains(D::LayerOrderChanged))
    FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::SelectedPreview});
  else if (layer)
    FFrames->UpdateLayers(layer->ID(), {TFrameUpdateOption::SelectedPreview});
  if (details.Contains(D::UndoChanged)) FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  // The selections list follows a selection change or a resize as well as its own detail; the
  // validator runs last, after every frame has been refreshed.
  if (details.Contains(D::SelectionsChanged) || selectionChanged || resized)
    FFrames->UpdateSelections({TFrameUpdateOption::AllItems});
  if (selectionChanged) FSelectionValidator->Validate(Document, true);
}

}  // namespace velvorin
