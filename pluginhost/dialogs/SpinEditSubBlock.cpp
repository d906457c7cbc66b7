/*
 * One template fills both number-box records, whole and decimal, which differ only in TValue. New
 * builds the box, sets its value type, then Min and Max, and only then adds it to the form.
 * GetValue reads the control's float and rounds it for whole numbers. Every slot runs through
 * DlgMgrCall, and each factory becomes current after its record is filled.
 */
#include "pluginhost/dialogs/SpinEditSubBlock.h"

#include <cmath>
#include <type_traits>

namespace velvorin {

namespace {

// TValue is the plug-in's number type (whole or float); every value crosses as float.
template <class F, class TValue>
struct TSpinSlots {
  using S = TControlSlots<F, IPluginSpinEdit>;
  static constexpr bool Whole = std::is_integral_v<TValue>;

  static int32_t New(TDMHandle* Edit, TDMHandle Form, TValue Min, TValue Max) noexcept {
    return S::New(Edit, Form, [&](F& Factory, IPluginForm& Parent) {
      auto edit = Factory.PluginFormFactory().CreateSpinEdit();
      // The value type is set before the range, so the box shows 0 decimals for whole numbers.
      edit->SetValueType(Whole ? TPluginNumValueType::Integer : TPluginNumValueType::Float);
      edit->SetMin(float(Min));
      edit->SetMax(float(Max));
      Parent.AddControl(edit);
      return edit;
    });
  }
  static TValue GetValue(TDMHandle Edit) noexcept {
    // These are the values a plug-in receives when the call fails: -2147483647 for whole numbers
    // and -2147483648.0 for decimals.
    const TValue failure = Whole ? TValue(-2147483647) : TValue(-2147483648.0f);
    return DlgMgrCall<F>("GetValue", failure, [&](F& Factory) -> TValue {
      const float value = S::Get(Factory, Edit)->GetValue();
      if constexpr (Whole)
        return TValue(std::nearbyint(value));  // halves to even
      else
        return value;
    });
  }
  static int32_t SetValue(TDMHandle Edit, TValue Value) noexcept {
    return DlgMgrCall<F>("SetValue", PLG_FALSE, [&](F& Factory) {
      S::Get(Factory, Edit)->SetValue(float(Value));
      return PLG_TRUE;
    });
  }
  // A template because the two records are different types that share the same slot names.
  template <class TRecord>
  static void Fill(TRecord& B) {
    B.BlockVersion = 1;
    B.New = &New;
    B.Free = &S::Free;
    B.SetTop = &S::SetTop;
    B.SetLeft = &S::SetLeft;
    B.SetWidth = &S::SetWidth;
    B.GetEnabled = &S::GetEnabled;
    B.SetEnabled = &S::SetEnabled;
    B.GetVisible = &S::GetVisible;
    B.SetVisible = &S::SetVisible;
    B.GetValue = &GetValue;
    B.SetValue = &SetValue;
    B.SetChangedHandler = &S::SetChangedHandler;
  }
};

}  // namespace

TPluginDlgMgrSpinEditBlockFactory::TPluginDlgMgrSpinEditBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  // Each factory names itself as F, so the current instance the slots look up belongs to this
  // factory.
  TSpinSlots<TPluginDlgMgrSpinEditBlockFactory, int32_t>::Fill(FBlock);
  MakeCurrent(this);
}

TPluginDlgMgrFloatSpinEditBlockFactory::TPluginDlgMgrFloatSpinEditBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  TSpinSlots<TPluginDlgMgrFloatSpinEditBlockFactory, float>::Fill(FBlock);
  MakeCurrent(this);
}

}  // namespace velvorin
