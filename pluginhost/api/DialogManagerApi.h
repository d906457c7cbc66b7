/* Block 9999, the dialog manager: plug-ins build their own modal dialogs out of the
 * program's controls. The block is a version and 26 pointers to sub-block records of
 * plain C functions, one record per control kind. Controls are held by the plug-in as
 * opaque 8-byte handles (the control's id in the host's table, never an address).
 * The functions may be called from any thread of the plug-in; the host carries each
 * call out on its main thread and answers a failure value instead of raising.
 * Records passed and returned by value (colours, rectangles) travel as the C
 * compiler passes small records: in registers. */
#ifndef VELVORIN_DIALOG_MANAGER_API_H
#define VELVORIN_DIALOG_MANAGER_API_H

#include "pluginhost/api/PluginApi.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

typedef struct TDMColor {
  uint8_t R;
  uint8_t G;
  uint8_t B;
} TDMColor;

typedef struct TDMPoint {
  int32_t X;
  int32_t Y;
} TDMPoint;

typedef struct TDMRect {
  int32_t X1;
  int32_t Y1;
  int32_t X2;
  int32_t Y2;
} TDMRect;

typedef void* TDMHandle;

/* Event procedures a plug-in hands to the host. Shift is a bit set: 2 Shift, 4 Alt,
 * 8 Ctrl. Button: 0 left, 1 right, 2 middle. */
typedef void (*TDlgMgrEventProc)(void);
typedef void (*TDlgMgrKeyEventProc)(int32_t Key, int32_t Shift);
typedef void (*TDlgMgrMouseEventProc)(int32_t X, int32_t Y, int32_t Button);

/* Slot shapes shared by many sub-blocks. */
typedef TPLGBool (*TDMNewProc)(TDMHandle* Control, TDMHandle Form);
typedef TPLGBool (*TDMNewCaptionProc)(TDMHandle* Control, TDMHandle Form, const char16_t* Caption);
typedef TPLGBool (*TDMNewRangeProc)(TDMHandle* Control, TDMHandle Form, int32_t Min, int32_t Max);
typedef TPLGBool (*TDMFreeProc)(TDMHandle* Control);
typedef int32_t (*TDMGetIntProc)(TDMHandle Control);
typedef TPLGBool (*TDMSetIntProc)(TDMHandle Control, int32_t Value);
typedef TPLGBool (*TDMGetBoolProc)(TDMHandle Control);
typedef TPLGBool (*TDMSetBoolProc)(TDMHandle Control, TPLGBool Value);
typedef TPLGBool (*TDMActionProc)(TDMHandle Control);
typedef const char16_t* (*TDMGetTextProc)(TDMHandle Control);
typedef TPLGBool (*TDMSetTextProc)(TDMHandle Control, const char16_t* Text);
typedef TDMColor (*TDMGetColorProc)(TDMHandle Control);
typedef TPLGBool (*TDMSetColorProc)(TDMHandle Control, const TDMColor* Color);
typedef TPLGBool (*TDMSetCardinalProc)(TDMHandle Control, uint32_t Value);
typedef TPLGBool (*TDMSetEventProc)(TDMHandle Control, TDlgMgrEventProc Handler);
typedef TPLGBool (*TDMSetKeyEventProc)(TDMHandle Control, TDlgMgrKeyEventProc Handler);
typedef TPLGBool (*TDMSetMouseEventProc)(TDMHandle Control, TDlgMgrMouseEventProc Handler);
typedef TPLGBool (*TDMSetPopupMenuProc)(TDMHandle Control, TDMHandle PopupMenu);
typedef uint64_t (*TDMGetHandleProc)(TDMHandle Control);
typedef void* (*TDMGetScanLineProc)(TDMHandle Control, int32_t Y);

/* Sub-block 8: the dialog window. Width and height are the client size, left and top
 * the window's place on the screen. */
typedef struct TDMFormBlock {
  int32_t BlockVersion;
  TPLGBool (*New)(TDMHandle* Form, const char16_t* Caption);
  TDMFreeProc Free;
  TDMActionProc Show;
  int32_t (*ShowEx)(TDMHandle Form, int32_t State);
  TDMFreeProc Hide;
  TDMActionProc SetCentered;
  TDMSetTextProc SetCaption;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetHeight;
  TDMSetIntProc SetWidth;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetKeyInquiry;
  TDMSetBoolProc SetKeyInquiry;
  TDMSetPopupMenuProc SetPopupMenu;
  TDMGetIntProc GetHandle;
  TDMSetKeyEventProc SetKeyHandler;
  TDMGetColorProc GetColor;
  TDMSetColorProc SetColor;
  TDMGetIntProc GetHeight;
  TDMGetIntProc GetWidth;
  TDMGetIntProc GetLeft;
  TDMGetIntProc GetTop;
  TDMRect (*GetBounds)(TDMHandle Form);
  TDMSetBoolProc SetFullMouseCapture;
  TDMSetMouseEventProc SetMouseDownHandler;
  TDMSetMouseEventProc SetMouseMoveHandler;
  TDMSetMouseEventProc SetMouseUpHandler;
  TDMSetIntProc SetCursor;
  TDMSetIntProc SetOutsideCursor;
  TDMActionProc Update;
} TDMFormBlock;

/* Sub-block 2: push buttons. Modal result 0 closes the dialog with OK, 1 with Cancel,
 * any other value does not close it. */
typedef struct TDMButtonBlock {
  int32_t BlockVersion;
  TDMNewCaptionProc New;
  TDMFreeProc Free;
  TPLGBool (*SetModalResult)(TDMHandle Button, uint8_t ModalResult);
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMSetIntProc SetWidth;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMGetTextProc GetCaption;
  TDMSetTextProc SetCaption;
  TDMSetEventProc SetClickHandler;
  TDMSetKeyEventProc SetKeyHandler;
} TDMButtonBlock;

/* Sub-block 12: the session's debug flag, leak report and the active style. */
typedef struct TDMMiscBlock {
  int32_t BlockVersion;
  TPLGBool (*ProcessMessages)(void);
  TPLGBool (*InitCheckObjectStatus)(void);
  TPLGBool (*ShowCheckObjectStatus)(void);
  TPLGBool (*GetDebugMode)(void);
  TPLGBool (*SetDebugMode)(TPLGBool Value);
  int32_t (*DpiScaleValue)(int32_t Value);
  int32_t (*GetActiveStyle)(void);
  int32_t (*GetActiveIconStyle)(void);
} TDMMiscBlock;

/* Sub-block 16: context menus of forms and controls. */
typedef struct TDMPopupMenuBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  int32_t (*AddMenuItem)(TDMHandle* Menu, const char16_t* Caption, TDlgMgrEventProc Handler);
  int32_t (*AddMenuSeparator)(TDMHandle* Menu);
  int32_t (*GetMenuItemCount)(TDMHandle* Menu);
  TPLGBool (*GetMenuItemEnabled)(TDMHandle* Menu, int32_t Index);
  TPLGBool (*SetMenuItemEnabled)(TDMHandle* Menu, int32_t Index, TPLGBool Enabled);
  TPLGBool (*GetMenuItemVisible)(TDMHandle* Menu, int32_t Index);
  TPLGBool (*SetMenuItemVisible)(TDMHandle* Menu, int32_t Index, TPLGBool Visible);
  TDMSetEventProc SetPopupHandler;
} TDMPopupMenuBlock;

/* Sub-block 1: frames and separating lines. Style 0 or 1 a frame, 2 top, 3 bottom,
 * 4 left, 5 right line, any other value nothing drawn. */
typedef struct TDMBevelBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMSetIntProc SetHeight;
  TDMSetIntProc SetStyle;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
} TDMBevelBlock;

/* Sub-block 10: labels. Alignment 0 left, 1 right, 2 centred. Colours of SetFontColor
 * are 32-bit ARGB. */
typedef struct TDMLabelBlock {
  int32_t BlockVersion;
  TDMNewCaptionProc New;
  TDMFreeProc Free;
  TDMGetIntProc GetTop;
  TDMSetIntProc SetTop;
  TDMGetIntProc GetLeft;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMSetIntProc SetWidth;
  TDMGetIntProc GetHeight;
  TDMSetIntProc SetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMSetTextProc SetCaption;
  TDMSetIntProc SetAlignment;
  TDMSetBoolProc SetTransparent;
  TDMSetCardinalProc SetColor;
  TDMSetCardinalProc SetFontColor;
  TDMSetBoolProc SetAutoSize;
  TDMSetIntProc SetFontSize;
  TDMSetBoolProc SetFontBold;
  TDMSetBoolProc SetFontItalic;
  TDMSetBoolProc SetWordWrap;
  TDMGetIntProc GetCaptionWidth;
  TDMGetIntProc GetCaptionHeight;
} TDMLabelBlock;

/* Sub-block 3: check boxes. */
typedef struct TDMCheckBoxBlock {
  int32_t BlockVersion;
  TDMNewCaptionProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMGetIntProc GetHeight;
  TDMGetBoolProc GetChecked;
  TDMSetBoolProc SetChecked;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMSetEventProc SetClickHandler;
  TDMSetIntProc SetWidth;
  TDMSetIntProc SetHeight;
  TDMGetTextProc GetCaption;
  TDMSetTextProc SetCaption;
} TDMCheckBoxBlock;

/* Sub-block 17: radio buttons; those of one dialog exclude each other. */
typedef struct TDMRadioButtonBlock {
  int32_t BlockVersion;
  TDMNewCaptionProc New;
  TDMFreeProc Free;
  TDMGetIntProc GetTop;
  TDMSetIntProc SetTop;
  TDMGetIntProc GetLeft;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMGetIntProc GetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMGetBoolProc GetChecked;
  TDMSetBoolProc SetChecked;
  TDMSetEventProc SetClickHandler;
} TDMRadioButtonBlock;

/* Sub-block 18: a framed group of radio items laid out by the group. */
typedef struct TDMRadioGroupBlock {
  int32_t BlockVersion;
  TDMNewCaptionProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMSetIntProc SetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMGetIntProc GetItemIndex;
  TDMSetIntProc SetItemIndex;
  TDMSetTextProc SetCaption;
  TDMSetTextProc AddItem;
  TDMSetEventProc SetClickHandler;
  TDMSetPopupMenuProc SetPopupMenu;
} TDMRadioGroupBlock;

/* Sub-block 5: pick lists. */
typedef struct TDMComboBoxBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  TDMGetIntProc GetTop;
  TDMSetIntProc SetTop;
  TDMGetIntProc GetLeft;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMSetIntProc SetWidth;
  TDMGetIntProc GetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMGetIntProc GetItemIndex;
  TDMSetIntProc SetItemIndex;
  const char16_t* (*GetItem)(TDMHandle ComboBox, int32_t Index);
  TDMSetTextProc SetItem;
  TDMGetIntProc GetItemCount;
  TDMSetEventProc SetChangedHandler;
} TDMComboBoxBlock;

/* Sub-block 6: one-line text fields. Input mode 1 letters only, 2 digits only. */
typedef struct TDMEditBlock {
  int32_t BlockVersion;
  TDMNewCaptionProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMGetTextProc GetCaption;
  TDMSetTextProc SetCaption;
  TDMSetBoolProc SetReadOnly;
  TDMSetEventProc SetChangedHandler;
  TDMSetPopupMenuProc SetPopupMenu;
  TDMSetTextProc SetPasswordChar;
  TDMSetIntProc SetInputMode;
  TDMSetIntProc SetMaxLength;
} TDMEditBlock;

/* Sub-blocks 22 and 23: sliders, plain and with a number box. The slot at +100 sets
 * the visibility; its historical name is kept. */
typedef struct TDMTrackBarBlock {
  int32_t BlockVersion;
  TDMNewRangeProc New;
  TDMFreeProc Free;
  TDMGetIntProc GetTop;
  TDMSetIntProc SetTop;
  TDMGetIntProc GetLeft;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMSetIntProc SetWidth;
  TDMGetIntProc GetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVislble;
  TDMGetIntProc GetPosition;
  TDMSetIntProc SetPosition;
  TDMSetEventProc SetChangedHandler;
} TDMTrackBarBlock;
typedef TDMTrackBarBlock TDMTrackBarEditBlock;

/* Sub-block 4: a colour swatch that opens the program's colour picker. */
typedef struct TDMColorPanelBlock {
  int32_t BlockVersion;
  TPLGBool (*New)(TDMHandle* ColorPanel, TDMHandle Form, const TDMColor* Color);
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMSetIntProc SetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetColorProc GetColor;
  TDMSetColorProc SetColor;
  TDMSetEventProc SetChangedHandler;
} TDMColorPanelBlock;

/* Sub-block 14: framed panels with a caption. */
typedef struct TDMPanelBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMSetIntProc SetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMSetTextProc SetCaption;
  TDMSetIntProc SetBorderStyle;
  TDMGetColorProc GetColor;
  TDMSetColorProc SetColor;
  TDMSetPopupMenuProc SetPopupMenu;
} TDMPanelBlock;

/* Sub-block 11: multi-line texts. */
typedef struct TDMMemoBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMSetIntProc SetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMSetCardinalProc SetColor;
  TDMSetBoolProc SetReadOnly;
  TDMSetBoolProc SetWordWrap;
  TDMSetTextProc AddLine;
  TDMActionProc ClearLines;
  TDMActionProc CopyLines;
  TDMActionProc SelectAllLines;
  TDMSetPopupMenuProc SetPopupMenu;
  TDMGetTextProc GetText;
} TDMMemoBlock;

/* Sub-block 0: angle dials in whole degrees. */
typedef struct TDMAngleEditBlock {
  int32_t BlockVersion;
  TDMNewRangeProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMGetIntProc GetValue;
  TDMSetIntProc SetValue;
  TDMSetEventProc SetChangedHandler;
} TDMAngleEditBlock;

/* Sub-block 9: drawable images with a 32-bit buffer (blue, green, red, alpha) that the
 * plug-in may lock and write row by row. Instance is the host's 32-bit key of a loaded
 * module; ResourceName texts are UTF-8. */
typedef TPLGBool (*TDMDrawLineProc)(TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                    const TDMColor* Color);
typedef TPLGBool (*TDMDrawLinesProc)(TDMHandle Image, const TDMPoint* FirstPoint, int32_t Length,
                                     const TDMColor* Color);
typedef struct TDMImageBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMSetIntProc SetWidth;
  TDMGetIntProc GetHeight;
  TDMSetIntProc SetHeight;
  TDMColor (*GetPixel)(TDMHandle Image, int32_t X, int32_t Y);
  TPLGBool (*SetPixel)(TDMHandle Image, int32_t X, int32_t Y, const TDMColor* Pixel);
  TDMSetBoolProc SetAutoSize;
  TDMSetPopupMenuProc SetPopupMenu;
  TDMSetIntProc SetCursor;
  TDMSetBoolProc SetTransparent;
  TDMSetMouseEventProc SetMouseDownHandler;
  TDMSetMouseEventProc SetMouseMoveHandler;
  TDMSetMouseEventProc SetMouseUpHandler;
  TDMActionProc Repaint;
  TDMSetTextProc LoadFromFile;
  TPLGBool (*LoadFromRes)(TDMHandle Image, uint32_t Instance, uint32_t ResourceID);
  TPLGBool (*LoadFromResName)(TDMHandle Image, uint32_t Instance, const char* ResourceName);
  TDMGetHandleProc GetHandle;
  TDMDrawLineProc DrawLine;
  TDMDrawLineProc DrawRect;
  TDMActionProc Clear;
  TPLGBool (*FloodFill)(TDMHandle Image, int32_t X, int32_t Y, const TDMColor* Color);
  TDMDrawLinesProc DrawLines;
  TPLGBool (*DrawRoundRect)(TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t R1, int32_t R2,
                            const TDMColor* Color);
  TPLGBool (*CreateBitmap)(TDMHandle Image, int32_t Width, int32_t Height, int32_t BitsPerPixel);
  TDMActionProc FreeBitmap;
  TDMSetBoolProc SetCenterBitmap;
  TDMGetIntProc GetBitmapWidth;
  TDMSetIntProc SetBitmapWidth;
  TDMGetIntProc GetBitmapHeight;
  TDMSetIntProc SetBitmapHeight;
  TDMGetIntProc GetBitmapBpp;
  TDMSetIntProc SetBitmapBpp;
  TDMGetScanLineProc BitmapScanline;
  TDMDrawLineProc DrawLineA;
  TDMDrawLinesProc DrawLinesA;
  TDMSetBoolProc SetStretch;
  TDMGetBoolProc GetStretch;
  TDMSetEventProc SetSizeChangedHandler;
  TPLGBool (*DrawLineEx)(TDMHandle Image, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Width,
                         const TDMColor* Color);
  TPLGBool (*DrawLinesEx)(TDMHandle Image, const TDMPoint* FirstPoint, int32_t Length, int32_t Width,
                          const TDMColor* Color);
  TDMSetBoolProc SetBitmapLocked;
} TDMImageBlock;

/* Sub-block 25: lists of items with icons. Style 0 icons, 1 small icons, 2 list,
 * 3 report. Instance is the host's 32-bit key of a loaded module. */
typedef struct TDMListViewBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  TDMGetIntProc GetTop;
  TDMSetIntProc SetTop;
  TDMGetIntProc GetLeft;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMSetIntProc SetWidth;
  TDMGetIntProc GetHeight;
  TDMSetIntProc SetHeight;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TPLGBool (*SetIconSize)(TDMHandle ListView, int32_t Width, int32_t Height);
  TDMSetCardinalProc SetColor;
  TDMGetIntProc GetItemIndex;
  TDMSetIntProc SetItemIndex;
  TDMSetTextProc AddItem;
  TDMGetIntProc GetItemCount;
  TDMSetEventProc SetSelectItemHandler;
  TPLGBool (*LoadIconFromRes)(TDMHandle ListView, uint32_t Instance, uint32_t ResourceID);
  TPLGBool (*LoadIconFromResName)(TDMHandle ListView, uint32_t Instance, const char16_t* ResourceName);
  TDMSetTextProc LoadIconFromFile;
  TPLGBool (*AddColumn)(TDMHandle ListView, const char16_t* Name, int32_t Size);
  TPLGBool (*AddSubItem)(TDMHandle ListView, int32_t Index, const char16_t* Name);
  TDMSetIntProc SetStyle;
  TDMGetIntProc GetStyle;
  TDMActionProc ClearItems;
  TDMActionProc ArrangeItems;
  TDMSetIntProc SetCursor;
  TDMSetIntProc SetColumns;
} TDMListViewBlock;

/* Sub-block 15: a filter preview of the active document or layer. Rows of the buffer
 * (the source at the current zoom) and of the preview (what is shown) hold 32-bit
 * pixels blue, green, red, alpha; rows outside the preview answer nil. PreviewInitEx
 * options: 1 the flattened document instead of the layer, 2 clipped to the selection.
 * Flatten modes: 0 RGB, 1 RGB with impasto, 2 RGBA, 3 RGBA with impasto. */
#define DM_PREVIEW_FLATTEN 1
#define DM_PREVIEW_SELECTION 2
typedef TPLGBool (*TDMPreviewInitProc)(TDMHandle Panel, TPLGBool Flatten, void* Document, void* Layer);
typedef TPLGBool (*TDMPreviewInitExProc)(TDMHandle Panel, uint32_t Options, void* Document, void* Layer);
typedef struct TDMPreviewPanelBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMSetIntProc SetHeight;
  TDMGetHandleProc GetHandle;
  TDMSetColorProc SetColor;
  TDMSetIntProc SetFlattenMode;
  TDMSetIntProc SetCursor;
  TDMActionProc PreviewUpdate;
  TDMPreviewInitProc PreviewInit;
  TDMActionProc PreviewReset;
  TDMGetIntProc GetPreviewWidth;
  TDMGetIntProc GetPreviewHeight;
  TDMGetScanLineProc GetPreviewScanLine;
  TDMGetHandleProc GetPreviewHandle;
  TDMGetScanLineProc GetBufferScanLine;
  TDMSetMouseEventProc SetMouseDownHandler;
  TDMSetMouseEventProc SetMouseMoveHandler;
  TDMSetMouseEventProc SetMouseUpHandler;
  TDMSetPopupMenuProc SetPopupMenu;
  TDMPreviewInitExProc PreviewInitEx;
  TDMGetIntProc GetZoom;
  TDMSetEventProc SetChangedHandler;
} TDMPreviewPanelBlock;

/* Sub-block 24: the same preview with a zoom bar; the user and the plug-in zoom
 * (13 to 500 percent) and drag the view. Drag button: 0 left, 1 right, 2 middle. */
typedef struct TDMZoomablePreviewPanelBlock {
  int32_t BlockVersion;
  TDMNewProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMSetIntProc SetHeight;
  TDMGetHandleProc GetHandle;
  TDMSetColorProc SetColor;
  TDMGetIntProc GetZoom;
  TDMSetIntProc SetZoom;
  TDMSetIntProc SetFlattenMode;
  TDMSetIntProc SetDragMouseBtn;
  TDMSetIntProc SetCursor;
  TDMActionProc PreviewUpdate;
  TDMPreviewInitProc PreviewInit;
  TDMActionProc PreviewReset;
  TDMGetIntProc GetPreviewWidth;
  TDMGetIntProc GetPreviewHeight;
  TDMGetScanLineProc GetPreviewScanLine;
  TDMGetHandleProc GetPreviewHandle;
  TDMGetScanLineProc GetBufferScanLine;
  TDMSetMouseEventProc SetMouseDownHandler;
  TDMSetMouseEventProc SetMouseMoveHandler;
  TDMSetMouseEventProc SetMouseUpHandler;
  TDMSetEventProc SetChangedHandler;
  TDMSetPopupMenuProc SetPopupMenu;
  TDMPreviewInitExProc PreviewInitEx;
} TDMZoomablePreviewPanelBlock;

/* Sub-blocks 13 and 19: asking the user for a file to open or save. Form may be nil.
 * AddExt appends "Caption|*.Ext" to the filter. */
typedef struct TDMFileDialogBlock {
  int32_t BlockVersion;
  TDMNewCaptionProc New;
  TDMFreeProc Free;
  TDMGetTextProc GetFileName;
  TDMSetTextProc SetFileName;
  TDMSetTextProc SetInitialDir;
  TDMSetTextProc SetDefaultExt;
  TPLGBool (*AddExt)(TDMHandle Dialog, const char16_t* Caption, const char16_t* Ext);
  TDMActionProc Show;
} TDMFileDialogBlock;
typedef TDMFileDialogBlock TDMOpenDialogBlock;
typedef TDMFileDialogBlock TDMSaveDialogBlock;

/* Sub-blocks 21 and 7: number boxes for whole and for decimal numbers. */
typedef struct TDMSpinEditBlock {
  int32_t BlockVersion;
  TDMNewRangeProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMGetIntProc GetValue;
  TDMSetIntProc SetValue;
  TDMSetEventProc SetChangedHandler;
} TDMSpinEditBlock;

typedef struct TDMFloatSpinEditBlock {
  int32_t BlockVersion;
  TPLGBool (*New)(TDMHandle* Edit, TDMHandle Form, float Min, float Max);
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMSetIntProc SetWidth;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  float (*GetValue)(TDMHandle Edit);
  TPLGBool (*SetValue)(TDMHandle Edit, float Value);
  TDMSetEventProc SetChangedHandler;
} TDMFloatSpinEditBlock;

/* Sub-block 20: glyph buttons that stay pressed; the pressed button of a group (same
 * non-zero group index on one dialog) releases the others. */
typedef struct TDMSpeedButtonBlock {
  int32_t BlockVersion;
  TDMNewCaptionProc New;
  TDMFreeProc Free;
  TDMSetIntProc SetTop;
  TDMSetIntProc SetLeft;
  TDMGetIntProc GetWidth;
  TDMSetIntProc SetWidth;
  TDMGetBoolProc GetEnabled;
  TDMSetBoolProc SetEnabled;
  TDMGetBoolProc GetVisible;
  TDMSetBoolProc SetVisible;
  TDMGetTextProc GetCaption;
  TDMSetTextProc SetCaption;
  TDMGetIntProc GetGroupIndex;
  TDMSetIntProc SetGroupIndex;
  TDMGetBoolProc GetDownState;
  TDMSetBoolProc SetDownState;
  TDMGetBoolProc GetFlatState;
  TDMSetBoolProc SetFlatState;
  TPLGBool (*LoadGlyphFromRes)(TDMHandle Button, uint32_t Instance, uint32_t ResourceID);
  TDMSetEventProc SetClickHandler;
  TPLGBool (*LoadGlyphFromResEx)(TDMHandle Button, uint32_t Format, uint32_t Instance, uint32_t ResourceID);
  TDMSetIntProc SetHeight;
  TPLGBool (*LoadGlyphFromResName)(TDMHandle Button, uint32_t Format, uint32_t Instance, const char* ResourceName);
} TDMSpeedButtonBlock;

/* The block itself: the pointer of sub-block n lies at offset 4 + 8 n. */
typedef struct TDMMainBlock {
  int32_t BlockVersion;
  TDMAngleEditBlock* AngleEditBlock;
  TDMBevelBlock* BevelBlock;
  TDMButtonBlock* ButtonBlock;
  TDMCheckBoxBlock* CheckBoxBlock;
  TDMColorPanelBlock* ColorPanelBlock;
  TDMComboBoxBlock* ComboBoxBlock;
  TDMEditBlock* EditBlock;
  TDMFloatSpinEditBlock* FloatSpinEditBlock;
  TDMFormBlock* FormBlock;
  TDMImageBlock* ImageBlock;
  TDMLabelBlock* LabelBlock;
  TDMMemoBlock* MemoBlock;
  TDMMiscBlock* MiscBlock;
  TDMOpenDialogBlock* OpenDialogBlock;
  TDMPanelBlock* PanelBlock;
  TDMPreviewPanelBlock* PreviewPanelBlock;
  TDMPopupMenuBlock* PopupMenuBlock;
  TDMRadioButtonBlock* RadioButtonBlock;
  TDMRadioGroupBlock* RadioGroupBlock;
  TDMSaveDialogBlock* SaveDialogBlock;
  TDMSpeedButtonBlock* SpeedButtonBlock;
  TDMSpinEditBlock* SpinEditBlock;
  TDMTrackBarBlock* TrackBarBlock;
  TDMTrackBarEditBlock* TrackBarEditBlock;
  TDMZoomablePreviewPanelBlock* ZoomablePreviewPanelBlock;
  TDMListViewBlock* ListViewBlock;
} TDMMainBlock;

#pragma pack(pop)

PLG_STATIC_ASSERT(sizeof(TDMColor) == 3, "TDMColor");
PLG_STATIC_ASSERT(sizeof(TDMPoint) == 8, "TDMPoint");
PLG_STATIC_ASSERT(sizeof(TDMRect) == 16, "TDMRect");
PLG_STATIC_ASSERT(sizeof(TDMMainBlock) == 212, "TDMMainBlock");
PLG_STATIC_ASSERT(offsetof(TDMMainBlock, AngleEditBlock) == 4, "TDMMainBlock.AngleEditBlock");
PLG_STATIC_ASSERT(offsetof(TDMMainBlock, FormBlock) == 68, "TDMMainBlock.FormBlock");
PLG_STATIC_ASSERT(offsetof(TDMMainBlock, MiscBlock) == 100, "TDMMainBlock.MiscBlock");
PLG_STATIC_ASSERT(offsetof(TDMMainBlock, ListViewBlock) == 204, "TDMMainBlock.ListViewBlock");
PLG_STATIC_ASSERT(sizeof(TDMFormBlock) == 260, "TDMFormBlock");
PLG_STATIC_ASSERT(offsetof(TDMFormBlock, GetColor) == 148, "TDMFormBlock.GetColor");
PLG_STATIC_ASSERT(offsetof(TDMFormBlock, GetBounds) == 196, "TDMFormBlock.GetBounds");
PLG_STATIC_ASSERT(offsetof(TDMFormBlock, Update) == 252, "TDMFormBlock.Update");
PLG_STATIC_ASSERT(sizeof(TDMButtonBlock) == 124, "TDMButtonBlock");
PLG_STATIC_ASSERT(offsetof(TDMButtonBlock, GetCaption) == 92, "TDMButtonBlock.GetCaption");
PLG_STATIC_ASSERT(sizeof(TDMMiscBlock) == 68, "TDMMiscBlock");
PLG_STATIC_ASSERT(offsetof(TDMMiscBlock, GetActiveStyle) == 52, "TDMMiscBlock.GetActiveStyle");
PLG_STATIC_ASSERT(sizeof(TDMPopupMenuBlock) == 84, "TDMPopupMenuBlock");
PLG_STATIC_ASSERT(sizeof(TDMBevelBlock) == 76, "TDMBevelBlock");
PLG_STATIC_ASSERT(sizeof(TDMLabelBlock) == 212, "TDMLabelBlock");
PLG_STATIC_ASSERT(offsetof(TDMLabelBlock, SetFontColor) == 148, "TDMLabelBlock.SetFontColor");
PLG_STATIC_ASSERT(sizeof(TDMCheckBoxBlock) == 140, "TDMCheckBoxBlock");
PLG_STATIC_ASSERT(offsetof(TDMCheckBoxBlock, GetCaption) == 124, "TDMCheckBoxBlock.GetCaption");
PLG_STATIC_ASSERT(sizeof(TDMRadioButtonBlock) == 124, "TDMRadioButtonBlock");
PLG_STATIC_ASSERT(sizeof(TDMRadioGroupBlock) == 132, "TDMRadioGroupBlock");
PLG_STATIC_ASSERT(sizeof(TDMComboBoxBlock) == 156, "TDMComboBoxBlock");
PLG_STATIC_ASSERT(offsetof(TDMComboBoxBlock, GetItem) == 124, "TDMComboBoxBlock.GetItem");
PLG_STATIC_ASSERT(sizeof(TDMEditBlock) == 140, "TDMEditBlock");
PLG_STATIC_ASSERT(offsetof(TDMEditBlock, SetPasswordChar) == 116, "TDMEditBlock.SetPasswordChar");
PLG_STATIC_ASSERT(sizeof(TDMTrackBarBlock) == 132, "TDMTrackBarBlock");
PLG_STATIC_ASSERT(offsetof(TDMTrackBarBlock, SetVislble) == 100, "TDMTrackBarBlock.SetVislble");
PLG_STATIC_ASSERT(sizeof(TDMColorPanelBlock) == 92, "TDMColorPanelBlock");
PLG_STATIC_ASSERT(sizeof(TDMPanelBlock) == 124, "TDMPanelBlock");
PLG_STATIC_ASSERT(offsetof(TDMPanelBlock, GetColor) == 100, "TDMPanelBlock.GetColor");
PLG_STATIC_ASSERT(sizeof(TDMMemoBlock) == 156, "TDMMemoBlock");
PLG_STATIC_ASSERT(sizeof(TDMAngleEditBlock) == 92, "TDMAngleEditBlock");
PLG_STATIC_ASSERT(sizeof(TDMImageBlock) == 372, "TDMImageBlock");
PLG_STATIC_ASSERT(sizeof(TDMListViewBlock) == 260, "TDMListViewBlock");
PLG_STATIC_ASSERT(sizeof(TDMPreviewPanelBlock) == 204, "TDMPreviewPanelBlock");
PLG_STATIC_ASSERT(offsetof(TDMPreviewPanelBlock, PreviewInitEx) == 180, "TDMPreviewPanelBlock.PreviewInitEx");
PLG_STATIC_ASSERT(sizeof(TDMZoomablePreviewPanelBlock) == 220, "TDMZoomablePreviewPanelBlock");
PLG_STATIC_ASSERT(offsetof(TDMZoomablePreviewPanelBlock, GetBufferScanLine) == 164,
                  "TDMZoomablePreviewPanelBlock.GetBufferScanLine");
PLG_STATIC_ASSERT(offsetof(TDMZoomablePreviewPanelBlock, PreviewInitEx) == 212,
                  "TDMZoomablePreviewPanelBlock.PreviewInitEx");
PLG_STATIC_ASSERT(sizeof(TDMFileDialogBlock) == 68, "TDMFileDialogBlock");
PLG_STATIC_ASSERT(sizeof(TDMSpeedButtonBlock) == 188, "TDMSpeedButtonBlock");
PLG_STATIC_ASSERT(offsetof(TDMSpeedButtonBlock, LoadGlyphFromResName) == 180, "TDMSpeedButtonBlock.LoadGlyphFromResName");
PLG_STATIC_ASSERT(sizeof(TDMSpinEditBlock) == 100, "TDMSpinEditBlock");
PLG_STATIC_ASSERT(sizeof(TDMFloatSpinEditBlock) == 100, "TDMFloatSpinEditBlock");
PLG_STATIC_ASSERT(offsetof(TDMFloatSpinEditBlock, GetValue) == 76, "TDMFloatSpinEditBlock.GetValue");
PLG_STATIC_ASSERT(offsetof(TDMListViewBlock, SetIconSize) == 116, "TDMListViewBlock.SetIconSize");
PLG_STATIC_ASSERT(offsetof(TDMListViewBlock, LoadIconFromFile) == 188, "TDMListViewBlock.LoadIconFromFile");
PLG_STATIC_ASSERT(offsetof(TDMListViewBlock, SetColumns) == 252, "TDMListViewBlock.SetColumns");
PLG_STATIC_ASSERT(offsetof(TDMImageBlock, GetPixel) == 68, "TDMImageBlock.GetPixel");
PLG_STATIC_ASSERT(offsetof(TDMImageBlock, GetHandle) == 172, "TDMImageBlock.GetHandle");
PLG_STATIC_ASSERT(offsetof(TDMImageBlock, BitmapScanline) == 300, "TDMImageBlock.BitmapScanline");
PLG_STATIC_ASSERT(offsetof(TDMImageBlock, SetBitmapLocked) == 364, "TDMImageBlock.SetBitmapLocked");

#ifdef __cplusplus
}
#endif

#endif /* VELVORIN_DIALOG_MANAGER_API_H */
