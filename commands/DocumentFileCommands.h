/*
 * Declares the file and copy commands together with their parameters. The three recorded parameter
 * classes wrap a values struct in TCommandEventsItemOf and describe it through
 * PublishedProperties. The OpenEvents and SaveEvents parameters are plain TCommandParameter
 * subclasses with no property table. TSafetyCopy owns the name of a backup file from creation
 * until Discard. TDocumentCopyCommand holds the shared services and the produced FData, which the
 * derived Execute fills and its Update hands to the documents service.
 */
#pragma once
// The commands around a document's files and copies: SaveDocument (with a safety copy
// of the file it overwrites), CloneDocument and DuplicateDocument (a new window from
// the active document), OpenEvents (plays a recording) and SaveEvents.
#include <memory>
#include <string>

#include "commands/EventsItem.h"
#include "document/DocumentData.h"
#include "files/events/Interfaces.h"
#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/Log.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/Preferences.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// AsCopy: the document keeps its name and Modified flag. Iterative: it keeps its name but is
// marked unmodified. Silent is passed on to the plugin host.
enum class TSaveDocumentCommandOption : uint8_t { AsCopy, Iterative, Silent };
using TSaveDocumentCommandOptions = TEnumSet<TSaveDocumentCommandOption>;

// The values recorded under "FileName" and "Options".
struct TSaveDocumentValues {
  std::string FFileName;
  TSaveDocumentCommandOptions FOptions;
};
class TSaveDocumentCommandParameter
    : public TCommandEventsItemOf<TSaveDocumentCommandParameter, TSaveDocumentValues> {
 public:
  TSaveDocumentCommandParameter() = default;
  // Builds the base item from a values struct whose fields are given in declaration order.
  TSaveDocumentCommandParameter(const std::string& FileName, TSaveDocumentCommandOptions Options)
      : TCommandEventsItemOf({FileName, Options}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TCloneDocumentValues {
  std::string FName;
  // The opacity of the clone's background layer: 25 unless given, recorded as an Integer.
  uint8_t FOpacity = 25;
};
class TCloneDocumentCommandParameter
    : public TCommandEventsItemOf<TCloneDocumentCommandParameter, TCloneDocumentValues> {
 public:
  TCloneDocumentCommandParameter() = default;
  TCloneDocumentCommandParameter(const std::string& Name, uint8_t Opacity) : TCommandEventsItemOf({Name, Opacity}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TDuplicateDocumentValues {
  std::string FName;
  // Whether the duplicate is flattened. This also decides whether CanExecute estimates memory.
  bool FFlatten = false;
};
class TDuplicateDocumentCommandParameter
    : public TCommandEventsItemOf<TDuplicateDocumentCommandParameter, TDuplicateDocumentValues> {
 public:
  TDuplicateDocumentCommandParameter() = default;
  TDuplicateDocumentCommandParameter(const std::string& Name, bool Flatten) : TCommandEventsItemOf({Name, Flatten}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

class TOpenEventsCommandParameter : public TCommandParameter {
 public:
  // A plain parameter, so opening a recording is not itself recorded.
  explicit TOpenEventsCommandParameter(std::string FileName) : FFileName(std::move(FileName)) {}
  std::string FFileName;
};

class TSaveEventsCommandParameter : public TCommandParameter {
 public:
  TSaveEventsCommandParameter(std::string FileName, TEventsProtectionKind Protection, bool EmbedPresets)
      : FFileName(std::move(FileName)), FProtection(Protection), FEmbedPresets(EmbedPresets) {}
  std::string FFileName;
  // Passed unchanged to the events saver, together with FEmbedPresets.
  TEventsProtectionKind FProtection;
  bool FEmbedPresets;
};

// A copy of the file at FileName beside it, made before it is overwritten, under a
// name no file had ("~" and two random numbers appended); removed after a successful
// save, left after a failed one.
class TSafetyCopy {
 public:
  // File errors are logged and leave Name() empty rather than being reported to the caller.
  explicit TSafetyCopy(const std::string& FileName);
  // Deletes the copy (the save succeeded).
  void Discard();
  // Empty when no copy was made or after Discard.
  const std::string& Name() const { return FName; }

 private:
  using Log = TLog<TSafetyCopy>;
  std::string FName;
};

class TSaveDocumentCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IPluginHost, IMostRecentlyUsed, IPreferences>;
  TSaveDocumentCommand(std::shared_ptr<IPluginHost> PluginHost, std::shared_ptr<IMostRecentlyUsed> MRU,
                       std::shared_ptr<IPreferences> Preferences)
      : FPluginHost(std::move(PluginHost)), FMRU(std::move(MRU)), FPreferences(std::move(Preferences)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IPluginHost> FPluginHost;
  std::shared_ptr<IMostRecentlyUsed> FMRU;
  std::shared_ptr<IPreferences> FPreferences;
  // The cased name from the last Execute, which Update adds to the recent list.
  std::string FFileName;
};

// The common frame of CloneDocument and DuplicateDocument.
class TDocumentCopyCommand : public ICommand {
 public:
  // Has no TInject of its own; each derived command declares its own list in constructor order.
  TDocumentCopyCommand(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                       std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress)
      : FDocuments(std::move(Documents)), FLocalization(std::move(Localization)), FCheck(std::move(Check)),
        FProgress(std::move(Progress)) {}
  // Clone and duplicate requests are recorded nowhere: the run's document becomes
  // null here.
  void Update(std::shared_ptr<IDocument>& Document) override;

 protected:
  // Returns InvalidParameter without a document or a valid parameter, NotSupported when the
  // document is protected, and OutOfMemory when the flattened alpha estimate fails.
  TCanExecuteResult CheckCopy(const std::shared_ptr<IDocument>& Document, bool Valid, bool Flatten);
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  // The new document's data from the last Execute, empty after a failure.
  std::unique_ptr<TDocumentData> FData;
};

class TCloneDocumentCommand : public TDocumentCopyCommand {
 public:
  using TInject = velvorin::TInject<IDocuments, ILocalization, ICheck, IProgress, ITools>;
  TCloneDocumentCommand(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                        std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress,
                        std::shared_ptr<ITools> Tools)
      : TDocumentCopyCommand(std::move(Documents), std::move(Localization), std::move(Check), std::move(Progress)),
        FTools(std::move(Tools)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;

 private:
  // Used only to reach the brush tool, and checked for null before use.
  std::shared_ptr<ITools> FTools;
};

class TDuplicateDocumentCommand : public TDocumentCopyCommand {
 public:
  using TInject = velvorin::TInject<IDocuments, ILocalization, ICheck, IProgress>;
  using TDocumentCopyCommand::TDocumentCopyCommand;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

class TOpenEventsCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IDocuments, ITools, IEventsLoader>;
  TOpenEventsCommand(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ITools> Tools,
                     std::shared_ptr<IEventsLoader> EventsLoader)
      : FDocuments(std::move(Documents)), FTools(std::move(Tools)), FEventsLoader(std::move(EventsLoader)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
  // The replayed requests run on the documents themselves while this one waits.
  bool HoldsDocument() const override { return false; }

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IEventsLoader> FEventsLoader;
};

class TSaveEventsCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IEventsSaver, IPreferences>;
  TSaveEventsCommand(std::shared_ptr<IEventsSaver> EventsSaver, std::shared_ptr<IPreferences> Preferences)
      : FEventsSaver(std::move(EventsSaver)), FPreferences(std::move(Preferences)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  // Saving a recording changes no document, so nothing is refreshed.
  void Update(std::shared_ptr<IDocument>& Document) override {}

 private:
  std::shared_ptr<IEventsSaver> FEventsSaver;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
