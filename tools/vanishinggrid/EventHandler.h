#pragma once
// The perspective grid's two vanishing points and their horizon lines dragged with the
// mouse: the hit test of the handles (ten screen pixels around each), the drag with
// one undo step recorded at its first move, the coordinates popup and the cursors.
// Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/EnumNames.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// P1Line and P2Line move a point vertically (its horizon), P3Line moves point 2
// horizontally (the vertical line through it).
enum class TPerspectiveGridDragItem : uint8_t { None, P1Point, P1Line, P2Point, P2Line, P3Line };
VELVORIN_ENUM_NAMES(TPerspectiveGridDragItem, "None", "P1Point", "P1Line", "P2Point", "P2Line", "P3Line");

// One undo step "Perspective Grid tool" holding the document's perspective values; none
// without history or while another step is open.
void AddPerspectiveGridUndoStep(TDocumentData* Data, ILocalization* Localization);

class TPerspectiveGridToolEventHandler {
 public:
  TPerspectiveGridToolEventHandler(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IQuickInfo> QuickInfo,
                                   std::shared_ptr<ILocalization> Localization, std::shared_ptr<IFrames> Frames);

  bool CanHandle(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor);

  // None without data or while the perspective grid is hidden; point 1 wins.
  TPerspectiveGridDragItem GetDragItem(int32_t DocumentID, const TPoint& Pos);
  TPerspectiveGridDragItem DragItem() const { return FDragItem; }
  std::string CoordinatesText();

 private:
  void MoveDragItem(int32_t DocumentID, const TPoint& Pos);
  void RecordUndo(int32_t DocumentID);

  TPerspectiveGridDragItem FDragItem = TPerspectiveGridDragItem::None;
  bool FNeedUndo = false;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
