/*
 * Builds the plug-in's C function table for images, each entry a noexcept free function that looks
 * up the image by handle and forwards to IPluginImage. Every call goes through DlgMgrCall, which
 * is given the entry's name and the result to report when the call fails. Entries with no result
 * use Act, which reports PLG_TRUE once the body finishes. Entries with retired meanings only log
 * and report failure. The constructor fills the table and then makes the factory current.
 */
#include "pluginhost/dialogs/ImageSubBlock.h"

#include "pluginhost/dialogs/ModulePictures.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrImageBlockFactory;
using S = TControlSlots<F, IPluginImage>;

// Finds the image for the handle and runs Body on it; PLG_TRUE is returned only if Body completes,
// otherwise DlgMgrCall falls back to PLG_FALSE.
template <class TBody>
int32_t Act(const char* Name, TDMHandle Image, TBody&& Body) noexcept {
  return DlgMgrCall<F>(Name, PLG_FALSE, [&](F& Factory) {
    Body(*S::Get(Factory, Image));
    return PLG_TRUE;
  });
}

// A null colour pointer throws, so the enclosing call reports failure rather than dereferencing
// it; otherwise the plug-in colour record is converted.
TAlphaColor Opaque(const TDMColor* Color) {
  if (!Color) throw EDlgMgrError("No colour");
  return DMColorToColor(*Color);
}

// The new image is added to its parent form before it is returned to S::New.
int32_t New(TDMHandle* Image, TDMHandle Form) noexcept {
  return S::New(Image, Form, [&](F& Factory, IPluginForm& Parent) {
    auto image = Factory.PluginFormFactory().CreateImage();
    Parent.AddControl(image);
    return image;
  });
}

// The fallback is {0, 0, 0}, so a failed read returns the same record as a pixel of that colour.
TDMColor GetPixel(TDMHandle Image, int32_t X, int32_t Y) noexcept {
  return DlgMgrCall<F>("GetPixel", TDMColor{0, 0, 0},
                       [&](F& Factory) { return ColorToDMColor(S::Get(Factory, Image)->GetPixel(X, Y)); });
}

int32_t SetPixel(TDMHandle Image, int32_t X, int32_t Y, const TDMColor* Color) noexcept {
  return Act("SetPixel", Image, [&](IPluginImage& I) { I.SetPixel(X, Y, Opaque(Color)); });
}

// Retired: the arguments are ignored, the call is logged and failure is reported.
int32_t SetAutoSize(TDMHandle, TPLGBool) noexcept {
  LogRetired<F>("SetAutoSize", true);
  return PLG_FALSE;
}

int32_t SetTransparent(TDMHandle, TPLGBool) noexcept {
  LogRetired<F>("SetTransparent", true);
  return PLG_FALSE;
}

// Retired: always returns 0.
uint64_t GetHandle(TDMHandle) noexcept {
  LogRetired<F>("GetHandle", true);
  return 0;
}

int32_t SetBitmapBpp(TDMHandle, int32_t) noexcept {
  LogRetired<F>("SetBitmapBpp", true);
  return PLG_FALSE;
}

int32_t SetCursor(TDMHandle Image, int32_t Cursor) noexcept {
  return Act("SetCursor", Image, [&](IPluginImage& I) { I.SetCursor(DMCursorToPluginCursor(Cursor)); });
}

// The member-pointer parameter picks which of the three setters gets the wrapped callback, so one
// body serves the down, move and up entries.
template <void (IPluginImage::*Setter)(TMouseHandler)>
int32_t SetMouse(const char* Name, TDMHandle Image, TDlgMgrMouseEventProc Proc) noexcept {
  return Act(Name, Image, [&](IPluginImage& I) { (I.*Setter)(MouseWrapper(Proc)); });
}
int32_t SetMouseDownHandler(TDMHandle Image, TDlgMgrMouseEventProc Proc) noexcept {
  return SetMouse<&IPluginImage::SetMouseDownHandler>("SetMouseDownHandler", Image, Proc);
}
int32_t SetMouseMoveHandler(TDMHandle Image, TDlgMgrMouseEventProc Proc) noexcept {
  return SetMouse<&IPluginImage::SetMouseMoveHandler>("SetMouseMoveHandler", Image, Proc);
}
int32_t SetMouseUpHandler(TDMHandle Image, TDlgMgrMouseEventProc Proc) noexcept {
  return SetMouse<&IPluginImage::SetMouseUpHandler>("SetMouseUpHandler", Image, Proc);
}

int32_t Repaint(TDMHandle Image) noexcept {
  return Act("Repaint", Image, [](IPluginImage& I) { I.Repaint(); });
}

// The UTF-16 file name is converted with PluginText before loading.
int32_t LoadFromFile(TDMHandle Image, const char16_t* FileName) noexcept {
  return Act("LoadFromFile", Image, [&](IPluginImage& I) { I.LoadBitmap(PluginText(FileName)); });
}

// Instance is a key into the host's table of loaded modules, never an address.
int32_t LoadFromRes(TDMHandle Image, uint32_t Instance, uint32_t ResourceID) noexcept {
  // The picture is decoded from the module's resource data and named after it, e.g. "Resource 42"
  // for ID 42. Because SetBitmap refuses while the buffer is locked, loading a locked image fails.
  return Act("LoadFromRes", Image, [&](IPluginImage& I) {
    I.SetBitmap(DecodeModulePicture(ModuleResourceData(Instance, ResourceID),
                                    "Resource " + std::to_string(ResourceID)));
  });
}

int32_t LoadFromResName(TDMHandle Image, uint32_t Instance, const char* ResourceName) noexcept {
  return Act("LoadFromResName", Image, [&](IPluginImage& I) {
    // The converted name is used both for the lookup and for the picture's name, e.g. "Resource
    // Logo".
    const std::string name = PluginName(ResourceName);
    I.SetBitmap(DecodeModulePicture(ModuleResourceData(Instance, name), "Resource " + name));
  });
}

// Shared by the three line entries. Name is each entry's own, so DlgMgrCall is told which entry
// failed. DrawLine passes width 1 without anti-aliasing, DrawLineA width 1 with it, and DrawLineEx
// the caller's width without it.
int32_t DrawLineWith(const char* Name, TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Width,
                     const TDMColor* Color, bool AntiAlias) noexcept {
  return Act(Name, Image, [&](IPluginImage& I) { I.DrawLine({X1, Y1}, {X2, Y2}, Width, Opaque(Color), AntiAlias); });
}
int32_t DrawLine(TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TDMColor* Color) noexcept {
  return DrawLineWith("DrawLine", Image, X1, Y1, X2, Y2, 1, Color, false);
}
int32_t DrawLineA(TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TDMColor* Color) noexcept {
  return DrawLineWith("DrawLineA", Image, X1, Y1, X2, Y2, 1, Color, true);
}
int32_t DrawLineEx(TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Width,
                   const TDMColor* Color) noexcept {
  return DrawLineWith("DrawLineEx", Image, X1, Y1, X2, Y2, Width, Color, false);
}

// Points and Length are converted together by DMPointsToPoints. The three wrappers below choose
// width and anti-aliasing as the single-line entries do.
int32_t DrawLinesWith(const char* Name, TDMHandle Image, const TDMPoint* Points, int32_t Length, int32_t Width,
                      const TDMColor* Color, bool AntiAlias) noexcept {
  return Act(Name, Image, [&](IPluginImage& I) {
    I.DrawLines(DMPointsToPoints(Points, Length), Width, Opaque(Color), AntiAlias);
  });
}
int32_t DrawLines(TDMHandle Image, const TDMPoint* Points, int32_t Length, const TDMColor* Color) noexcept {
  return DrawLinesWith("DrawLines", Image, Points, Length, 1, Color, false);
}
int32_t DrawLinesA(TDMHandle Image, const TDMPoint* Points, int32_t Length, const TDMColor* Color) noexcept {
  return DrawLinesWith("DrawLinesA", Image, Points, Length, 1, Color, true);
}
int32_t DrawLinesEx(TDMHandle Image, const TDMPoint* Points, int32_t Length, int32_t Width,
                    const TDMColor* Color) noexcept {
  return DrawLinesWith("DrawLinesEx", Image, Points, Length, Width, Color, false);
}

// The four coordinates go into the rectangle in the order X1, Y1, X2, Y2.
int32_t DrawRect(TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TDMColor* Color) noexcept {
  return Act("DrawRect", Image, [&](IPluginImage& I) { I.DrawRect({X1, Y1, X2, Y2}, Opaque(Color)); });
}

// R1 and R2 are passed together as the point E of DrawRoundRect.
int32_t DrawRoundRect(TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t R1, int32_t R2,
                      const TDMColor* Color) noexcept {
  return Act("DrawRoundRect", Image, [&](IPluginImage& I) { I.DrawRoundRect({X1, Y1, X2, Y2}, {R1, R2}, Opaque(Color)); });
}

int32_t Clear(TDMHandle Image) noexcept {
  return Act("Clear", Image, [](IPluginImage& I) { I.Clear(); });
}

int32_t FloodFill(TDMHandle Image, int32_t X, int32_t Y, const TDMColor* Color) noexcept {
  return Act("FloodFill", Image, [&](IPluginImage& I) { I.FloodFill({X, Y}, Opaque(Color)); });
}

// Sets the control's size through SetSize, not the buffer's; the fourth argument is ignored.
int32_t CreateBitmap(TDMHandle Image, int32_t Width, int32_t Height, int32_t) noexcept {
  return Act("CreateBitmap", Image, [&](IPluginImage& I) { I.SetSize({Width, Height}); });
}

// Sets the control's size to 0 by 0.
int32_t FreeBitmap(TDMHandle Image) noexcept {
  return Act("FreeBitmap", Image, [](IPluginImage& I) { I.SetSize({0, 0}); });
}

// The flag is ignored; CenterBitmap is called for either value.
int32_t SetCenterBitmap(TDMHandle Image, TPLGBool) noexcept {
  return Act("SetCenterBitmap", Image, [](IPluginImage& I) { I.CenterBitmap(); });
}

int32_t GetBitmapWidth(TDMHandle Image) noexcept {
  return DlgMgrCall<F>("GetBitmapWidth", 0, [&](F& Factory) { return S::Get(Factory, Image)->GetBitmapSize().Width; });
}
int32_t GetBitmapHeight(TDMHandle Image) noexcept {
  return DlgMgrCall<F>("GetBitmapHeight", 0, [&](F& Factory) { return S::Get(Factory, Image)->GetBitmapSize().Height; });
}
// Keeps the current height: a 100 by 50 buffer given width 200 becomes 200 by 50. SetBitmapHeight
// does the same with the width.
int32_t SetBitmapWidth(TDMHandle Image, int32_t Value) noexcept {
  return Act("SetBitmapWidth", Image, [&](IPluginImage& I) { I.SetBitmapSize({Value, I.GetBitmapSize().Height}); });
}
int32_t SetBitmapHeight(TDMHandle Image, int32_t Value) noexcept {
  return Act("SetBitmapHeight", Image, [&](IPluginImage& I) { I.SetBitmapSize({I.GetBitmapSize().Width, Value}); });
}
// Forwards the control's answer, which TPluginImage fixes at 4.
int32_t GetBitmapBpp(TDMHandle Image) noexcept {
  return DlgMgrCall<F>("GetBitmapBpp", 0, [&](F& Factory) { return S::Get(Factory, Image)->GetBitmapBpp(); });
}

// nullptr is the fallback, so the plug-in gets no row pointer when the call fails.
void* BitmapScanline(TDMHandle Image, int32_t Y) noexcept {
  return DlgMgrCall<F>("BitmapScanline", static_cast<void*>(nullptr),
                       [&](F& Factory) { return S::Get(Factory, Image)->GetBitmapScanline(Y); });
}

// Any nonzero value turns stretching on.
int32_t SetStretch(TDMHandle Image, TPLGBool Value) noexcept {
  return Act("SetStretch", Image, [&](IPluginImage& I) { I.SetStretch(Value != 0); });
}
int32_t GetStretch(TDMHandle Image) noexcept {
  return DlgMgrCall<F>("GetStretch", PLG_FALSE, [&](F& Factory) { return Bool(S::Get(Factory, Image)->GetStretch()); });
}

// The C callback is adapted by EventWrapper before it is stored.
int32_t SetSizeChangedHandler(TDMHandle Image, TDlgMgrEventProc Proc) noexcept {
  return Act("SetSizeChangedHandler", Image, [&](IPluginImage& I) { I.SetSizeChangedHandler(EventWrapper(Proc)); });
}

// Any nonzero value locks the buffer.
int32_t SetBitmapLocked(TDMHandle Image, TPLGBool Value) noexcept {
  return Act("SetBitmapLocked", Image, [&](IPluginImage& I) { I.SetBitmapLocked(Value != 0); });
}

}  // namespace

// Sets the table version to 1 and assigns each entry. An entry not assigned here keeps the value
// it got from FBlock{}.
TPluginDlgMgrImageBlockFactory::TPluginDlgMgrImageBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetWidth = &S::GetWidth<0>;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.GetHeight = &S::GetHeight<0>;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.GetPixel = &GetPixel;
  FBlock.SetPixel = &SetPixel;
  FBlock.SetAutoSize = &SetAutoSize;
  FBlock.SetPopupMenu = &S::SetPopupMenu;
  FBlock.SetCursor = &SetCursor;
  FBlock.SetTransparent = &SetTransparent;
  FBlock.SetMouseDownHandler = &SetMouseDownHandler;
  FBlock.SetMouseMoveHandler = &SetMouseMoveHandler;
  FBlock.SetMouseUpHandler = &SetMouseUpHandler;
  FBlock.Repaint = &Repaint;
  FBlock.LoadFromFile = &LoadFromFile;
  FBlock.LoadFromRes = &LoadFromRes;
  FBlock.LoadFromResName = &LoadFromResName;
  FBlock.GetHandle = &GetHandle;
  FBlock.DrawLine = &DrawLine;
  FBlock.DrawRect = &DrawRect;
  FBlock.Clear = &Clear;
  FBlock.FloodFill = &FloodFill;
  FBlock.DrawLines = &DrawLines;
  FBlock.DrawRoundRect = &DrawRoundRect;
  FBlock.CreateBitmap = &CreateBitmap;
  FBlock.FreeBitmap = &FreeBitmap;
  FBlock.SetCenterBitmap = &SetCenterBitmap;
  FBlock.GetBitmapWidth = &GetBitmapWidth;
  FBlock.SetBitmapWidth = &SetBitmapWidth;
  FBlock.GetBitmapHeight = &GetBitmapHeight;
  FBlock.SetBitmapHeight = &SetBitmapHeight;
  FBlock.GetBitmapBpp = &GetBitmapBpp;
  FBlock.SetBitmapBpp = &SetBitmapBpp;
  FBlock.BitmapScanline = &BitmapScanline;
  FBlock.DrawLineA = &DrawLineA;
  FBlock.DrawLinesA = &DrawLinesA;
  FBlock.SetStretch = &SetStretch;
  FBlock.GetStretch = &GetStretch;
  FBlock.SetSizeChangedHandler = &SetSizeChangedHandler;
  FBlock.DrawLineEx = &DrawLineEx;
  FBlock.DrawLinesEx = &DrawLinesEx;
  FBlock.SetBitmapLocked = &SetBitmapLocked;
  // Called after every entry is assigned, so the block made current is already complete.
  MakeCurrent(this);
}

}  // namespace velvorin
