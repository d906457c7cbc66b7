/*
 * Declares the three clipboard commands and their recorded parameters. Each command gets its
 * services through its constructor, in the order its TInject lists them, then checks with
 * CanExecute, acts with Execute and refreshes views with Update. Only copy takes an option,
 * Source, which picks the whole document or the active layer; cut and paste carry an empty values
 * struct.
 */
#pragma once
// CopyToClipboard, CutToClipboard and PasteFromClipboard: image and text between
// documents and the program clipboard.
#include <cstdint>
#include <memory>

#include "commands/EventsItem.h"
#include "commands/interfaces/Clipboard.h"
#include "document/DocumentData.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Frames.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

// Source of a copy; the names below are listed in the order of the values and are the strings the
// Source property records.
enum class TCopyToClipboardSource : uint8_t { ActiveLayer, Document };
VELVORIN_ENUM_NAMES(TCopyToClipboardSource, "ActiveLayer", "Document");

struct TCopyToClipboardValues {
  // A default parameter copies the active layer.
  TCopyToClipboardSource FSource = TCopyToClipboardSource::ActiveLayer;
};
class TCopyToClipboardCommandParameter
    : public TCommandEventsItemOf<TCopyToClipboardCommandParameter, TCopyToClipboardValues> {
 public:
  TCopyToClipboardCommandParameter() = default;
  // Wraps Source in the values struct.
  explicit TCopyToClipboardCommandParameter(TCopyToClipboardSource Source) : TCommandEventsItemOf({Source}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// Empty values for the commands that take no options.
struct TClipboardNoValues {};
class TPasteFromClipboardCommandParameter
    : public TCommandEventsItemOf<TPasteFromClipboardCommandParameter, TClipboardNoValues> {};
class TCutToClipboardCommandParameter
    : public TCommandEventsItemOf<TCutToClipboardCommandParameter, TClipboardNoValues> {};

class TCopyToClipboardCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IClipboard, ICheck, ILocalization, IProgress>;
  // Services arrive in the order TInject lists them.
  TCopyToClipboardCommand(std::shared_ptr<IClipboard> Clipboard, std::shared_ptr<ICheck> Check,
                          std::shared_ptr<ILocalization> Localization, std::shared_ptr<IProgress> Progress)
      : FClipboard(std::move(Clipboard)), FCheck(std::move(Check)), FLocalization(std::move(Localization)),
        FProgress(std::move(Progress)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  // Copy leaves the document unchanged, so there is nothing to refresh.
  void Update(std::shared_ptr<IDocument>&) override {}

 private:
  std::shared_ptr<IClipboard> FClipboard;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProgress> FProgress;
  // Set by CanExecute and Execute from the document passed in; not owned, and only valid while
  // that document's data lives.
  TDocumentData* FDocument = nullptr;
};

class TCutToClipboardCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, IClipboard, ICheck, ILocalization, IProgress, IColors>;
  TCutToClipboardCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<IClipboard> Clipboard,
                         std::shared_ptr<ICheck> Check, std::shared_ptr<ILocalization> Localization,
                         std::shared_ptr<IProgress> Progress, std::shared_ptr<IColors> Colors)
      : FFrames(std::move(Frames)), FClipboard(std::move(Clipboard)), FCheck(std::move(Check)),
        FLocalization(std::move(Localization)), FProgress(std::move(Progress)), FColors(std::move(Colors)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IClipboard> FClipboard;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProgress> FProgress;
  // Supplies the background colour that the cut area is cleared to.
  std::shared_ptr<IColors> FColors;
  // Lets Update refresh only the document the cut ran on.
  TDocumentData* FDocument = nullptr;
};

class TPasteFromClipboardCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, IClipboard, ICheck, ILocalization, IProgress, ITools>;
  TPasteFromClipboardCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<IClipboard> Clipboard,
                             std::shared_ptr<ICheck> Check, std::shared_ptr<ILocalization> Localization,
                             std::shared_ptr<IProgress> Progress, std::shared_ptr<ITools> Tools)
      : FFrames(std::move(Frames)), FClipboard(std::move(Clipboard)), FCheck(std::move(Check)),
        FLocalization(std::move(Localization)), FProgress(std::move(Progress)), FTools(std::move(Tools)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  // Paste keeps no document pointer, so Update refreshes whatever document it is given.
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IClipboard> FClipboard;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProgress> FProgress;
  // Supplies the text tool handed to the paste.
  std::shared_ptr<ITools> FTools;
};

}  // namespace velvorin
