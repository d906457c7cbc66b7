#pragma once
// The filter host plug-in: registers itself, its preferences page and one entry per
// found filter module, and answers the other selectors of the program.
#include "filter/PluginFilter.h"

namespace velvorin::filter {

class TMosfilHost;

class TMosfilFilter : public TPluginFilter {
 public:
  void Initialize() override;
  int32_t RegisterPlugin() override;
  int32_t ShowAbout(const std::string& Name) override;
  int32_t Execute(const std::string& Name, bool ShowDialog) override;
  int32_t HandleSelector(const std::string& Name, uint32_t Selector) override;

  // The module-wide host object: made by registration, freed by host quit.
  static TMosfilHost* Host();
  static void FreeHostObject();

 private:
  int32_t CreateHost();
  int32_t FreeHost();
};

}  // namespace velvorin::filter
