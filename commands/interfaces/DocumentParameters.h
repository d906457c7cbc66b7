#pragma once
// What requests of the document-wide commands whose commands are not built yet
// carry: the clipboard, filters and web pages (the menus already ask for them). The
// factory owns a parameter from the request on. The parameters of the built commands
// live beside them in commands/ (DocumentFileCommands.h and the like); a command
// built later takes its class from here into its own header, as a recorded item
// where the Part records it.
#include <cstdint>
#include <string>

#include "commands/interfaces/Command.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TCopyToClipboardSource : uint8_t { ActiveLayer, Document };

class TCopyToClipboardCommandParameter : public TCommandParameter {
 public:
  explicit TCopyToClipboardCommandParameter(TCopyToClipboardSource Source) : FSource(Source) {}
  TCopyToClipboardSource FSource;
};

class TCutToClipboardCommandParameter : public TCommandParameter {};
class TPasteFromClipboardCommandParameter : public TCommandParameter {};

// Bit n for the option of ordinal n.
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

class TApplyFilterCommandParameter : public TCommandParameter {
 public:
  TApplyFilterCommandParameter(std::string FilterName, TApplyFilterCommandOptions Options)
      : FFilterName(std::move(FilterName)), FOptions(Options) {}
  std::string FFilterName;
  TApplyFilterCommandOptions FOptions;
};

enum class TShowWebsiteSite : uint8_t { OnlineHelp, Support, Custom, Privacy, BetaPortal };

class TShowWebsiteCommandParameter : public TCommandParameter {
 public:
  explicit TShowWebsiteCommandParameter(TShowWebsiteSite Site) : FSite(Site) {}
  // A custom address (http or https).
  explicit TShowWebsiteCommandParameter(std::string Url)
      : FSite(TShowWebsiteSite::Custom), FCustomUrl(std::move(Url)) {}
  TShowWebsiteSite FSite;
  std::string FCustomUrl;
};

}  // namespace velvorin
