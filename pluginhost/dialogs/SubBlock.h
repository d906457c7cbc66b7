#pragma once
// The base of the 26 sub-block factories and the calling rule every sub-block
// function follows: the entry point finds its factory through the factory class's
// current instance, hands its work to the session (main thread, inside a plug-in call
// only), catches whatever the work throws, logs it as "{Factory} Slot: message" and
// answers the slot's failure value. Nothing is ever raised into plug-in code.
//
// The slots most kinds share (placement, enabled, visible, captions, handlers, New and
// Free) are written once below, as templates over the factory and the control kind.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>

#include "pluginhost/api/DialogManagerApi.h"
#include "pluginhost/core/PluginCallGuard.h"
#include "pluginhost/core/PluginFPUGuard.h"
#include "pluginhost/core/PluginText.h"
#include "pluginhost/dialogs/Conversions.h"
#include "pluginhost/dialogs/DlgMgrSession.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class IDialogs;
class IPreferences;

// What the sub-block functions reach: the session and the block's services.
struct TDlgMgrServices {
  TPluginDlgMgrSession& Session;
  std::shared_ptr<IPluginFormFactory> PluginFormFactory;
  std::shared_ptr<IPluginHostStringBuffer> StringBuffer;
  std::shared_ptr<IDialogs> Dialogs;
  std::shared_ptr<IPreferences> Preferences;
};

class TPluginDlgMgrSubBlock {
 public:
  explicit TPluginDlgMgrSubBlock(const TDlgMgrServices& Services) : FServices(Services) {}
  virtual ~TPluginDlgMgrSubBlock() = default;
  TPluginDlgMgrSubBlock(const TPluginDlgMgrSubBlock&) = delete;
  TPluginDlgMgrSubBlock& operator=(const TPluginDlgMgrSubBlock&) = delete;

  virtual void* BlockPtr() = 0;
  TPluginDlgMgrSession& Session() { return FServices.Session; }
  IPluginFormFactory& PluginFormFactory() {
    if (!FServices.PluginFormFactory) throw EDlgMgrError("No plug-in control factory");
    return *FServices.PluginFormFactory;
  }
  IPluginHostStringBuffer& StringBuffer() {
    if (!FServices.StringBuffer) throw EDlgMgrError("No string buffer");
    return *FServices.StringBuffer;
  }
  IDialogs* Dialogs() { return FServices.Dialogs.get(); }
  IPreferences* Preferences() { return FServices.Preferences.get(); }

 private:
  TDlgMgrServices FServices;
};

// One current instance per factory class: the exported functions receive no object
// and reach their factory through it.
template <class TFactory>
class TPluginDlgMgrSubBlockOf : public TPluginDlgMgrSubBlock {
 public:
  using TPluginDlgMgrSubBlock::TPluginDlgMgrSubBlock;
  ~TPluginDlgMgrSubBlockOf() override {
    TFactory* self = static_cast<TFactory*>(this);
    CurrentRef().compare_exchange_strong(self, nullptr);
  }
  static TFactory* Current() { return CurrentRef().load(); }

 protected:
  // Called by the factory's constructor once its record is filled.
  void MakeCurrent(TFactory* Self) { CurrentRef().store(Self); }

 private:
  static std::atomic<TFactory*>& CurrentRef() {
    static std::atomic<TFactory*> current{nullptr};
    return current;
  }
};

// The calling rule: Work(factory) runs on the main thread; failures give Failure.
template <class TFactory, class TResult, class TWork>
TResult DlgMgrCall(const char* Name, TResult Failure, TWork&& Work) noexcept {
  return PluginGuardedCall<TFactory>(Name, Failure, [&]() -> TResult {
    TFactory* factory = TFactory::Current();
    if (!factory) throw EDlgMgrError("The dialog manager is not available");
    return factory->Session().template Synchronize<TResult>([&]() -> TResult { return Work(*factory); });
  });
}

// Retired slots: no lookup, no hand-over, a fixed answer and a fixed log line.
template <class TFactory>
void LogRetired(const char* Name, bool AsError) noexcept {
  try {
    const std::string text = std::string(Name) + " (Deprecated)";
    if (AsError)
      TLog<TFactory>::Error(text);
    else
      TLog<TFactory>::Warning(text);
  } catch (...) {
  }
}

// Calls into plug-in code run with the plug-in's floating-point state (exceptions
// masked) and the host's state put back afterwards.
template <class TBody>
void CallPluginCode(TBody&& Body) {
  TPluginFPUGuard guard;
  guard.Init();
  guard.Mask();
  struct TRestore {
    TPluginFPUGuard& Guard;
    ~TRestore() { Guard.Restore(); }
  } restore{guard};
  Body();
}

inline TClickHandler EventWrapper(TDlgMgrEventProc Proc) {
  return [Proc] {
    if (Proc) CallPluginCode([&] { Proc(); });
  };
}
inline TKeyHandler KeyWrapper(TDlgMgrKeyEventProc Proc) {
  return [Proc](uint16_t Key, TShiftState Shift) {
    if (Proc) CallPluginCode([&] { Proc(int32_t(Key), ShiftStateToDMShift(Shift)); });
  };
}
inline TMouseHandler MouseWrapper(TDlgMgrMouseEventProc Proc) {
  return [Proc](int32_t X, int32_t Y, TPluginMouseButton Button) {
    if (Proc) CallPluginCode([&] { Proc(X, Y, MouseButtonToDMButton(Button)); });
  };
}

inline int32_t Bool(bool Value) { return Value ? PLG_TRUE : PLG_FALSE; }

// The slots shared by the control kinds. TControl is the kind's interface; Failure is
// the slot's answer when it fails (the form's getters answer -1, most others 0).
template <class TFactory, class TControl>
struct TControlSlots {
  using F = TFactory;
  static std::shared_ptr<TControl> Get(F& Factory, const void* Handle) {
    return Factory.Session().template Control<TControl>(Handle);
  }

  // Places a new control on the form named by Form; Create(factory, form) builds it,
  // adds it to the form and applies the initial values. An unknown form gives a nil
  // handle and False without a log line.
  template <class TCreate>
  static int32_t New(TDMHandle* Handle, TDMHandle Form, TCreate&& Create) noexcept {
    bool done = false;
    void* result = DlgMgrCall<F>("New", static_cast<void*>(nullptr), [&](F& Factory) -> void* {
      if (!Handle) throw EDlgMgrError("No handle variable");
      auto form = Factory.Session().template Lookup<IPluginForm>(Form);
      if (!form) {
        done = true;
        return nullptr;
      }
      std::shared_ptr<IPluginControl> control = Create(Factory, *form);
      try {
        void* handle = TPluginDlgMgrSession::HandleOf(Factory.Session().AddControl(control));
        done = true;
        return handle;
      } catch (...) {
        control->Release();
        throw;
      }
    });
    if (!done || !Handle) return PLG_FALSE;
    *Handle = result;
    return Bool(result != nullptr);
  }

  // Removes and releases the control; a nil or unknown handle is not an error.
  static int32_t Free(TDMHandle* Handle) noexcept {
    if (!Handle) return PLG_FALSE;
    const int32_t id = TPluginDlgMgrSession::GetControlID(*Handle);
    const int32_t done = DlgMgrCall<F>("Free", PLG_FALSE, [&](F& Factory) {
      Factory.Session().ReleaseControl(id);
      return PLG_TRUE;
    });
    if (done) *Handle = nullptr;
    return done;
  }

  template <int32_t Failure = 0>
  static int32_t GetLeft(TDMHandle H) noexcept {
    return DlgMgrCall<F>("GetLeft", Failure, [&](F& Factory) { return Get(Factory, H)->GetLocation().X; });
  }
  template <int32_t Failure = 0>
  static int32_t GetTop(TDMHandle H) noexcept {
    return DlgMgrCall<F>("GetTop", Failure, [&](F& Factory) { return Get(Factory, H)->GetLocation().Y; });
  }
  template <int32_t Failure = 0>
  static int32_t GetWidth(TDMHandle H) noexcept {
    return DlgMgrCall<F>("GetWidth", Failure, [&](F& Factory) { return Get(Factory, H)->GetSize().Width; });
  }
  template <int32_t Failure = 0>
  static int32_t GetHeight(TDMHandle H) noexcept {
    return DlgMgrCall<F>("GetHeight", Failure, [&](F& Factory) { return Get(Factory, H)->GetSize().Height; });
  }
  static int32_t SetLeft(TDMHandle H, int32_t Value) noexcept {
    return DlgMgrCall<F>("SetLeft", PLG_FALSE, [&](F& Factory) {
      auto c = Get(Factory, H);
      TPoint p = c->GetLocation();
      p.X = Value;
      c->SetLocation(p);
      return PLG_TRUE;
    });
  }
  static int32_t SetTop(TDMHandle H, int32_t Value) noexcept {
    return DlgMgrCall<F>("SetTop", PLG_FALSE, [&](F& Factory) {
      auto c = Get(Factory, H);
      TPoint p = c->GetLocation();
      p.Y = Value;
      c->SetLocation(p);
      return PLG_TRUE;
    });
  }
  static int32_t SetWidth(TDMHandle H, int32_t Value) noexcept {
    return DlgMgrCall<F>("SetWidth", PLG_FALSE, [&](F& Factory) {
      auto c = Get(Factory, H);
      TSize s = c->GetSize();
      s.Width = Value;
      c->SetSize(s);
      return PLG_TRUE;
    });
  }
  static int32_t SetHeight(TDMHandle H, int32_t Value) noexcept {
    return DlgMgrCall<F>("SetHeight", PLG_FALSE, [&](F& Factory) {
      auto c = Get(Factory, H);
      TSize s = c->GetSize();
      s.Height = Value;
      c->SetSize(s);
      return PLG_TRUE;
    });
  }
  static int32_t GetEnabled(TDMHandle H) noexcept {
    return DlgMgrCall<F>("GetEnabled", PLG_FALSE, [&](F& Factory) { return Bool(Get(Factory, H)->GetEnabled()); });
  }
  static int32_t SetEnabled(TDMHandle H, TPLGBool Value) noexcept {
    return DlgMgrCall<F>("SetEnabled", PLG_FALSE, [&](F& Factory) {
      Get(Factory, H)->SetEnabled(Value != 0);
      return PLG_TRUE;
    });
  }
  static int32_t GetVisible(TDMHandle H) noexcept {
    return DlgMgrCall<F>("GetVisible", PLG_FALSE, [&](F& Factory) { return Bool(Get(Factory, H)->GetVisible()); });
  }
  static int32_t SetVisible(TDMHandle H, TPLGBool Value) noexcept {
    return DlgMgrCall<F>("SetVisible", PLG_FALSE, [&](F& Factory) {
      Get(Factory, H)->SetVisible(Value != 0);
      return PLG_TRUE;
    });
  }
  static const char16_t* GetCaption(TDMHandle H) noexcept {
    return DlgMgrCall<F>("GetCaption", static_cast<const char16_t*>(nullptr), [&](F& Factory) {
      return Factory.StringBuffer().New(Get(Factory, H)->GetCaption());
    });
  }
  static int32_t SetCaption(TDMHandle H, const char16_t* Text) noexcept {
    return DlgMgrCall<F>("SetCaption", PLG_FALSE, [&](F& Factory) {
      Get(Factory, H)->SetCaption(PluginText(Text));
      return PLG_TRUE;
    });
  }
  static int32_t SetClickHandler(TDMHandle H, TDlgMgrEventProc Proc) noexcept {
    return DlgMgrCall<F>("SetClickHandler", PLG_FALSE, [&](F& Factory) {
      Get(Factory, H)->SetClickHandler(EventWrapper(Proc));
      return PLG_TRUE;
    });
  }
  static int32_t SetChangedHandler(TDMHandle H, TDlgMgrEventProc Proc) noexcept {
    return DlgMgrCall<F>("SetChangedHandler", PLG_FALSE, [&](F& Factory) {
      Get(Factory, H)->SetChangedHandler(EventWrapper(Proc));
      return PLG_TRUE;
    });
  }
  // An unknown menu handle answers False without a log line and changes nothing.
  static int32_t SetPopupMenu(TDMHandle H, TDMHandle Menu) noexcept {
    return DlgMgrCall<F>("SetPopupMenu", PLG_FALSE, [&](F& Factory) {
      if (!Factory.Session().Find(TPluginDlgMgrSession::GetControlID(Menu))) return PLG_FALSE;
      auto popup = Factory.Session().template Control<IPluginPopupMenu>(Menu);
      Get(Factory, H)->SetPopupMenu(popup);
      return PLG_TRUE;
    });
  }
};

}  // namespace velvorin

namespace velvorin {

// Min .. Max whatever range the control had: when Min is not below the current
// maximum, the maximum goes first.
inline void SetTrackbarRange(IPluginTrackbar& Slider, int32_t Min, int32_t Max) {
  Slider.SetMax(std::max(Min, Max));
  Slider.SetMin(Min);
  Slider.SetMax(Max);
}

}  // namespace velvorin
