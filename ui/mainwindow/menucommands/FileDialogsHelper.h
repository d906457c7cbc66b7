#pragma once
// The open and save dialogs' filters from the format plug-ins, the filter matching a
// document's file, what a save format cannot keep of a document, the dialogs'
// initial folders and the file name for iterative saving.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "pluginhost/core/PluginRegistry.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TDocumentData;

// The extension of a file name with its dot (".png"); empty when it has none.
std::string FileExtensionOf(const std::string& FileName);

class TFileDialogsHelper {
 public:
  using TInject = velvorin::TInject<IPluginHost, ILocalization, IPreferences>;
  TFileDialogsHelper(std::shared_ptr<IPluginHost> PluginHost, std::shared_ptr<ILocalization> Localization,
                     std::shared_ptr<IPreferences> Preferences);

  // "All Formats|*.png; *.jpg|PNG Image|*.png|..." from the open plug-ins, in
  // registry order; the all-formats entry first.
  std::string GetOpenDialogFilter(const std::string& AllFormatsText);
  // The same from the save plug-ins, without an all-formats entry.
  std::string GetSaveDialogFilter();
  // The 1-based filter whose patterns hold the document's extension; else the one
  // of the program's own format, else 1. Never fails.
  int GetBestFilterIndex(IDocument* Document, const std::string& Filter);
  // What the save plug-in of Format's extension cannot keep of the document; false
  // when no save plug-in handles the extension.
  bool TryGetUnsupportedFormatFeatures(const std::string& Format, const TDocumentData* Document,
                                       TPluginFeatures& Features);
  bool FormatSupportsDocument(const std::string& Format, const TDocumentData* Document);
  // The first free "name_N.ext" beside the file, numbered even when the file is free.
  std::string GetIterativeFileName(const std::string& FileName);
  std::string GetOpenDialogInitialDir();
  std::string GetSaveDialogInitialDir();

 private:
  using Log = TLog<TFileDialogsHelper>;
  std::string BuildFilter(TPluginKind Kind, const std::string* AllFormatsText);

  std::shared_ptr<IPluginHost> FPluginHost;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
