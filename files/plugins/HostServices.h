#pragma once
// What the two built-in document plug-ins take from the plug-in host and the fonts
// service: the host's call session, their registry entries, and the check of the
// fonts text layers ask for.
#include <memory>
#include <string>

#include "document/fonts/interfaces/FontsManager.h"
#include "files/plugins/PluginSession.h"
#include "files/vld/ReaderBase.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/core/PluginRegistry.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

// The plug-ins' view of the host's call session.
std::shared_ptr<IVLDPluginSession> MakeVLDPluginSession(std::shared_ptr<IPluginHostSession> Session);

// Adds a document plug-in's entry: served by Entry inside the program, never cached,
// for every colour mode and feature; nothing when the name is taken already.
void RegisterVLDPlugin(TPluginRegistry& Registry, const std::string& Name, TPLGMain Entry, TPluginKind Kind,
                       const std::string& FileDescription);

// A face that is not installed becomes the default face, Regular (false); a style
// the installed face lacks becomes Italic, then the first style it offers (true).
TReaderValidateFontEvent MakeInstalledFontCheck(std::shared_ptr<IFontsManager> FontsManager);

}  // namespace velvorin
