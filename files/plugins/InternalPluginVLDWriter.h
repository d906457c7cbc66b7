#pragma once
// The built-in plug-in that saves the active document as a VLD file for the plug-in
// host, as version 5 or, by the user's preference, as the version-4 compatible file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "files/plugins/PluginSession.h"
#include "files/vld/FileSaver.h"
#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// The active document's data, or null when none is active.
using TActiveDocumentEvent = std::function<TDocumentData*()>;

class TInternalPluginVLDWriter : public IPluginHostInternalPlugin {
 public:
  static constexpr const char* PluginName = "VL_INTERNAL_VLD_WRITER";
  using TInject = velvorin::TInject<ILocalization, IPluginHostSession, ICheck, IDialogs, IDocuments, IErrorHandler,
                                    IProgress, IPreferences>;

  // As the program builds it: the host's call session; the active document comes
  // from the open document windows.
  TInternalPluginVLDWriter(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPluginHostSession> Session,
                           std::shared_ptr<ICheck> Check, std::shared_ptr<IDialogs> Dialogs,
                           std::shared_ptr<IDocuments> Documents, std::shared_ptr<IErrorHandler> ErrorHandler,
                           std::shared_ptr<IProgress> Progress, std::shared_ptr<IPreferences> Preferences);

  TInternalPluginVLDWriter(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IVLDPluginSession> Session,
                           std::shared_ptr<ICheck> Check, std::shared_ptr<IDialogs> Dialogs,
                           TActiveDocumentEvent ActiveDocument, std::shared_ptr<IErrorHandler> ErrorHandler,
                           std::shared_ptr<IProgress> Progress, std::shared_ptr<IPreferences> Preferences);
  ~TInternalPluginVLDWriter() override;
  TInternalPluginVLDWriter(const TInternalPluginVLDWriter&) = delete;
  TInternalPluginVLDWriter& operator=(const TInternalPluginVLDWriter&) = delete;

  // 0, -1 (the user was told), -2 (no active document) or -4 (not for this plug-in).
  static int32_t Entry(const char* Name, uint32_t Selector, void* Data);
  // Adds the file-save entry, served by Entry, to the host's registry.
  void Register(TPluginRegistry& Registry) override;
  int32_t Save(const std::string& FileName);

 private:
  using Log = TLog<TInternalPluginVLDWriter>;
  std::string Translate(const std::string& Text) const;

  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IVLDPluginSession> FSession;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IDialogs> FDialogs;
  TActiveDocumentEvent FActiveDocument;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
