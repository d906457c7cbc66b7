/*
 * Declares the undo-redo parameter with its direction and index, the plain purge parameter, and
 * TUndoRepaint. TUndoRepaint turns the restore options a history step reports into the refresh
 * Update performs. UndoRedo keeps those options in FOptions between Execute and Update.
 */
#pragma once
// UndoRedo moves the active document along its undo history and repaints what the
// restored step says; PurgeMemory clears the program clipboard, the document's
// history, or both.
#include <memory>

#include "commands/EventsItem.h"
#include "commands/interfaces/Clipboard.h"
#include "document/history/Item.h"
#include "platform/Container.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

enum class TUndoRedoCommandDirection : uint8_t { OneBack, OneForward, Specific };
VELVORIN_ENUM_NAMES(TUndoRedoCommandDirection, "OneBack", "OneForward", "Specific");

struct TUndoRedoValues {
  // A reset parameter is Specific with index -1, which CanExecute reports as NotSupported.
  TUndoRedoCommandDirection FDirection = TUndoRedoCommandDirection::Specific;
  int32_t FSpecificIndex = -1;
};
class TUndoRedoCommandParameter : public TCommandEventsItemOf<TUndoRedoCommandParameter, TUndoRedoValues> {
 public:
  TUndoRedoCommandParameter() = default;
  // OneBack and OneForward ignore the index, so the default suits them.
  TUndoRedoCommandParameter(TUndoRedoCommandDirection Direction, int32_t SpecificIndex = -1)
      : TCommandEventsItemOf({Direction, SpecificIndex}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// Clipboard clears only the clipboard, Histories only the document history, All both.
enum class TPurgeMemoryContent : uint8_t { Clipboard, Histories, All };
// Not an events item, so the events executor does not replay purges.
class TPurgeMemoryCommandParameter : public TCommandParameter {
 public:
  explicit TPurgeMemoryCommandParameter(TPurgeMemoryContent Content) : FContent(Content) {}
  TPurgeMemoryContent FContent;
};

// The view refresh a restored step asks for.
struct TUndoRepaint {
  // Makes Update repaint the whole document area.
  bool ViewportRepaint = false;
  // Makes Update apply Option to Area.
  bool AreaRepaint = false;
  TRect Area;
  // Also decides whether Update refreshes layer previews: only a value other than Repaint
  // refreshes them.
  TDocumentUpdateOption Option = TDocumentUpdateOption::Repaint;
  static TUndoRepaint From(const THistoryItemRestoreOptions& Options);
};

class TUndoRedoCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames>;
  explicit TUndoRedoCommand(std::shared_ptr<IFrames> Frames) : FFrames(std::move(Frames)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IFrames> FFrames;
  // Reset and filled by the history step in Execute, then read by Update.
  THistoryItemRestoreOptions FOptions;
};

class TPurgeMemoryCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, IClipboard>;
  TPurgeMemoryCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<IClipboard> Clipboard)
      : FFrames(std::move(Frames)), FClipboard(std::move(Clipboard)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IClipboard> FClipboard;
};

}  // namespace velvorin
