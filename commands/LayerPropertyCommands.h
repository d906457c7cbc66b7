/*
 * Declares the parameter classes and command classes for single-layer property changes and the
 * active-layer switch. Each parameter wraps a plain values struct whose fields are published by
 * name. Most parameters can be built from either a stack index or a layer pointer, and a null
 * pointer turns into index -1. Every command derives from TLayerCommandBase, which holds the
 * frames and localization services and the FLayer that Execute sets and Update reads, so Update
 * must follow the Execute whose results it reports.
 */
#pragma once
// The commands that change one property of one layer, or which layer is active:
// SetLayerVisibility, SetLayerBlendMode, SetLayerLocking, SetLayerProperties,
// SetLayerOpacity and SetActiveLayer.
#include <memory>

#include "commands/EventsItem.h"
#include "platform/Container.h"
#include "document/Layer.h"
#include "services/interfaces/Localization.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

using K = TEventsPropertyKind;

// A layer's stack index; -1 for none.
int32_t LayerIndexOf(const TPixelLayer* Layer);
// The active layer's stack index of a window's document; -1 without one.
int32_t ActiveLayerIndexOf(const IDocument* Document);

// LayerIndex -1 is the default and names no layer; FValue is the visibility to apply.
struct TSetLayerVisibilityValues {
  int32_t FLayerIndex = -1;
  bool FValue = false;
};
class TSetLayerVisibilityCommandParameter
    : public TCommandEventsItemOf<TSetLayerVisibilityCommandParameter, TSetLayerVisibilityValues> {
 public:
  using T = TSetLayerVisibilityCommandParameter;
  TSetLayerVisibilityCommandParameter() = default;
  TSetLayerVisibilityCommandParameter(int32_t LayerIndex, bool Value)
      : TCommandEventsItemOf({LayerIndex, Value}) {}
  // The pointer form delegates to the index form by way of LayerIndexOf, so a null layer becomes
  // index -1.
  TSetLayerVisibilityCommandParameter(const TPixelLayer* Layer, bool Value) : T(LayerIndexOf(Layer), Value) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TSetLayerBlendModeValues {
  int32_t FLayerIndex = -1;
  // Blend is the default mode for a parameter built without a value.
  TTesselBlendMode FValue = TTesselBlendMode::Blend;
};
class TSetLayerBlendModeCommandParameter
    : public TCommandEventsItemOf<TSetLayerBlendModeCommandParameter, TSetLayerBlendModeValues> {
 public:
  using T = TSetLayerBlendModeCommandParameter;
  TSetLayerBlendModeCommandParameter() = default;
  TSetLayerBlendModeCommandParameter(int32_t LayerIndex, TTesselBlendMode Value)
      : TCommandEventsItemOf({LayerIndex, Value}) {}
  TSetLayerBlendModeCommandParameter(const TPixelLayer* Layer, TTesselBlendMode Value)
      : T(LayerIndexOf(Layer), Value) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TSetLayerLockingValues {
  int32_t FLayerIndex = -1;
  // FValue is applied as a whole set through SetLocking and is published as a set property.
  TLayerLocking FValue;
};
class TSetLayerLockingCommandParameter
    : public TCommandEventsItemOf<TSetLayerLockingCommandParameter, TSetLayerLockingValues> {
 public:
  using T = TSetLayerLockingCommandParameter;
  TSetLayerLockingCommandParameter() = default;
  TSetLayerLockingCommandParameter(int32_t LayerIndex, TLayerLocking Value)
      : TCommandEventsItemOf({LayerIndex, Value}) {}
  TSetLayerLockingCommandParameter(const TPixelLayer* Layer, TLayerLocking Value) : T(LayerIndexOf(Layer), Value) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// Color and position are held in their events forms; Execute converts them back with the matching
// helpers.
struct TSetLayerPropertiesValues {
  int32_t FLayerIndex = -1;
  std::string FName;
  TEventsLayerColor FColor;
  TEventsPoint FPosition = TEventsPointHelper::Create(TPoint{0, 0});
  // Opacity defaults to 100, the same value the short constructors pass.
  uint8_t FOpacity = 100;
  TTesselBlendMode FBlendMode = TTesselBlendMode::Blend;
};
class TSetLayerPropertiesCommandParameter
    : public TCommandEventsItemOf<TSetLayerPropertiesCommandParameter, TSetLayerPropertiesValues> {
 public:
  using T = TSetLayerPropertiesCommandParameter;
  TSetLayerPropertiesCommandParameter() = default;
  TSetLayerPropertiesCommandParameter(int32_t LayerIndex, const std::string& Name, const TLayerColor& Color,
                                      TPoint Position, uint8_t Opacity, TTesselBlendMode BlendMode)
      : TCommandEventsItemOf({LayerIndex, Name, TEventsLayerColorHelper::Create(Color),
                              TEventsPointHelper::Create(Position), Opacity, BlendMode}) {}
  TSetLayerPropertiesCommandParameter(const TPixelLayer* Layer, const std::string& Name, const TLayerColor& Color,
                                      TPoint Position, uint8_t Opacity, TTesselBlendMode BlendMode)
      : T(LayerIndexOf(Layer), Name, Color, Position, Opacity, BlendMode) {}
  // The short forms pass position (0, 0), opacity 100 and Blend. For a non-group layer, Execute
  // applies these values, so the layer also moves to the origin and loses its blend mode and
  // opacity; only groups are changed by name and color alone.
  TSetLayerPropertiesCommandParameter(int32_t LayerIndex, const std::string& Name, const TLayerColor& Color)
      : T(LayerIndex, Name, Color, TPoint{0, 0}, 100, TTesselBlendMode::Blend) {}
  TSetLayerPropertiesCommandParameter(const TPixelLayer* Layer, const std::string& Name, const TLayerColor& Color)
      : T(LayerIndexOf(Layer), Name, Color) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TSetLayerOpacityValues {
  int32_t FLayerIndex = -1;
  // The opacity value is compared and applied as given; no range is enforced here.
  uint8_t FValue = 100;
  // When set, Execute folds the change into the current history entry if that entry is a matching
  // opacity step.
  bool FMergeUndo = false;
};
class TSetLayerOpacityCommandParameter
    : public TCommandEventsItemOf<TSetLayerOpacityCommandParameter, TSetLayerOpacityValues> {
 public:
  TSetLayerOpacityCommandParameter() = default;
  TSetLayerOpacityCommandParameter(int32_t LayerIndex, uint8_t Value, bool MergeUndo)
      : TCommandEventsItemOf({LayerIndex, Value, MergeUndo}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TSetActiveLayerValues {
  int32_t FLayerIndex = -1;
};
class TSetActiveLayerCommandParameter
    : public TCommandEventsItemOf<TSetActiveLayerCommandParameter, TSetActiveLayerValues> {
 public:
  TSetActiveLayerCommandParameter() = default;
  // Both constructors are explicit, so neither an integer nor a layer pointer converts silently
  // into a parameter; a null layer gives -1, which CanExecute rejects.
  explicit TSetActiveLayerCommandParameter(int32_t LayerIndex) : TCommandEventsItemOf({LayerIndex}) {}
  explicit TSetActiveLayerCommandParameter(const TPixelLayer* Layer)
      : TSetActiveLayerCommandParameter(LayerIndexOf(Layer)) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// The services of the layer commands.
class TLayerCommandBase : public ICommand {
 public:
  // The frames and localization services are moved into the fields and shared by every command of
  // this kind.
  TLayerCommandBase(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization)
      : FFrames(std::move(Frames)), FLocalization(std::move(Localization)) {}

 protected:
  // Repaints Area (Rebuild) when it is not empty.
  static void Repaint(IDocument& Document, const TRect& Area);
  // Updates the layer list and the history views after each Execute.
  std::shared_ptr<IFrames> FFrames;
  // Translates captions; it is null for TSetActiveLayerCommand, whose methods never use it.
  std::shared_ptr<ILocalization> FLocalization;
  // A raw pointer into the document's layer stack, set by Execute and read by the following
  // Update. It is null after a failed lookup, and Update then returns early.
  TPixelLayer* FLayer = nullptr;
};

// Showing or hiding a layer is an undo step of its own (a painter toggling an eye by
// mistake takes it back with undo); a group's step holds its members too.
class TSetLayerVisibilityCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization>;
  using TLayerCommandBase::TLayerCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
};

// Records an undo step on every Execute, even when the blend mode is unchanged; groups and
// background layers are refused.
class TSetLayerBlendModeCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization>;
  using TLayerCommandBase::TLayerCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
};

// Applies locking without any history step and refreshes only the frames, with no repaint.
class TSetLayerLockingCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization>;
  using TLayerCommandBase::TLayerCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
};

// Applies name and color to any layer except the background, and also applies position, blend mode
// and opacity when the layer is not a group.
class TSetLayerPropertiesCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization>;
  using TLayerCommandBase::TLayerCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  // The layer's bounds before the move, so that Update can repaint the vacated area; empty when
  // the layer is a group.
  TRect FOriginalBounds;
};

// Can merge consecutive changes into one undo entry when the parameter asks for it.
class TSetLayerOpacityCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization>;
  using TLayerCommandBase::TLayerCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  // Set by Execute when the opacity really differed; only then does Update repaint.
  bool FChanged = false;
};

class TSetActiveLayerCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames>;
  // Only the frames are injected; no localization is needed because this command records no
  // captioned step.
  explicit TSetActiveLayerCommand(std::shared_ptr<IFrames> Frames) : TLayerCommandBase(std::move(Frames), nullptr) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
};

}  // namespace velvorin
