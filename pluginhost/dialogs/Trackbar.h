#pragma once
// Sliders for a whole number on a plug-in dialog, plain, with a number box beside it,
// or as an angle dial; every change of the value calls the changed handler.
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/AngleEdit.h"
#include "ui/controls/TrackBar.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

class TPluginTrackbar : public TPluginWidgetControl<IPluginTrackbar, TQDLTrackBar> {
 public:
  TPluginTrackbar();
  void SetValue(int32_t Value) override { W()->setValue(Value); }
  int32_t GetValue() override { return W()->value(); }
  void SetMin(int32_t Value) override { W()->setMinimum(Value); }
  void SetMax(int32_t Value) override { W()->setMaximum(Value); }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }

 private:
  TChangedHandler FChangedHandler;
};

class TPluginTrackbarEdit : public TPluginWidgetControl<IPluginTrackbarEdit, TQDLTrackBarEdit> {
 public:
  TPluginTrackbarEdit();
  void SetValue(int32_t Value) override { W()->SetValue(Value); }
  int32_t GetValue() override { return W()->Value(); }
  void SetMin(int32_t Value) override { W()->SetMinValue(Value); }
  void SetMax(int32_t Value) override { W()->SetMaxValue(Value); }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }

 private:
  TChangedHandler FChangedHandler;
};

// Whole degrees within the range the plug-in gives.
class TPluginAngleEdit : public TPluginWidgetControl<IPluginAngleEdit, TQDLAngleEdit> {
 public:
  TPluginAngleEdit();
  void SetValue(int32_t Value) override;
  int32_t GetValue() override;
  void SetMin(int32_t Value) override { FMin = Value; }
  void SetMax(int32_t Value) override { FMax = Value; }
  void SetChangedHandler(TChangedHandler Handler) override { FChangedHandler = std::move(Handler); }

 private:
  int32_t FMin = 0, FMax = 359;
  TChangedHandler FChangedHandler;
};

}  // namespace velvorin
