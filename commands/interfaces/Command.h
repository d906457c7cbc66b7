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

// What CanExecute answers; only Ok lets a command run. The factory shows a fixed
// message for each of the others.
enum class TCanExecuteResult : uint8_t { Ok, OutOfMemory, SizeNotSupported, InvalidParameter, FileNotSupported, NotSupported };
VELVORIN_ENUM_NAMES(TCanExecuteResult, "Ok", "OutOfMemory", "SizeNotSupported", "InvalidParameter",
                    "FileNotSupported", "NotSupported");

class IDocument;

// One request may carry several parameter objects; the command runs once for each.
using TCommandParameters = std::vector<std::unique_ptr<TCommandParameter>>;
using TCommandAction = std::function<void()>;
// Called once per parameter with what Execute returned (False when refused).
using TCommandResult = std::function<void(bool Success)>;

// One named document command. A fresh object serves one request: CanExecute and
// Execute run on the thread that runs the request (a pool thread, or the requester's
// for synchronous requests), Update on the main thread after Execute returned True.
class ICommand {
 public:
  virtual ~ICommand() = default;
  // Decides whether the request can run; changes nothing. Document may be null.
  virtual TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) = 0;
  // True when something changed that must be shown and recorded.
  virtual bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) = 0;
  // May replace Document (a window it opened, or null): the factory then refreshes
  // and records into that one, and hands it to the next parameter of the request.
  virtual void Update(std::shared_ptr<IDocument>& Document) = 0;
  // Whether the runs of this command hold their document for themselves; a command
  // that only starts other requests on it (a playback) answers False.
  virtual bool HoldsDocument() const { return true; }
};

// A modal window that collects a command's values. Main thread only.
class ICommandDialog {
 public:
  virtual ~ICommandDialog() = default;
  // True when the user confirmed.
  virtual bool ShowModal() = 0;
  // A new parameter object after the user confirmed; the caller owns it.
  virtual std::unique_ptr<TCommandParameter> GetParameter() = 0;
};
// Makes the dialog window of a dialog request (the dialog "class").
using TCommandDialogClass = std::function<std::unique_ptr<ICommandDialog>()>;

class ICommandFactory {
 public:
  virtual ~ICommandFactory() = default;
  // Runs the command registered under CommandName once with Parameter, for the active
  // document. The outcome shows only in its effects.
  virtual void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter,
                       TCommandOptions Options) = 0;
  // Runs Action inside the factory's bookkeeping: at once on this thread unless Async,
  // nothing at all while the application is blocked (unless Options says otherwise);
  // an exception from Action is reported, not raised further.
  virtual void Execute(bool Async, TCommandAction Action, TCommandOptions Options) = 0;
  void Execute(bool Async, TCommandAction Action) { Execute(Async, std::move(Action), TCommandOptions{}); }
  // Names of the executions under way, oldest first.
  virtual std::vector<std::string> GetExecuting() = 0;

  // The full list form: the command runs once per parameter, in order, for Document
  // (null: no document). With DoNotReleaseParameter the factory never frees a
  // parameter; the requester keeps it, unless it reached an event list.
  virtual void Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
                       TCommandParameters Parameters, TCommandOptions Options, TCommandResult AResult) {}
  // The dialog form, main thread only: shows the window with the application
  // blocked and runs the command with its parameter when the user confirms.
  virtual void Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
                       const TCommandDialogClass& DialogClass, TCommandOptions Options) {}
  // The same for the active document.
  virtual void Execute(const std::string& CommandName, const TCommandDialogClass& DialogClass,
                       TCommandOptions Options) {}

  void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter) {
    Execute(CommandName, std::move(Parameter), TCommandOptions{});
  }
  void Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
               std::unique_ptr<TCommandParameter> Parameter, TCommandOptions Options = {},
               TCommandResult AResult = nullptr) {
    TCommandParameters parameters;
    parameters.push_back(std::move(Parameter));
    Execute(Document, CommandName, std::move(parameters), Options, std::move(AResult));
  }
};

}  // namespace velvorin
