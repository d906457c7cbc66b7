#pragma once
// What a custom palette asks the program for beside its tools and messages: errors,
// translations and the preset buttons' libraries, as doubles with nothing in them.
#include <memory>

#include "commands/tests/PresetFakes.h"
#include "platform/Container.h"
#include "services/Localization.h"
#include "testing/RecordingErrors.h"
#include "testing/NoPreviews.h"

namespace velvorin::testing {

inline void RegisterCustomFrameServices(TContainer& Container) {
  Container.RegisterInstance<IErrorHandler>(std::make_shared<TRecordingErrors>());
  Container.RegisterInstance<ILocalization>(std::make_shared<TLocalization>(nullptr));
  Container.RegisterInstance<IPresets>(std::make_shared<command_testing::TMemoryPresets>());
  Container.RegisterInstance<IPresetPreview>(std::make_shared<TNoPreviews>());
}

}  // namespace velvorin::testing
