/*
 * Registers three singletons: a colour source whose foreground starts black and whose background
 * is white, both behind one mutex, and a brush history and a colours history that discard every
 * item they are given.
 */
#include "tools/painting/Registration.h"

#include <mutex>

#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/TypesRegistry.h"
#include "ui/palettes/interfaces/Colors.h"

namespace velvorin {

namespace {

// Black on white, the foreground being the active colour.
class TPaintingToolColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override {
    // Every access takes the same lock, so a reader never sees a colour that SetActiveColor has
    // only half written.
    std::lock_guard lock(FLock);
    return FForeground;
  }
  TColorRGB8 GetBackgroundColor() override {
    std::lock_guard lock(FLock);
    return FBackground;
  }
  // Only the foreground can change; the background stays white for the life of the singleton.
  void SetActiveColor(const TColorRGB8& Color) override {
    std::lock_guard lock(FLock);
    FForeground = Color;
  }

 private:
  std::mutex FLock;
  TColorRGB8 FForeground{0, 0, 0};
  TColorRGB8 FBackground{255, 255, 255};
};

class TPaintingToolNoBrushHistory : public IBrushHistory {
 public:
  // The id is dropped; nothing is stored or returned later.
  void AddItem(const TGUID&) override {}
};

class TPaintingToolNoColorsHistory : public IColorsHistory {
 public:
  void AddItem(const TColorRGB8&) override {}
};

}  // namespace

void RegisterPaintingToolTypes() {
  TTypesRegistry::Add<IColors, TPaintingToolColors>("TPaintingToolColors").AsSingleton();
  TTypesRegistry::Add<IBrushHistory, TPaintingToolNoBrushHistory>("TPaintingToolNoBrushHistory").AsSingleton();
  TTypesRegistry::Add<IColorsHistory, TPaintingToolNoColorsHistory>("TPaintingToolNoColorsHistory").AsSingleton();
}

}  // namespace velvorin
