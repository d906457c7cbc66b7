/*
 * Builds the fakes and the fixture that the brush panel tests run on. BrushTest creates one
 * messenger and hands it to the library, which passes it to its two variants. Every variant write
 * and every change of the active variant therefore reaches any listener a test subscribes. The
 * settings helper is made on that library and the command factory, and the type and method helpers
 * on the paint engine, all as members before SetUp runs. SetUp then runs the document fixture's
 * setup, makes sure the test application exists, and only then initialises the engine.
 */
#pragma once
// What the brush panel tests share: a brush library of two variants that announces
// every change the way the real one does, a command factory that runs actions at once
// (refusing them while blocked unless told to ignore that), and a real paint engine for
// the brush types' features.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "commands/interfaces/Command.h"
#include "document/tests/DocumentTestSupport.h"
#include "paintcore/PaintCore.h"
#include "platform/ui/tests/TestApplication.h"
#include "presets/interfaces/BrushLibrary.h"
#include "services/Messenger.h"
#include "ui/tooloptions/brush/BrushNames.h"
#include "ui/tooloptions/brush/BrushSettingsHelper.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::brush_testing {

// Each setter stores the whole value and then announces which part changed, under the variant's
// own id.
class TFakeVariant : public IBrushVariant {
 public:
  TFakeVariant(TGUID Id, std::shared_ptr<IMessenger> Messenger) : FId(Id), FMessenger(std::move(Messenger)) {}
  TGUID Id() override { return FId; }
  std::string GetName() override { return "Variant"; }
  void SetName(const std::string&) override {}
  bool IsReadOnly() override { return false; }
  TBrushVariantInput GetInput() override { return Input; }
  void SetInput(const TBrushVariantInput& Value) override {
    Input = Value;
    Announce(TBrushVariantChangedContent::Input);
  }
  TBrushVariantPresets GetPresets() override { return Presets; }
  void SetPresets(const TBrushVariantPresets& Value) override {
    Presets = Value;
    Announce(TBrushVariantChangedContent::Presets);
  }
  TPaintCoreBrushSettings GetSettings() override { return Settings; }
  // The write is counted and the hook called before the announcement, so the hook sees the write
  // as it happens and a listener sees it afterwards.
  void SetSettings(const TPaintCoreBrushSettings& Value) override {
    Settings = Value;
    ++Writes;
    if (OnWrite) OnWrite();
    Announce(TBrushVariantChangedContent::Settings);
  }

  TPaintCoreBrushSettings Settings = DefaultBrushSettings();
  TBrushVariantInput Input = DefaultBrushVariantInput();
  TBrushVariantPresets Presets = DefaultBrushVariantPresets();
  int Writes = 0;
  std::function<void()> OnWrite;

 private:
  void Announce(TBrushVariantChangedContent Content) {
    // Without a messenger the change is kept but not announced.
    if (FMessenger) FMessenger->Send<TBrushVariantChangedMessage>(this, FId, Content);
  }
  TGUID FId;
  std::shared_ptr<IMessenger> FMessenger;
};

// Knows only A and B and has no categories; any other id gives nullptr. The AddVariant overloads
// return an empty GUID, and the default-variant calls are only recorded in Saved and Restored.
class TFakeBrushLibrary : public IBrushLibrary {
 public:
  explicit TFakeBrushLibrary(std::shared_ptr<IMessenger> Messenger)
      : FMessenger(Messenger),
        A(std::make_shared<TFakeVariant>(TGUID{1, 0, 0, {1}}, Messenger)),
        B(std::make_shared<TFakeVariant>(TGUID{2, 0, 0, {2}}, Messenger)) {}
  void Initialize(const std::string&) override {}
  void Release() override {}
  bool LoadBrushes(const std::string&) override { return true; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  const TBrushCategoryList& Categories() override { return FNone; }
  TGUID GetActiveCategory() override { return {}; }
  void SetActiveCategory(const TGUID&) override {}
  TGUID GetActiveVariant() override { return Active; }
  void SetActiveVariant(const TGUID& Value) override {
    Active = Value;
    // The message carries an empty category id along with the new variant's id.
    if (FMessenger) FMessenger->Send<TBrushLibraryActiveChangedMessage>(this, TGUID{}, Value);
  }
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID&) override { return nullptr; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Id) override {
    if (Id == A->Id()) return A;
    if (Id == B->Id()) return B;
    return nullptr;
  }
  TGUID AddVariant(const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const std::string&, const std::string&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const std::string&) override { return {}; }
  void ArrangeCategory(const TGUID&, TBrushLibraryArrangePosition) override {}
  void ArrangeVariant(const TGUID&, TBrushLibraryArrangePosition) override {}
  void RemoveCategory(const TGUID&) override {}
  void RemoveVariant(const TGUID&) override {}
  void MoveVariant(const TGUID&, const TGUID&) override {}
  void MoveVariant(const TGUID&, const std::string&) override {}
  void SetDefaultVariant(const TGUID& Id) override { Saved.push_back(Id); }
  void RestoreDefaultVariant(const TGUID& Id) override { Restored.push_back(Id); }
  void RestoreAllDefaultVariants() override {}

  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<TFakeVariant> A, B;
  // This is the same literal as A's id, so A is active when a test starts; changing one without
  // the other leaves no active variant.
  TGUID Active = TGUID{1, 0, 0, {1}};
  std::vector<TGUID> Saved, Restored;

 private:
  TBrushCategoryList FNone;
};

using tooloptions_testing::TImmediateCommandFactory;

class BrushTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    testing::TestApplication();
    Engine->Initialize();
  }
  // Members are built in declaration order, so the messenger, library and factory exist before the
  // helper takes them.
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TFakeBrushLibrary> Library = std::make_shared<TFakeBrushLibrary>(Messenger);
  std::shared_ptr<TImmediateCommandFactory> Factory = std::make_shared<TImmediateCommandFactory>();
  std::shared_ptr<TPaintCore> Engine = std::make_shared<TPaintCore>();
  std::shared_ptr<TBrushSettingsHelper> Helper = std::make_shared<TBrushSettingsHelper>(Library, nullptr, Factory);
  // The type and method helpers receive the engine before SetUp initialises it.
  std::shared_ptr<TBrushTypeHelper> Types = std::make_shared<TBrushTypeHelper>(Engine);
  std::shared_ptr<TBrushMethodHelper> Methods = std::make_shared<TBrushMethodHelper>(Engine);
};

}  // namespace velvorin::brush_testing
