#pragma once
// What requests of the document-wide commands carry: opening, importing, closing,
// saving and cloning documents, colour mode and geometry, undo and purging, filters
// and web pages. The factory owns a parameter from the request on.
#include <cstdint>
#include <string>

#include "commands/interfaces/Command.h"
#include "document/bitmap/Mirror.h"
#include "document/bitmap/Rotate.h"
#include "platform/EnumSet.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TOpenEventsCommandParameter : public TCommandParameter {
 public:
  explicit TOpenEventsCommandParameter(std::string FileName) : FileName(std::move(FileName)) {}
  std::string FileName;
};

// Imports through the import plug-in of that name.
class TImportDocumentCommandParameter : public TCommandParameter {
 public:
  explicit TImportDocumentCommandParameter(std::string FilterName) : FilterName(std::move(FilterName)) {}
  std::string FilterName;
};

// The document window to close; -1 for none.
class TCloseDocumentCommandParameter : public TCommandParameter {
 public:
  explicit TCloseDocumentCommandParameter(int32_t DocumentID) : DocumentID(DocumentID) {}
  int32_t DocumentID;
};

// Bits 1, 2, 4 in files.
enum class TSaveDocumentCommandOption : uint8_t { AsCopy, Iterative, Silent };
using TSaveDocumentCommandOptions = TEnumSet<TSaveDocumentCommandOption>;

class TSaveDocumentCommandParameter : public TCommandParameter {
 public:
  TSaveDocumentCommandParameter(std::string FileName, TSaveDocumentCommandOptions Options)
      : FileName(std::move(FileName)), Options(Options) {}
  std::string FileName;
  TSaveDocumentCommandOptions Options;
};

class TCloneDocumentCommandParameter : public TCommandParameter {
 public:
  TCloneDocumentCommandParameter(std::string Name, uint8_t Opacity) : Name(std::move(Name)), Opacity(Opacity) {}
  std::string Name;
  uint8_t Opacity;
};

class TConvertDocumentCommandParameter : public TCommandParameter {
 public:
  explicit TConvertDocumentCommandParameter(TTesselColorMode Mode) : Mode(Mode) {}
  TTesselColorMode Mode;
};

class TRotateDocumentCommandParameter : public TCommandParameter {
 public:
  explicit TRotateDocumentCommandParameter(TBitmapRotateAngle Angle) : Angle(Angle) {}
  TBitmapRotateAngle Angle;
};

class TMirrorDocumentCommandParameter : public TCommandParameter {
 public:
  explicit TMirrorDocumentCommandParameter(TBitmapMirrorKind Kind) : Kind(Kind) {}
  TBitmapMirrorKind Kind;
};

class TCropDocumentCommandParameter : public TCommandParameter {};

enum class TUndoRedoCommandDirection : uint8_t { OneBack, OneForward, Specific };

class TUndoRedoCommandParameter : public TCommandParameter {
 public:
  explicit TUndoRedoCommandParameter(TUndoRedoCommandDirection Direction, int32_t SpecificIndex = -1)
      : Direction(Direction), SpecificIndex(SpecificIndex) {}
  TUndoRedoCommandDirection Direction;
  int32_t SpecificIndex;
};

enum class TPurgeMemoryContent : uint8_t { Clipboard, Histories, All };

class TPurgeMemoryCommandParameter : public TCommandParameter {
 public:
  explicit TPurgeMemoryCommandParameter(TPurgeMemoryContent Content) : Content(Content) {}
  TPurgeMemoryContent Content;
};

enum class TCopyToClipboardSource : uint8_t { ActiveLayer, Document };

class TCopyToClipboardCommandParameter : public TCommandParameter {
 public:
  explicit TCopyToClipboardCommandParameter(TCopyToClipboardSource Source) : Source(Source) {}
  TCopyToClipboardSource Source;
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
      : FilterName(std::move(FilterName)), Options(Options) {}
  std::string FilterName;
  TApplyFilterCommandOptions Options;
};

enum class TShowWebsiteSite : uint8_t { OnlineHelp, Support, Custom, Privacy, BetaPortal };

class TShowWebsiteCommandParameter : public TCommandParameter {
 public:
  explicit TShowWebsiteCommandParameter(TShowWebsiteSite Site) : Site(Site) {}
  // A custom address (http or https).
  explicit TShowWebsiteCommandParameter(std::string Url) : Site(TShowWebsiteSite::Custom), CustomUrl(std::move(Url)) {}
  TShowWebsiteSite Site;
  std::string CustomUrl;
};

}  // namespace velvorin
