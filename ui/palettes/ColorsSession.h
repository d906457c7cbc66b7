/*
 * Binds the colours service to the session store. It names the Colors section and forwards loading
 * and saving to IColors, returning false when no service was injected or when the service rejects
 * the values.
 */
#pragma once
// The current colours' entry in the session: section Colors.
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/SessionStore.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class TColorsSession : public ISessionEntry {
 public:
  using TInject = velvorin::TInject<IColors>;
  explicit TColorsSession(std::shared_ptr<IColors> Colors) : FColors(std::move(Colors)) {}
  TSessionSection GetSection() override { return TSessionSection::Colors; }
  bool LoadValues(const TSessionValues* Values) override { return FColors && FColors->LoadSession(Values); }
  bool SaveValues(TSessionValues* Values) override { return FColors && FColors->SaveSession(Values); }

 private:
  std::shared_ptr<IColors> FColors;
};

}  // namespace velvorin
