#pragma once
// The base of every tool: its services, the in-use flag, the popup-menu rule, error
// and reset messages, the marching-ants switch and the cursor preference. Main thread.
#include <functional>
#include <memory>

#include "services/interfaces/Messenger.h"
#include "services/interfaces/Preferences.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TBaseTool : public ITool {
 public:
  TBaseTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
            std::shared_ptr<IPreferences> Preferences);

  bool GetInUse() override { return FToolInUse; }
  TToolOptions GetOptions() override { return DefaultToolOptions; }
  // Sends TToolsResetMessage; tools with settings restore their defaults first.
  virtual void Reset();

  // Sends TToolsShowErrorMessage for NotEnoughMemory and SizeUnsupported; True when sent.
  bool ShowError(TToolResult Result);
  // At the end of MouseUp: the menu opens on the release of a right press that began
  // while the tool was idle, once.
  void ShowPopupMenu(const TToolMouseEventData& Data);
  void ShowPopupMenuWhen(const TToolMouseEventData& Data, const std::function<bool(TMouseButton)>& Predicate);
  void SetDocumentMarchingAntsEnabled(int32_t DocumentID, bool Enabled);
  static void SetMarchingAntsEnabled(IDocument* Document, bool Enabled);
  // True when the preference ToolCursor asks for each tool's own cursor.
  bool GetDefaultCursor();

  IDocuments& Documents() const { return *FDocuments; }
  const std::shared_ptr<IDocuments>& DocumentsService() const { return FDocuments; }
  IMessenger& Messenger() const { return *FMessenger; }
  const std::shared_ptr<IMessenger>& MessengerService() const { return FMessenger; }
  IPreferences& Preferences() const { return *FPreferences; }
  const std::shared_ptr<IPreferences>& PreferencesService() const { return FPreferences; }

 protected:
  bool FToolInUse = false;
  bool FToolPopupMenu = false;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
