#pragma once
// The built-in plug-in that opens VLD documents for the plug-in host: it runs the file
// loader with every reader option, checks sizes, memory and fonts, hands the document
// to the host's session and tells the user what was noteworthy.
#include <cstdint>
#include <memory>
#include <string>

#include "files/plugins/PluginSession.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "files/vld/FileLoader.h"
#include "platform/Container.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/Log.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

class TInternalPluginVLDReader : public IPluginHostInternalPlugin {
 public:
  static constexpr const char* PluginName = "VL_INTERNAL_VLD_READER";
  using TInject = velvorin::TInject<ILocalization, IPluginHostSession, IDialogs, IErrorHandler, IProgress, ICheck,
                                    IFontsManager, IPreferences>;

  // As the program builds it: the host's call session and the installed fonts.
  TInternalPluginVLDReader(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPluginHostSession> Session,
                           std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IErrorHandler> ErrorHandler,
                           std::shared_ptr<IProgress> Progress, std::shared_ptr<ICheck> Check,
                           std::shared_ptr<IFontsManager> FontsManager, std::shared_ptr<IPreferences> Preferences);

  // FontCheck: the installed-font check of text layers; none counts every font as
  // installed.
  TInternalPluginVLDReader(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IVLDPluginSession> Session,
                           std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IErrorHandler> ErrorHandler,
                           std::shared_ptr<IProgress> Progress, std::shared_ptr<ICheck> Check,
                           std::shared_ptr<IPreferences> Preferences, TReaderValidateFontEvent FontCheck = {});
  ~TInternalPluginVLDReader() override;
  TInternalPluginVLDReader(const TInternalPluginVLDReader&) = delete;
  TInternalPluginVLDReader& operator=(const TInternalPluginVLDReader&) = delete;

  // The plug-in's entry in the shape of an external plug-in's: 0, -1 (the user was
  // told) or -4 (not for this plug-in). Never raises.
  static int32_t Entry(const char* Name, uint32_t Selector, void* Data);
  // Adds the file-open entry, served by Entry, to the host's registry.
  void Register(TPluginRegistry& Registry) override;
  int32_t Open(const std::string& FileName);
  // The notice after an open, one paragraph per kind of message; empty for none.
  std::string MessageReport(const TReaderBaseMessages& Messages) const;

 private:
  using Log = TLog<TInternalPluginVLDReader>;
  std::string Translate(const std::string& Text) const;
  std::string Translated(const char* Text, const std::string& Argument) const;
  bool CheckHeader(uint32_t Width, uint32_t Height, uint8_t Bpp);
  void ReportFailure(TFileLoaderVersion Version, const std::string& FileName);
  void Error(const std::string& Text);

  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IVLDPluginSession> FSession;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IPreferences> FPreferences;
  TReaderValidateFontEvent FFontCheck;
};

}  // namespace velvorin
