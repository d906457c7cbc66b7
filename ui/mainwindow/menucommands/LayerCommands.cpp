// The Layer menu commands. Their rules depend on the active layer's place in the
// stack (index 0 is the bottom, the background when the document has one), on layer
// groups and on the layer's extent; Delete and Clear Impasto ask first.
#include <cmath>

#include "commands/LayerContentCommands.h"
#include "commands/LayerStackCommands.h"
#include "commands/SelectionCommands.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "platform/Format.h"
#include "tools/interfaces/LayerTransformTool.h"
#include "tools/interfaces/Tools.h"
#include "tools/interfaces/LayerTransformTool.h"
#include "ui/controls/DialogHelpers.h"
#include "ui/mainwindow/menucommands/MenuCommandRules.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

namespace {

using C = TMenuCommandContext;
using N = TCommandName;

// No null tests here; every caller first checks HasLayer, HasDocument or DocumentData.
TLayerAccess& Layers(const C& X) { return *X.Status().DocumentData()->Layer(); }

bool UnlockedWithDocument(const C& X) { return X.Status().IsUnlocked() && X.Status().HasDocument(); }

// Rule Down: above the lowest free index (1 over a background), or grouped.
bool CanMoveDown(const C& X) {
  auto& s = X.Status();
  if (!s.IsUnlocked() || !s.HasLayer()) return false;
  // Example: with a background at 0 and the active layer at 1, 1 > 1 fails, so the layer cannot go
  // lower unless it is grouped.
  const int32_t lowest = s.HasLayerBackground() ? 1 : 0;
  // A group is judged by its group layer's LowIndex rather than by the active index.
  if (s.IsLayerGroup()) return s.GroupLayer()->LowIndex() > lowest;
  return Layers(X).ActiveIndex() > lowest || s.IsLayerGrouped();
}

// Rule Up: below the top of the stack; a background never moves.
bool CanMoveUp(const C& X) {
  auto& s = X.Status();
  if (!s.IsUnlocked() || !s.HasLayer()) return false;
  // Example: 5 layers give top 4, so a layer at 4 cannot be raised; without a document top is 0.
  const int32_t top = s.HasDocument() ? Layers(X).Count() - 1 : 0;
  // A group compares its own Index, while other layers use the stack's active index.
  if (s.IsLayerGroup()) return s.Layer()->Index() < top;
  return !s.IsLayerBackground() && Layers(X).ActiveIndex() < top;
}

bool GroupHasMembers(const C& X) {
  auto& s = X.Status();
  // Ungroup, Lock Grouped and a group's Merge Down all need at least one linked layer.
  return s.IsLayerGroup() && s.IsUnlocked() && !s.GroupLayer()->LinkedLayers().empty();
}

// Rule Merge: a group merges itself; another layer merges into the layer below when
// that is no group and both have the same options (grouped only into grouped).
bool CanMergeDown(const C& X) {
  auto& s = X.Status();
  if (s.IsLayerGroup()) return GroupHasMembers(X);
  if (!s.IsUnlocked() || !s.HasLayer()) return false;
  const int32_t index = Layers(X).ActiveIndex();
  // Index 0 has no layer below; a null layer below also disables the command.
  if (index <= 0) return false;
  const TPixelLayer* below = Layers(X).GetLayer(index - 1);
  // Options are compared as a whole, so any difference disables the merge.
  return below && below->Style() != TLayerStyle::Group && s.Layer()->Options() == below->Options();
}

// Rule Delete: never the background or the only layer, nor the only group when
// every other layer is inside it.
bool CanDelete(const C& X) {
  auto& s = X.Status();
  if (!s.IsUnlocked() || !s.HasLayer() || s.IsLayerBackground() || Layers(X).Count() <= 1) return false;
  // Example: one group and three layers all inside it give NotGroupedLayer 0, so that group cannot
  // be deleted.
  if (s.IsLayerGroup() && Layers(X).Count(TLayerCountType::GroupLayer) == 1)
    return Layers(X).Count(TLayerCountType::NotGroupedLayer) > 0;
  return true;
}

// Rule Background: the bottom pixel layer becomes the background only when it covers
// the document exactly; a background can always become a layer.
bool CanConvert(const C& X) {
  auto& s = X.Status();
  // Only the bottom pixel layer of the stack can convert, in either direction.
  if (!s.IsUnlocked() || !s.HasLayer() || !s.IsLayerPixel() || Layers(X).ActiveIndex() != 0) return false;
  if (s.IsLayerBackground()) return true;
  const TFloatRect& l = s.Layer()->Location();
  const TDocumentData* document = s.DocumentData();
  // Edges are rounded outward: a layer from 0.4,0 to 799.6,600 in an 800 by 600 document gives 0,
  // 0, 800 and 600, and may become the background.
  return std::floor(l.Left) == 0 && std::floor(l.Top) == 0 && std::ceil(l.Right) == document->Width() &&
         std::ceil(l.Bottom) == document->Height();
}

// Rule Extend: false only when the layer already covers the document.
bool CanExtend(const C& X) {
  // No null test: the Extend row calls this only after IsLayerPixel, through the && short-circuit.
  const TPixelLayer* layer = X.Status().Layer();
  const TDocumentData* document = X.Status().DocumentData();
  // Position is rounded to nearest and size comes from the bitmap: a layer at -10,0 of 820 by 600
  // in an 800 by 600 document reaches 810 and 600, covers it and cannot extend.
  const auto left = static_cast<int32_t>(std::nearbyint(layer->Location().Left));
  const auto top = static_cast<int32_t>(std::nearbyint(layer->Location().Top));
  const int32_t width = layer->Pixel()->Width(), height = layer->Pixel()->Height();
  return !(left <= 0 && top <= 0 && left + width >= document->Width() && top + height >= document->Height());
}

bool CanTransform(const C& X) {
  auto& s = X.Status();
  return s.IsUnlocked() && s.IsLayerPixel() && !s.IsLayerBackground() && s.IsLayerVisible();
}

void Transform(const C& X, TLayerTransformToolMode Mode) {
  // A tool under LayerTransform that is not an ILayerTransformTool makes the command do nothing.
  if (auto tool = std::dynamic_pointer_cast<ILayerTransformTool>(
          X.Service<ITools>()->GetTool(TToolName::LayerTransform)))
    tool->Start(Mode);
}

void Move(const C& X, TMoveLayerDirection Direction) {
  // The index is read when the command runs, so the move follows whichever layer is active then.
  X.Run(N::MoveLayer, std::make_unique<TMoveLayerCommandParameter>(X.ActiveLayerIndex(), Direction));
}

void Mirror(const C& X, TBitmapMirrorKind Kind) {
  X.Run(N::MirrorLayer, std::make_unique<TMirrorLayerCommandParameter>(X.ActiveLayerIndex(), Kind));
}

// Asks inside the factory's action (the interface is blocked), so the document
// command starts ignoring that block.
void DeleteLayer(const C& X) {
  // Capturing X by reference depends on RunAction running the action at once.
  X.RunAction([&X] {
    const auto questions = X.Service<TLayersDialogHelper>();
    // Without a document or active layer nothing is asked and nothing runs.
    const TPixelLayer* layer = X.Status().DocumentData() ? Layers(X).Active() : nullptr;
    if (!layer) return;
    bool deleteGrouped = false;
    // A false answer cancels; the helper fills deleteGrouped, which the command parameter carries
    // on.
    if (!questions->DeleteLayer(layer->Name(), layer->Style() == TLayerStyle::Group, deleteGrouped)) return;
    X.Run(N::DeleteLayer, std::make_unique<TDeleteLayerCommandParameter>(X.ActiveLayerIndex(), deleteGrouped),
          TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
  });
}

// No does not cancel: the relief is then removed without being applied first.
void ClearImpasto(const C& X) {
  X.RunAction([&X] {
    const auto questions = X.Service<TLayersDialogHelper>();
    // The answer only chooses the merge flag; the removal runs either way.
    const bool merge = questions->ApplyImpasto();
    X.Run(N::RemoveLayerImpasto, std::make_unique<TRemoveLayerImpastoCommandParameter>(X.ActiveLayerIndex(), merge),
          TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction});
  });
}

const char* PropertiesDialog(const C& X) {
  // Groups and other layers share SetLayerProperties but open different forms.
  return X.Status().IsLayerGroup() ? "TLayerGroupPropertiesForm" : "TLayerPropertiesForm";
}

// Each row gives a class name, a visibility rule (null means always visible), an enabled rule and
// an action. The array is static, so the references TTableMenuCommand keeps to rows stay valid.
const TMenuCommandRow Rows[] = {
    {"TNewPixelLayerCommand", nullptr, UnlockedWithDocument,
     [](const C& X) { X.RunDialog(N::NewLayer, "TNewPixelLayerForm"); }},
    {"TNewGroupLayerCommand", nullptr, UnlockedWithDocument,
     [](const C& X) { X.RunDialog(N::NewLayer, "TNewGroupLayerForm"); }},
    {"TConvertLayerCommand", nullptr, CanConvert,
     [](const C& X) {
       // Background to layer goes through a dialog, while layer to background runs at once and
       // fills with the current background color.
       if (X.Status().IsLayerBackground()) {
         X.RunDialog(N::BackgroundToLayer, "TBackgroundToLayerForm");
         return;
       }
       X.Run(N::LayerToBackground, std::make_unique<TLayerToBackgroundCommandParameter>(
                                       X.ActiveLayerIndex(), X.Service<IColors>()->GetBackgroundColor()));
     }},
    {"TDuplicateLayerCommand", nullptr,
     [](const C& X) { return X.Status().IsUnlocked() && X.Status().HasLayer(); },
     [](const C& X) { X.RunDialog(N::DuplicateLayer, "TDuplicateLayerForm"); }},
    {"TDeleteLayerCommand", nullptr, CanDelete, DeleteLayer},
    {"TLayerPropertiesCommand", nullptr,
     [](const C& X) {
       auto& s = X.Status();
       // A background has no properties command.
       return s.IsUnlocked() && s.HasLayer() && !s.IsLayerBackground();
     },
     [](const C& X) { X.RunDialog(N::SetLayerProperties, PropertiesDialog(X)); }},
    {"TRemoveLayerImpastoCommand", nullptr,
     [](const C& X) {
       auto& s = X.Status();
       // The impasto of a group cannot be cleared.
       return s.IsUnlocked() && !s.IsLayerGroup() && s.IsLayerImpasto();
     },
     ClearImpasto},
    {"TExtendLayerCommand", nullptr,
     [](const C& X) {
       auto& s = X.Status();
       // These are the transform conditions plus CanExtend, which must come last because it
       // dereferences the pixel layer.
       return s.IsUnlocked() && s.IsLayerPixel() && !s.IsLayerBackground() && s.IsLayerVisible() && CanExtend(X);
     },
     [](const C& X) { X.Run(N::ExtendLayer, std::make_unique<TExtendLayerCommandParameter>(X.ActiveLayerIndex())); }},
    {"TRasterizeLayerCommand", nullptr, [](const C& X) { return X.Status().IsUnlocked() && X.Status().IsLayerText(); },
     [](const C& X) {
       X.Run(N::RasterizeLayer, std::make_unique<TRasterizeLayerCommandParameter>(X.ActiveLayerIndex()));
     }},
    {"TSendLayerToBackCommand", nullptr, CanMoveDown, [](const C& X) { Move(X, TMoveLayerDirection::SendToBack); }},
    {"TSendLayerBackwardCommand", nullptr, CanMoveDown, [](const C& X) { Move(X, TMoveLayerDirection::SendBackward); }},
    {"TBringLayerToFrontCommand", nullptr, CanMoveUp, [](const C& X) { Move(X, TMoveLayerDirection::BringToFront); }},
    {"TBringLayerForwardCommand", nullptr, CanMoveUp, [](const C& X) { Move(X, TMoveLayerDirection::BringForward); }},
    {"TUngroupLayersCommand", nullptr, GroupHasMembers,
     [](const C& X) {
       X.Run(N::UngroupLayers, std::make_unique<TUngroupLayersCommandParameter>(X.ActiveLayerIndex()));
     }},
    {"TLockGroupedLayerCommand", nullptr, GroupHasMembers,
     [](const C& X) { X.RunDialog(N::LockGroupedLayer, "TLockGroupedLayerForm"); }},
    {"TMergeLayerDownCommand", nullptr, CanMergeDown,
     [](const C& X) {
       X.Run(N::MergeLayerDown, std::make_unique<TMergeLayerDownCommandParameter>(X.ActiveLayerIndex()));
     }},
    {"TMergeVisibleLayerCommand", nullptr,
     [](const C& X) { return UnlockedWithDocument(X) && LayerCount(X) > 1 && X.Status().IsLayerVisible(); },
     [](const C& X) {
       // Merge Visible needs the active layer visible, and that layer's index goes into the
       // parameter.
       X.Run(N::MergeVisibleLayer, std::make_unique<TMergeVisibleLayerCommandParameter>(X.ActiveLayerIndex()));
     }},
    {"TFlattenLayerCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && LayerCount(X) > 1; },
     [](const C& X) { X.Run(N::FlattenLayer, std::make_unique<TFlattenLayerCommandParameter>()); }},
    {"TFreeLayerTransformCommand", nullptr, CanTransform,
     [](const C& X) { Transform(X, TLayerTransformToolMode::Free); }},
    {"TScaleLayerTransformCommand", nullptr, CanTransform,
     [](const C& X) { Transform(X, TLayerTransformToolMode::Scale); }},
    {"TRotateLayerTransformCommand", nullptr, CanTransform,
     [](const C& X) { Transform(X, TLayerTransformToolMode::Rotate); }},
    {"TSkewLayerTransformCommand", nullptr, CanTransform,
     [](const C& X) { Transform(X, TLayerTransformToolMode::Skew); }},
    {"TMirrorLayerHorizontalCommand", nullptr, CanTransform,
     [](const C& X) { Mirror(X, TBitmapMirrorKind::Horizontal); }},
    {"TMirrorLayerVerticalCommand", nullptr, CanTransform, [](const C& X) { Mirror(X, TBitmapMirrorKind::Vertical); }},
};

}  // namespace

// The span refers to the static Rows array, which lasts for the whole program.
std::span<const TMenuCommandRow> LayerMenuCommands() { return Rows; }

}  // namespace velvorin
