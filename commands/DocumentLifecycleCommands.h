/*
 * Declares the parameters and the four document-window commands. NewDocument's parameter is a
 * recordable events item over TNewDocumentValues. The import and close parameters derive from
 * plain TCommandParameter, so the events executor, which accepts only TCommandEventsItem, cannot
 * replay them. Every command implements ICommand's CanExecute, Execute and Update and gets its
 * services through its constructor, in the order its TInject alias lists them. New, open and
 * import keep the data they build in an owned FData; close keeps only the id of the document to
 * close.
 */
#pragma once
// The commands that make, open, import and close document windows: NewDocument,
// OpenDocument, ImportDocument and CloseDocument. A document built on the worker
// thread belongs to its command until Update hands it to a new window.
#include <memory>
#include <string>

#include "commands/EventsItem.h"
#include "commands/interfaces/OpenDocument.h"
#include "document/DocumentData.h"
#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/Preferences.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// A default record, which Reset restores, has zero width, height and dpi, colour mode None, no
// transparency and a white colour.
struct TNewDocumentValues {
  std::string FName;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FDpi = 0;
  TTesselColorMode FMode = TTesselColorMode::None;
  bool FTransparent = false;
  TEventsColorRGB8 FColor = TEventsColorRGB8Helper::Create(TColorRGB8{255, 255, 255});
};
class TNewDocumentCommandParameter : public TCommandEventsItemOf<TNewDocumentCommandParameter, TNewDocumentValues> {
 public:
  TNewDocumentCommandParameter() = default;
  // The arguments fill TNewDocumentValues by aggregate initialisation in field order. Reordering
  // the record's fields would silently swap the three int32_t values (width, height, dpi) with no
  // compile error. The colour is wrapped by TEventsColorRGB8Helper::Create.
  TNewDocumentCommandParameter(const std::string& Name, int32_t Width, int32_t Height, int32_t Dpi,
                               TTesselColorMode Mode, bool Transparent, const TColorRGB8& Color)
      : TCommandEventsItemOf({Name, Width, Height, Dpi, Mode, Transparent, TEventsColorRGB8Helper::Create(Color)}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

class TImportDocumentCommandParameter : public TCommandParameter {
 public:
  // The filter name is taken by value and moved into the field.
  explicit TImportDocumentCommandParameter(std::string FilterName) : FFilterName(std::move(FilterName)) {}
  std::string FFilterName;
};

class TCloseDocumentCommandParameter : public TCommandParameter {
 public:
  explicit TCloseDocumentCommandParameter(int32_t DocumentID) : FDocumentID(DocumentID) {}
  // A null document yields -1.
  explicit TCloseDocumentCommandParameter(IDocument* Document) : FDocumentID(Document ? Document->ID() : -1) {}
  int32_t FDocumentID;
};

// Seeds the event list of a document that arrives without recorded events with a
// NewDocument item of its size, so that a recording of it starts by making it.
void SeedEvents(TDocumentData& Data);

// Unlike open and import, NewDocument also takes preferences, a memory checker and a progress
// display.
class TNewDocumentCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IDocuments, ILocalization, IPreferences, ICheck, IProgress, IFrames>;
  TNewDocumentCommand(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                      std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ICheck> Check,
                      std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames)
      : FDocuments(std::move(Documents)), FLocalization(std::move(Localization)),
        FPreferences(std::move(Preferences)), FCheck(std::move(Check)), FProgress(std::move(Progress)),
        FFrames(std::move(Frames)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
  // The unique_ptr member makes the command non-copyable.
  std::unique_ptr<TDocumentData> FData;
};

class TOpenDocumentCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IDocuments, IPluginHost, ILocalization, IMostRecentlyUsed, IFrames>;
  TOpenDocumentCommand(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPluginHost> PluginHost,
                       std::shared_ptr<ILocalization> Localization, std::shared_ptr<IMostRecentlyUsed> MRU,
                       std::shared_ptr<IFrames> Frames)
      : FDocuments(std::move(Documents)), FPluginHost(std::move(PluginHost)),
        FLocalization(std::move(Localization)), FMRU(std::move(MRU)), FFrames(std::move(Frames)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPluginHost> FPluginHost;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IMostRecentlyUsed> FMRU;
  std::shared_ptr<IFrames> FFrames;
  std::unique_ptr<TDocumentData> FData;
  std::string FFileName;
  std::shared_ptr<IDocument> FExistingDocument;
  bool FUpdateMRU = true;
};

class TImportDocumentCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IDocuments, IPluginHost, ILocalization, IFrames>;
  TImportDocumentCommand(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPluginHost> PluginHost,
                         std::shared_ptr<ILocalization> Localization, std::shared_ptr<IFrames> Frames)
      : FDocuments(std::move(Documents)), FPluginHost(std::move(PluginHost)),
        FLocalization(std::move(Localization)), FFrames(std::move(Frames)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPluginHost> FPluginHost;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
  std::unique_ptr<TDocumentData> FData;
};

class TCloseDocumentCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IDocuments>;
  // Takes only the document list; the document to close is named by id, not held.
  explicit TCloseDocumentCommand(std::shared_ptr<IDocuments> Documents) : FDocuments(std::move(Documents)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  // Starts at -1, the same value a close parameter built from a null document carries.
  int32_t FDocumentToClose = -1;
};

}  // namespace velvorin
