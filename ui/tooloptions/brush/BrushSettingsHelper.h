#pragma once
// The one way every brush panel reads and changes the active brush variant: its
// settings record, its input record and its presets record. A panel's change runs as
// an action of the command factory (at once, also while the interface is blocked, and
// never recorded in a document's events) with the panel's own update counter raised,
// so the variant's change message, delivered inside the write, is known as the
// panel's own. Without an active variant the readers give the defaults and the
// writers do nothing.
//
// It also enables or shows a panel's controls by the beginning of their names, the
// one rule by which the panels offer what a brush type supports.
#include <QList>
#include <functional>
#include <memory>
#include <string>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "paintcore/BrushSettings.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"

class QWidget;

namespace velvorin {

using TUpdateBrushSettingsAction = std::function<void(TPaintCoreBrushSettings&)>;
using TUpdateBrushInputAction = std::function<void(TBrushVariantInput&)>;
using TUpdateBrushPresetsAction = std::function<void(TBrushVariantPresets&)>;

class TBrushSettingsHelper {
 public:
  using TInject = velvorin::TInject<IBrushLibrary, ICapturedLibrary, ICommandFactory>;
  TBrushSettingsHelper(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ICapturedLibrary> CapturedLibrary,
                       std::shared_ptr<ICommandFactory> CommandFactory);

  // Main thread. True with the active variant's record; false with the defaults.
  bool GetSettings(TPaintCoreBrushSettings& Settings);
  void SetSettings(const TPaintCoreBrushSettings& Settings);
  bool GetInput(TBrushVariantInput& Input);
  void SetInput(const TBrushVariantInput& Input);
  bool GetPresets(TBrushVariantPresets& Presets);
  void SetPresets(const TBrushVariantPresets& Presets);

  // Reads the record, lets Action change it and writes it back, with UpdateCount
  // raised for the whole action (also when it throws, which the factory reports).
  void UpdateSettings(int& UpdateCount, TUpdateBrushSettingsAction Action);
  void UpdateInput(int& UpdateCount, TUpdateBrushInputAction Action);
  void UpdatePresets(int& UpdateCount, TUpdateBrushPresetsAction Action);

  // Every control below the roots (not the roots themselves) whose object name begins
  // with NamePrefix, in any letter case, is enabled or shown as Value says; an empty
  // prefix takes every control.
  static void SetControlsEnabled(const std::string& NamePrefix, const QList<QWidget*>& Controls, bool Value);
  static void SetControlsEnabled(const std::string& NamePrefix, QWidget* Root, bool Value);
  static void SetControlsVisible(const std::string& NamePrefix, const QList<QWidget*>& Controls, bool Value);
  static void SetControlsVisible(const std::string& NamePrefix, QWidget* Root, bool Value);

  // The captured brush the presets stand for: by id, else the first of that name in
  // any letter case, else the library's active one.
  TGUID GetCapturedID(const TBrushVariantPresets& Presets);

  IBrushLibrary* BrushLibrary() const { return FBrushLibrary.get(); }

 private:
  std::shared_ptr<IBrushVariant> ActiveVariant();
  template <class TRecord, class TGet, class TSet>
  void Update(int& UpdateCount, const std::function<void(TRecord&)>& Action, TGet Get, TSet Set);

  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<ICapturedLibrary> FCapturedLibrary;
  std::shared_ptr<ICommandFactory> FCommandFactory;
};

}  // namespace velvorin
