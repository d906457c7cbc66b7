#pragma once
// The vocabulary every requester of a document command shares: command names,
// request options and the factory that runs requests.
//
// A command is requested by the identifier of its TCommandName value, never by a
// hand-typed string. Recorded parameters carry the events item id 1000 + ordinal,
// so the order of TCommandName is part of the recording format.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TCommandName : uint8_t {
  NewDocument, SetLayerVisibility, SetLayerBlendMode, SetLayerLocking, NewLayer, OpenDocument, SaveDocument,
  CloseDocument, ApplyFilter, ShowWebsite, SetLayerProperties, UndoRedo, DeleteLayer, DuplicateLayer,
  MergeLayerDown, FlattenLayer, MergeVisibleLayer, MoveLayer, UngroupLayers, LockGroupedLayer, BackgroundToLayer,
  RemoveLayerImpasto, ExtendLayer, SetLayerOpacity, CheckForUpdates, ShowAbout, ShowSystemInformation, PurgeMemory,
  OpenEvents, SaveEvents, CaptureColorSet, NewSelection, DeleteSelection, SetSelectionProperties,
  DuplicateSelection, CopyToClipboard, PasteFromClipboard, CutToClipboard, ClearLayerContent, ConvertDocument,
  DuplicateDocument, FillLayer, SetImpastoProperties, ResizeDocument, ScaleDocument, RotateDocument,
  FreeRotateDocument, MirrorDocument, CropDocument, SelectAll, Deselect, SelectInverse, FeatherSelection,
  ModifySelection, GrowSelection, LoadSelection, SaveSelection, ShowGrid, AddGuide, ClearGuides, LockGuides,
  ShowImpasto, RasterizeLayer, SetActiveLayer, MirrorLayer, DeskewDocument, ShowPreferences, ImportDocument,
  ShowKeyboardShortcutsEditor, ShowFileInformation, ShowPresetManager, CaptureCaptured, CapturePaper,
  CaptureImagestamp, CaptureGradient, EditPreset, MapGradient, PrintDocument, SelectLayerContent,
  LayerToBackground, SeamCarveLayer, SendFeedback, ShowPenCalibration, CloneDocument
};

VELVORIN_ENUM_NAMES(TCommandName,
    "NewDocument", "SetLayerVisibility", "SetLayerBlendMode", "SetLayerLocking", "NewLayer", "OpenDocument",
    "SaveDocument", "CloseDocument", "ApplyFilter", "ShowWebsite", "SetLayerProperties", "UndoRedo", "DeleteLayer",
    "DuplicateLayer", "MergeLayerDown", "FlattenLayer", "MergeVisibleLayer", "MoveLayer", "UngroupLayers",
    "LockGroupedLayer", "BackgroundToLayer", "RemoveLayerImpasto", "ExtendLayer", "SetLayerOpacity",
    "CheckForUpdates", "ShowAbout", "ShowSystemInformation", "PurgeMemory", "OpenEvents", "SaveEvents",
    "CaptureColorSet", "NewSelection", "DeleteSelection", "SetSelectionProperties", "DuplicateSelection",
    "CopyToClipboard", "PasteFromClipboard", "CutToClipboard", "ClearLayerContent", "ConvertDocument",
    "DuplicateDocument", "FillLayer", "SetImpastoProperties", "ResizeDocument", "ScaleDocument", "RotateDocument",
    "FreeRotateDocument", "MirrorDocument", "CropDocument", "SelectAll", "Deselect", "SelectInverse",
    "FeatherSelection", "ModifySelection", "GrowSelection", "LoadSelection", "SaveSelection", "ShowGrid",
    "AddGuide", "ClearGuides", "LockGuides", "ShowImpasto", "RasterizeLayer", "SetActiveLayer", "MirrorLayer",
    "DeskewDocument", "ShowPreferences", "ImportDocument", "ShowKeyboardShortcutsEditor", "ShowFileInformation",
    "ShowPresetManager", "CaptureCaptured", "CapturePaper", "CaptureImagestamp", "CaptureGradient", "EditPreset",
    "MapGradient", "PrintDocument", "SelectLayerContent", "LayerToBackground", "SeamCarveLayer", "SendFeedback",
    "ShowPenCalibration", "CloneDocument");
static_assert(EnumCount<TCommandName>() == size_t(TCommandName::CloneDocument) + 1, "one name per command");

// The name a command is registered and requested under.
inline std::string CommandNameText(TCommandName Name) { return EnumName(Name); }

// Bit n of the stored set is the option of ordinal n.
enum class TCommandOption : uint8_t {
  IgnoreBlockedUserInteraction,  // start even while the application is blocked
  DoNotReleaseParameter,         // the requester keeps the parameter objects
  ExecuteSynchronous,            // run on the requesting thread, not a pool task
  Silent,                        // no message when the command refuses
  DoNotBlockUserInteraction      // leave the application usable while it runs
};
using TCommandOptions = TEnumSet<TCommandOption>;

// Base of every command parameter object; from the request on the factory owns it.
class TCommandParameter {
 public:
  virtual ~TCommandParameter() = default;
};

using TCommandAction = std::function<void()>;
using TCommandParameters = std::vector<std::unique_ptr<TCommandParameter>>;
// Called after the command on the thread that ran it: true when Execute succeeded.
using TCommandResult = std::function<void(bool Success)>;

class IDocument;

// A dialog form that yields the parameter of its command when closed with OK;
// registered under ICommandDialog and its class name ("TFillLayerForm").
class ICommandDialog {
 public:
  virtual ~ICommandDialog() = default;
  // Shows the dialog modally on the main thread; true when it closed with OK.
  virtual bool Execute() = 0;
  // The parameter the user chose; the caller owns it.
  virtual std::unique_ptr<TCommandParameter> GetParameter() = 0;
};

// Names the dialog form class a command runs with.
struct TCommandDialogClass {
  std::string Name;
};

class ICommandFactory {
 public:
  virtual ~ICommandFactory() = default;
  // Runs the command registered under CommandName once with Parameter, for the active
  // document. The outcome shows only in its effects.
  virtual void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter,
                       TCommandOptions Options) = 0;
  // Runs the command once per parameter, in order, under one request.
  virtual void Execute(const std::string& CommandName, TCommandParameters Parameters, TCommandOptions Options) = 0;
  // As the first form; Result hears whether it succeeded.
  virtual void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter,
                       TCommandResult Result) = 0;
  // For that document instead of the active one.
  virtual void Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
                       std::unique_ptr<TCommandParameter> Parameter, TCommandOptions Options) = 0;
  // Shows the dialog of that class on the active document and, after OK, runs the
  // command with the parameter the dialog gives.
  virtual void Execute(const std::string& CommandName, const TCommandDialogClass& DialogClass) = 0;
  // Runs Action inside the factory's bookkeeping: at once on this thread unless Async,
  // nothing at all while the application is blocked (unless Options says otherwise);
  // an exception from Action is reported, not raised further.
  virtual void Execute(bool Async, TCommandAction Action, TCommandOptions Options) = 0;
  void Execute(bool Async, TCommandAction Action) { Execute(Async, std::move(Action), TCommandOptions{}); }
  // Names of the executions under way, oldest first.
  virtual std::vector<std::string> GetExecuting() = 0;
};

}  // namespace velvorin
