#pragma once

namespace velvorin {

// The dialog-manager block (9999) and the plug-in control factory.
void RegisterPluginDialogsTypes();

}  // namespace velvorin
