/*
 * Ties a recorded parameter to a command that the command framework drives through CanExecute,
 * Execute and Update. The parameter's values live in TApplyFilterValues and are published for
 * recording. The command keeps the host result and whether a document was present from Execute for
 * Update to use, plus the user's settings block while a replay's block is lent.
 */
#pragma once
// ApplyFilter: runs a filter plug-in on the active document and records the settings
// the filter used, so that a replay gives the same result without asking again; a
// replay lends its settings to the filter and gives the user's own back afterwards.
#include <memory>
#include <string>

#include "commands/EventsItem.h"
#include "document/DocumentData.h"
#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/interfaces/Check.h"
#include "tools/interfaces/SelectionValidator.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// Silent, CreateUndo, ConvertTextLayer and ApplySelection are passed on to the plug-in host; the
// rest steer the command's own checks and follow-up.
enum class TApplyFilterCommandOption : uint8_t {
  Silent,
  SetModified,
  NeedsDocument,
  CheckCapability,
  CreateUndo,
  ConvertTextLayer,
  ApplySelection,
  CheckLayerMemory,
  CheckSelectionMemory
};
using TApplyFilterCommandOptions = TEnumSet<TApplyFilterCommandOption>;

struct TApplyFilterValues {
  std::string FFilterName;
  TApplyFilterCommandOptions FOptions;
  TEventsRawData FFilterData;
};
class TApplyFilterCommandParameter
    : public TCommandEventsItemOf<TApplyFilterCommandParameter, TApplyFilterValues> {
 public:
  TApplyFilterCommandParameter() = default;
  // Starts with an empty settings block, so a first run lends nothing to the filter.
  TApplyFilterCommandParameter(const std::string& FilterName, TApplyFilterCommandOptions Options)
      : TCommandEventsItemOf({FilterName, Options, TEventsRawData()}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

class TApplyFilterCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IPluginHost, ICheck, IFrames, IPluginHostFilterData, ISelectionValidator>;
  TApplyFilterCommand(std::shared_ptr<IPluginHost> PluginHost, std::shared_ptr<ICheck> Check,
                      std::shared_ptr<IFrames> Frames, std::shared_ptr<IPluginHostFilterData> FilterData,
                      std::shared_ptr<ISelectionValidator> SelectionValidator)
      : FPluginHost(std::move(PluginHost)), FCheck(std::move(Check)), FFrames(std::move(Frames)),
        FFilterData(std::move(FilterData)), FSelectionValidator(std::move(SelectionValidator)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
  // The host's result of the last Execute; Update reads its details.
  const TPluginHostApplyResult& ApplyResult() const { return FApplyResult; }

 private:
  bool MemoryOk(TDocumentData& Data, TApplyFilterCommandOptions Options);
  TEventsRawData StoredBlock(const std::string& Name);
  void Store(const std::string& Name, const TEventsRawData& Block);

  std::shared_ptr<IPluginHost> FPluginHost;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IPluginHostFilterData> FFilterData;
  std::shared_ptr<ISelectionValidator> FSelectionValidator;
  TPluginHostApplyResult FApplyResult;
  // The block stored under the filter's name before a replay lent its own; empty when nothing was
  // lent.
  TEventsRawData FFilterDataBackup;
  bool FHadDocument = false;
};

}  // namespace velvorin
