/*
 * Fills the plug-in-facing function records of the plain and the zoomable preview-panel blocks.
 * TPreviewSlots, built once per factory type, holds the static entry points. Each entry point
 * looks its panel up through TControlSlots, runs inside DlgMgrCall and forwards to
 * IPluginPreviewPanel, and the constructors copy these addresses into the factory's block. The
 * zoomable record gets the same common slots plus SetZoom and SetDragMouseBtn, and its panels are
 * made zoomable.
 */
#include "pluginhost/dialogs/PreviewPanelSubBlock.h"

#include "pluginhost/dialogs/PreviewSource.h"

namespace velvorin {

namespace {

// The slots both preview records share, for the factory F.
template <class F, bool Zoomable>
struct TPreviewSlots {
  using S = TControlSlots<F, IPluginPreviewPanel>;

  // Wraps a call whose body returns nothing: Act answers PLG_TRUE once Body finishes, and
  // DlgMgrCall is given PLG_FALSE as its other answer.
  template <class TBody>
  static int32_t Act(const char* Name, TDMHandle Panel, TBody&& Body) noexcept {
    return DlgMgrCall<F>(Name, PLG_FALSE, [&](F& Factory) {
      Body(*S::Get(Factory, Panel));
      return PLG_TRUE;
    });
  }

  // Each panel is set zoomable or not by the template flag before it joins the form.
  static int32_t New(TDMHandle* Panel, TDMHandle Form) noexcept {
    return S::New(Panel, Form, [&](F& Factory, IPluginForm& Parent) {
      auto panel = Factory.PluginFormFactory().CreatePreviewPanel();
      panel->SetZoomable(Zoomable);
      Parent.AddControl(panel);
      return panel;
    });
  }
  // Both handle slots are retired: the call is logged and 0 is answered.
  static uint64_t GetHandle(TDMHandle) noexcept {
    LogRetired<F>("GetHandle", true);
    return 0;
  }
  static uint64_t GetPreviewHandle(TDMHandle) noexcept {
    LogRetired<F>("GetPreviewHandle", true);
    return 0;
  }
  static int32_t SetColor(TDMHandle Panel, const TDMColor* Color) noexcept {
    return Act("SetColor", Panel, [&](IPluginPreviewPanel& P) {
      // A null colour throws EDlgMgrError inside the DlgMgrCall body.
      if (!Color) throw EDlgMgrError("No colour");
      P.SetColor(DMColorToColor(*Color));
    });
  }
  static int32_t SetFlattenMode(TDMHandle Panel, int32_t Mode) noexcept {
    return Act("SetFlattenMode", Panel, [&](IPluginPreviewPanel& P) { P.SetFlattenMode(DMFlattenModeToFlattenMode(Mode)); });
  }
  static int32_t SetCursor(TDMHandle Panel, int32_t Cursor) noexcept {
    return Act("SetCursor", Panel, [&](IPluginPreviewPanel& P) { P.SetCursor(DMCursorToPluginCursor(Cursor)); });
  }
  static int32_t PreviewUpdate(TDMHandle Panel) noexcept {
    return Act("PreviewUpdate", Panel, [](IPluginPreviewPanel& P) { P.Update(); });
  }
  static int32_t PreviewReset(TDMHandle Panel) noexcept {
    return Act("PreviewReset", Panel, [](IPluginPreviewPanel& P) { P.Reset(); });
  }
  static int32_t PreviewInitEx(TDMHandle Panel, uint32_t Options, void* Document, void* Layer) noexcept {
    return DlgMgrCall<F>("PreviewInitEx", PLG_FALSE, [&](F& Factory) {
      auto panel = S::Get(Factory, Panel);
      TSize size;
      TRect clip;
      // The panel's current flatten mode is read here, so SetFlattenMode must come before the init
      // call to affect the source.
      void* source =
          GetPreviewSourceData(Factory.Session(), Document, Layer, panel->GetFlattenMode(), Options, size, clip);
      // With no source Init is skipped, so the panel keeps its old state and the call answers
      // PLG_FALSE.
      if (!source) return PLG_FALSE;
      // The reader captures nothing: the panel hands the source pointer back for each row, and
      // GetPreviewRowRGBA converts that row.
      panel->Init(source, size, clip, [](int32_t Y, void* Buffer, void* Source) { GetPreviewRowRGBA(Source, Y, Buffer); });
      panel->Reset();
      return PLG_TRUE;
    });
  }
  static int32_t PreviewInit(TDMHandle Panel, TPLGBool Flatten, void* Document, void* Layer) noexcept {
    // The boolean becomes DM_PREVIEW_FLATTEN or no options at all, so any other option bit needs
    // PreviewInitEx.
    return PreviewInitEx(Panel, Flatten ? DM_PREVIEW_FLATTEN : 0, Document, Layer);
  }
  static int32_t GetPreviewWidth(TDMHandle Panel) noexcept {
    return DlgMgrCall<F>("GetPreviewWidth", -1, [&](F& Factory) { return S::Get(Factory, Panel)->GetPreviewSize().Width; });
  }
  static int32_t GetPreviewHeight(TDMHandle Panel) noexcept {
    return DlgMgrCall<F>("GetPreviewHeight", -1,
                         [&](F& Factory) { return S::Get(Factory, Panel)->GetPreviewSize().Height; });
  }
  // Rows outside the preview answer nil.
  static void* GetPreviewScanLine(TDMHandle Panel, int32_t Y) noexcept {
    // The row number goes into the call's name, as in "GetPreviewScanLine [12]"; the string
    // outlives the call, so its c_str stays valid.
    const std::string name = "GetPreviewScanLine [" + std::to_string(Y) + "]";
    return DlgMgrCall<F>(name.c_str(), static_cast<void*>(nullptr),
                         [&](F& Factory) { return S::Get(Factory, Panel)->GetPreviewScanline(Y); });
  }
  static void* GetBufferScanLine(TDMHandle Panel, int32_t Y) noexcept {
    const std::string name = "GetBufferScanLine [" + std::to_string(Y) + "]";
    return DlgMgrCall<F>(name.c_str(), static_cast<void*>(nullptr),
                         [&](F& Factory) { return S::Get(Factory, Panel)->GetBufferScanline(Y); });
  }
  // The setter is picked at compile time as a member pointer, so the three mouse slots share one
  // body.
  template <void (IPluginPreviewPanel::*Setter)(TMouseHandler)>
  static int32_t SetMouse(const char* Name, TDMHandle Panel, TDlgMgrMouseEventProc Proc) noexcept {
    return Act(Name, Panel, [&](IPluginPreviewPanel& P) { (P.*Setter)(MouseWrapper(Proc)); });
  }
  static int32_t SetMouseDownHandler(TDMHandle Panel, TDlgMgrMouseEventProc Proc) noexcept {
    return SetMouse<&IPluginPreviewPanel::SetMouseDownHandler>("SetMouseDownHandler", Panel, Proc);
  }
  static int32_t SetMouseMoveHandler(TDMHandle Panel, TDlgMgrMouseEventProc Proc) noexcept {
    return SetMouse<&IPluginPreviewPanel::SetMouseMoveHandler>("SetMouseMoveHandler", Panel, Proc);
  }
  static int32_t SetMouseUpHandler(TDMHandle Panel, TDlgMgrMouseEventProc Proc) noexcept {
    return SetMouse<&IPluginPreviewPanel::SetMouseUpHandler>("SetMouseUpHandler", Panel, Proc);
  }
  static int32_t GetZoom(TDMHandle Panel) noexcept {
    return DlgMgrCall<F>("GetZoom", -1, [&](F& Factory) { return S::Get(Factory, Panel)->GetZoom(); });
  }
  static int32_t SetZoom(TDMHandle Panel, int32_t Zoom) noexcept {
    return Act("SetZoom", Panel, [&](IPluginPreviewPanel& P) { P.SetZoom(Zoom); });
  }
  static int32_t SetDragMouseBtn(TDMHandle Panel, int32_t Button) noexcept {
    return Act("SetDragMouseBtn", Panel, [&](IPluginPreviewPanel& P) { P.SetDragButton(DMButtonToMouseButton(Button)); });
  }

  template <class TRecord>
  static void FillCommon(TRecord& B) {
    // The record type is a template parameter, so both block types share this filling; every slot
    // except SetZoom and SetDragMouseBtn is set here.
    B.BlockVersion = 1;
    B.New = &New;
    // The Free, position, size, popup-menu and changed-handler slots come from the shared
    // TControlSlots.
    B.Free = &S::Free;
    B.SetTop = &S::SetTop;
    B.SetLeft = &S::SetLeft;
    B.SetWidth = &S::SetWidth;
    B.SetHeight = &S::SetHeight;
    B.GetHandle = &GetHandle;
    B.SetColor = &SetColor;
    B.SetFlattenMode = &SetFlattenMode;
    B.SetCursor = &SetCursor;
    B.PreviewUpdate = &PreviewUpdate;
    B.PreviewInit = &PreviewInit;
    B.PreviewReset = &PreviewReset;
    B.GetPreviewWidth = &GetPreviewWidth;
    B.GetPreviewHeight = &GetPreviewHeight;
    B.GetPreviewScanLine = &GetPreviewScanLine;
    B.GetPreviewHandle = &GetPreviewHandle;
    B.GetBufferScanLine = &GetBufferScanLine;
    B.SetMouseDownHandler = &SetMouseDownHandler;
    B.SetMouseMoveHandler = &SetMouseMoveHandler;
    B.SetMouseUpHandler = &SetMouseUpHandler;
    B.SetPopupMenu = &S::SetPopupMenu;
    B.PreviewInitEx = &PreviewInitEx;
    B.GetZoom = &GetZoom;
    B.SetChangedHandler = &S::SetChangedHandler;
  }
};

}  // namespace

TPluginDlgMgrPreviewPanelBlockFactory::TPluginDlgMgrPreviewPanelBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  // The plain record gets only the common slots, and its panels are made non-zoomable.
  TPreviewSlots<TPluginDlgMgrPreviewPanelBlockFactory, false>::FillCommon(FBlock);
  MakeCurrent(this);
}

TPluginDlgMgrZoomablePreviewPanelBlockFactory::TPluginDlgMgrZoomablePreviewPanelBlockFactory(
    const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  using T = TPreviewSlots<TPluginDlgMgrZoomablePreviewPanelBlockFactory, true>;
  T::FillCommon(FBlock);
  // Only this record carries the zoom slots.
  FBlock.SetZoom = &T::SetZoom;
  FBlock.SetDragMouseBtn = &T::SetDragMouseBtn;
  MakeCurrent(this);
}

}  // namespace velvorin
