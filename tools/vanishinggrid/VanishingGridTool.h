#pragma once
// The perspective-grid tool: its settings with their session keys, and the tool that
// hands a left press on a grid handle to the drag handler, with the main menu, the
// palettes and document switching blocked and the marching ants paused until the
// release. Main thread.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/VanishingGridTool.h"
#include "tools/vanishinggrid/EventHandler.h"

namespace velvorin {

class TPerspectiveGridToolSettings {
 public:
  explicit TPerspectiveGridToolSettings(std::shared_ptr<IPreferences> Preferences);

  // The preferences PerspectiveGridHColor and PerspectiveGridVColor (RRGGBB); when
  // unreadable, R 128 G 128 B 255 and R 128 G 0 B 255.
  TColorRGB8 DefaultHorzColor();
  TColorRGB8 DefaultVertColor();
  // Unusable texts keep the value they would replace.
  void LoadFromSession(const TSessionValues& Values);
  // A colour is written only when it differs from its default.
  void SaveToSession(TSessionValues& Values);
  void Reset();

  bool FHorzVisible = true;
  TColorRGB8 FHorzColor{255, 128, 128};
  bool FVertVisible = true;
  TColorRGB8 FVertColor{255, 0, 128};
  uint16_t FSpacing = 100;

 private:
  std::shared_ptr<IPreferences> FPreferences;
};

// Six hexadecimal digits RRGGBB, either case; False, Color untouched, otherwise.
bool PerspectiveGridColorFromText(const std::string& Text, TColorRGB8& Color);
std::string PerspectiveGridColorText(const TColorRGB8& Color);

class TPerspectiveGridTool : public TBaseTool,
                             public IPerspectiveGridTool,
                             public IToolReset,
                             public IToolEvents,
                             public IToolDocumentEvents,
                             public IToolMouseEvents,
                             public IToolSession {
 public:
  using TInject =
      velvorin::TInject<IDocuments, IMessenger, IPreferences, IUserInteraction, IQuickInfo, ILocalization, IFrames>;
  TPerspectiveGridTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                       std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IUserInteraction> UserInteraction,
                       std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<ILocalization> Localization,
                       std::shared_ptr<IFrames> Frames);

  TToolName Name() override { return TToolName::PerspectiveGrid; }
  void Initialize() override;
  // The active document's grid back to its start; no reset message.
  void Reset() override;

  bool GetVisible() override;
  void SetVisible(bool Value) override;
  bool GetHorzVisible() override { return FSettings->FHorzVisible; }
  void SetHorzVisible(bool Value) override;
  TColorRGB8 GetHorzColor() override { return FSettings->FHorzColor; }
  void SetHorzColor(const TColorRGB8& Value) override;
  bool GetVertVisible() override { return FSettings->FVertVisible; }
  void SetVertVisible(bool Value) override;
  TColorRGB8 GetVertColor() override { return FSettings->FVertColor; }
  void SetVertColor(const TColorRGB8& Value) override;
  uint16_t GetSpacing() override { return FSettings->FSpacing; }
  void SetSpacing(uint16_t Value) override { SetSpacing(Value, false); }
  void SetSpacing(uint16_t Value, bool MergeUndo) override;

  // The edit marks follow the active tool and document.
  void Activated() override;
  void Deactivated() override;
  void DocumentClose(int32_t, bool&) override {}
  void DocumentChanged(int32_t PrevDocumentID, int32_t NewDocumentID) override;
  void DocumentUpdated(int32_t DocumentID) override { ReadSettings(DocumentID); }
  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  TPerspectiveGridToolEventHandler& EventHandler() { return *FEventHandler; }

  // The option values into a document that shows its grid (only a never customised one
  // unless Force).
  void ApplySettings(int32_t DocumentID, bool Force, bool Repaint, bool RecordUndo);
  // A customised document's values become the option values.
  void ReadSettings(int32_t DocumentID);
  void SetGridVisible(int32_t DocumentID, bool Value);
  void SetEditVisible(int32_t DocumentID, bool Value);

 private:
  void MarkModified(int32_t DocumentID);
  void OptionChanged(bool RecordUndo);

  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
  std::unique_ptr<TPerspectiveGridToolSettings> FSettings;
  std::unique_ptr<TPerspectiveGridToolEventHandler> FEventHandler;
};

void RegisterPerspectiveGridToolTypes();

}  // namespace velvorin
