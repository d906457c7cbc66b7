#pragma once
// The text tool: a left click starts an edit of the topmost visible text layer under
// the pointer or of a new text layer at the click; keys then edit its lines around a
// blinking caret, the layer being rendered again after each change; a click outside
// the layer applies the edit (one undo step, one events item), Escape cancels it. The
// font settings are the new layer's, follow the active text layer and restyle it when
// changed. During an edit the main menu, the palettes but the options and the text
// palette, and document switching are blocked. Main thread.
#include <QTimer>
#include <memory>

#include "commands/interfaces/Command.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/Overlay.h"
#include "tools/OverlayHolder.h"
#include "tools/interfaces/TextTool.h"
#include "tools/text/Editor.h"
#include "tools/text/KeyHandler.h"
#include "tools/text/Settings.h"
#include "workspace/interfaces/Frames.h"

class QKeyEvent;

namespace velvorin {

// A key event as the text tool takes it: the virtual key, and the typed character
// from the event's text (its case and composition kept; none for a dead key).
TToolKeyboardEventData TextToolKeyFromEvent(const QKeyEvent& Event);

enum class TCaretMode : uint8_t { Blink, Fixed };

// The caret and the baselines of the edited text over the document view.
class TTextToolEditOverlay : public TBaseToolShapeOverlay {
 public:
  explicit TTextToolEditOverlay(TTesselOverlayCollection* Collection);
  ~TTextToolEditOverlay() override;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TTextToolEditOverlay>; }

  void Setup(TLayerTextRenderer* Renderer, TTextLayer* Layer, TTextToolCaret* Caret);
  void SetBaseLine(bool Value);
  void SetCaretTimer(bool Value);
  // Rebuilds the baseline marks.
  void Update();
  // The caret shown steadily while a key is handled, then at its new place.
  void LockCaret();
  void UnlockCaret();
  // One blink step.
  void BlinkNow();
  const TRect& CaretRect() const { return FCaretRect; }
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;

 private:
  TPoint DocumentToViewport(const TPoint& P) const;
  void HideCaret();

  TLayerTextRenderer* FRenderer = nullptr;
  TTextLayer* FLayer = nullptr;
  TTextToolCaret* FCaret = nullptr;
  bool FBaseLine = false;
  std::unique_ptr<QTimer> FCaretTimer;
  int32_t FCaretLock = 0;
  int32_t FCaretTag = 0;
  TRect FCaretRect{};
  TCaretMode FCaretMode = TCaretMode::Blink;
};

class TTextTool : public TBaseTool,
                  public ITextTool,
                  public IToolMouseEvents,
                  public IToolKeyboardEvents,
                  public IToolDocumentEvents,
                  public IToolLayerEvents,
                  public IToolEvents,
                  public IToolReset,
                  public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, IUserInteraction, ICheck, IClipboard,
                                    IFrames, ILocalization, ICommandFactory, IFontsManager>;
  TTextTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
            std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IUserInteraction> UserInteraction,
            std::shared_ptr<ICheck> Check, std::shared_ptr<IClipboard> Clipboard, std::shared_ptr<IFrames> Frames,
            std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICommandFactory> CommandFactory,
            std::shared_ptr<IFontsManager> FontsManager);
  ~TTextTool() override;

  TToolName Name() override { return TToolName::Text; }
  void Initialize() override;
  TToolOptions GetOptions() override;
  void Reset() override;

  // ITextTool.
  void Start() override;
  void Apply() override;
  void Cancel() override;
  void Update(TTextLayer* Layer) override;
  void ResetFont() override;
  std::string GetFont() override { return FSettings.FFont; }
  void SetFont(const std::string& Value) override;
  uint16_t GetFontSize() override { return FSettings.FSize; }
  void SetFontSize(uint16_t Value, bool MergeUndo) override;
  TLayerFontStyle GetFontStyle() override { return FSettings.FStyle; }
  void SetFontStyle(TLayerFontStyle Value) override;
  bool GetFontAntiAlias() override { return FSettings.FAntiAlias; }
  void SetFontAntiAlias(bool Value) override;
  TColorRGB8 GetFontColor() override { return FSettings.FColor; }
  void SetFontColor(const TColorRGB8& Value) override;
  bool GetFontStrikeout() override { return FSettings.FStrikeout; }
  void SetFontStrikeout(bool Value) override;
  bool GetFontUnderline() override { return FSettings.FUnderline; }
  void SetFontUnderline(bool Value) override;
  bool GetFontKerning() override { return FSettings.FKerning; }
  void SetFontKerning(bool Value) override;
  bool GetFontAllCaps() override { return FSettings.FAllCaps; }
  void SetFontAllCaps(bool Value) override;
  int16_t GetFontTracking() override { return FSettings.FTracking; }
  void SetFontTracking(int16_t Value, bool MergeUndo) override;
  uint16_t GetFontLeading() override { return FSettings.FLeading; }
  void SetFontLeading(uint16_t Value, bool MergeUndo) override;
  TLayerTextAlignment GetTextAlignment() override { return FSettings.FAlignment; }
  void SetTextAlignment(TLayerTextAlignment Value) override;

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void KeyboardUp(int32_t DocumentID, const TToolKeyboardEventData& Data) override;
  void DocumentClose(int32_t, bool& CanClose) override { CanClose = !FToolInUse; }
  void DocumentChanged(int32_t, int32_t NewDocumentID) override { ReadLayerSettings(NewDocumentID, -1); }
  void DocumentUpdated(int32_t) override {}
  void LayerChanged(int32_t DocumentID, int32_t, int32_t NewIndex) override { ReadLayerSettings(DocumentID, NewIndex); }
  void Activated() override;
  void Deactivated() override {}
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  void Start(int32_t DocumentID, TTextToolMode Mode, const TPoint& StartPos, int32_t OriginalLayerIndex);
  void Apply(int32_t DocumentID);
  void Cancel(int32_t DocumentID);

  // The option record the option panel binds to.
  TTextToolSettings& Settings() { return FSettings; }
  bool IsEditing() const { return FIsEditing; }
  int32_t EditedDocumentID() const { return FDocumentID; }
  TTextLayer* EditedLayer() const { return FLayer; }
  TTextToolCaret* Caret() const { return FCaret.get(); }
  TTextToolEditOverlay* Overlay() const { return FOverlay.Get(); }

 private:
  enum class TInput : uint8_t { None, Mouse, Keyboard };
  enum class TMouseMode : uint8_t { None, SelectCreate, Apply, SetCaret };

  void ApplySettings(bool MergeUndo);
  // A style the face lacks becomes the first of Regular, Bold, Italic, BoldItalic it has.
  void CheckFontStyle();
  bool UpdateLayer(int32_t DocumentID, int32_t LayerIndex, bool MergeUndo);
  void ReadLayerSettings(int32_t DocumentID, int32_t Index);
  TTextLayer* TextLayerAt(int32_t DocumentID, const TPoint& Pos);
  bool InsideEditedLayer(const TPoint& Pos) const;
  void StartEdit(int32_t DocumentID, const TPoint& Pos);
  void EditingStarted(int32_t DocumentID);
  void EditingStopped(int32_t DocumentID, bool Apply);
  void ApplyChange(int32_t DocumentID, const TTextToolChangedInfo& Info);

  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IClipboard> FClipboard;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IFontsManager> FFontsManager;
  TTextToolSettings FSettings;
  int32_t FDocumentID = InvalidDocumentID;
  TTextToolMode FMode = TTextToolMode::Create;
  TPoint FStartPos{0, 0};
  bool FIsEditing = false;
  int32_t FOriginalLayerIndex = -1;
  TInput FInput = TInput::None;
  TMouseMode FMouseMode = TMouseMode::None;
  bool FEscKeyPressed = false;
  TTextLayer* FLayer = nullptr;
  std::unique_ptr<TLayerTextRenderer> FRenderer;
  std::unique_ptr<TTextToolCaret> FCaret;
  std::unique_ptr<TTextToolKeyHandler> FKeyHandler;
  std::unique_ptr<TTextToolEditor> FEditor;
  TOverlayHolder<TTextToolEditOverlay> FOverlay;
};

// The tool, its events item and its executor.
void RegisterTextToolTypes();

}  // namespace velvorin
