#pragma once
// The controls behind the dialog manager's sub-blocks: one interface per control kind,
// the handlers through which controls call back, and the factory that makes a fresh
// control of each kind. Every control owns one widget (AsObject) that a form places
// on its client area; Release destroys that widget on the main thread, and is safe
// after the form that held the widget went first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EnumSet.h"
#include "platform/MsgDlg.h"
#include "platform/ShiftState.h"
#include "tessel/Types.h"

class QWidget;
class QIcon;
class QImage;
class QString;

namespace velvorin {

class TSvgImageList;

using TAlphaColor = uint32_t;

enum class TPluginCursor { Default, Dropper, Hand, HandDrag, No, Move, Cross };
enum class TPluginInputMode { Default, TextOnly, NumbersOnly };
enum class TPluginFlattenMode { NoImpastoRGB, ImpastoRGB, NoImpastoRGBA, ImpastoRGBA };
enum class TPluginListViewStyle { Icon, SmallIcon, List, Report };
enum class TPluginMouseButton { Left, Right, Middle };
enum class TPluginTextAlign { Center, Leading, Trailing };
enum class TPluginSide : uint8_t { Top, Left, Bottom, Right };
using TPluginSides = TEnumSet<TPluginSide>;
enum class TPluginFontStyle : uint8_t { Bold, Italic, Underline, StrikeOut };
using TPluginFontStyles = TEnumSet<TPluginFontStyle>;

// Handlers fire on the main thread; an empty function means no handler.
using TClickHandler = std::function<void()>;
using TChangedHandler = std::function<void()>;
// Key is the Windows virtual-key code plug-ins know (VK::Enter, VK::Escape of
// platform/ui/Keys.h).
using TKeyHandler = std::function<void(uint16_t Key, TShiftState Shift)>;
using TMouseHandler = std::function<void(int32_t X, int32_t Y, TPluginMouseButton Button)>;

class IPluginControl {
 public:
  virtual ~IPluginControl() = default;
  // The widget that stands for the control; null once released.
  virtual QWidget* AsObject() = 0;
  // Destroys the control's widgets (main thread only); calling it twice is harmless.
  virtual void Release() = 0;
};

// Placement and state shared by every control that sits on a form.
class IPluginPlacedControl : public IPluginControl {
 public:
  virtual void SetLocation(TPoint Value) = 0;
  virtual TPoint GetLocation() = 0;
  virtual void SetSize(TSize Value) = 0;
  virtual TSize GetSize() = 0;
  virtual void SetEnabled(bool Value) = 0;
  virtual bool GetEnabled() = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual bool GetVisible() = 0;
};

class IPluginPopupMenu : public IPluginControl {
 public:
  virtual int32_t AddEntry(const std::string& Value, TClickHandler Handler) = 0;
  virtual int32_t AddSeparator() = 0;
  virtual int32_t GetCount() = 0;
  // Index out of the entries throws std::out_of_range.
  virtual bool GetEnabled(int32_t Index) = 0;
  virtual void SetEnabled(int32_t Index, bool Value) = 0;
  virtual bool GetVisible(int32_t Index) = 0;
  virtual void SetVisible(int32_t Index, bool Value) = 0;
  virtual void SetPopupHandler(TClickHandler Handler) = 0;
};

// Controls that show a plug-in popup menu on a right click.
class IPluginPopupTarget {
 public:
  virtual ~IPluginPopupTarget() = default;
  virtual void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) = 0;
};

class IPluginForm : public IPluginPlacedControl, public IPluginPopupTarget {
 public:
  // Runs the dialog modally (main thread); true when it closed with OK.
  virtual bool ShowModal() = 0;
  // Ends a running dialog with OK.
  virtual void Hide() = 0;
  virtual void Center() = 0;
  virtual void SetTitle(const std::string& Value) = 0;
  virtual std::string GetTitle() = 0;
  virtual void SetKeyHandler(TKeyHandler Handler) = 0;
  virtual void AddControl(const std::shared_ptr<IPluginControl>& Control) = 0;
  virtual void SetColor(TAlphaColor Value) = 0;
  virtual TAlphaColor GetColor() = 0;
  virtual void SetExtendedMouseCapture(bool Value) = 0;
  virtual bool GetExtendedMouseCapture() = 0;
  virtual void SetMouseDownHandler(TMouseHandler Handler) = 0;
  virtual void SetMouseMoveHandler(TMouseHandler Handler) = 0;
  virtual void SetMouseUpHandler(TMouseHandler Handler) = 0;
  virtual void SetCursor(TPluginCursor Value) = 0;
  virtual void SetOutsideCursor(TPluginCursor Value) = 0;
};

class IPluginButton : public IPluginPlacedControl {
 public:
  virtual void SetCaption(const std::string& Value) = 0;
  virtual std::string GetCaption() = 0;
  virtual void SetModalResult(TModalResult Value) = 0;
  virtual TModalResult GetModalResult() = 0;
  virtual void SetClickHandler(TClickHandler Handler) = 0;
  virtual void SetKeyHandler(TKeyHandler Handler) = 0;
};

class IPluginBevel : public IPluginPlacedControl {
 public:
  virtual void SetSides(TPluginSides Sides) = 0;
  virtual TPluginSides GetSides() = 0;
};

class IPluginLabel : public IPluginPlacedControl {
 public:
  virtual void SetCaption(const std::string& Value) = 0;
  virtual std::string GetCaption() = 0;
  virtual void SetFontColor(TAlphaColor Value) = 0;
  virtual void SetFontSize(int32_t Value) = 0;
  virtual void SetFontStyles(TPluginFontStyles Value) = 0;
  virtual TPluginFontStyles GetFontStyles() = 0;
  virtual void SetAutoSize(bool Value) = 0;
  virtual void SetWordWrap(bool Value) = 0;
  virtual void SetAlignment(TPluginTextAlign Value) = 0;
  virtual void SetTransparent(bool Value) = 0;
  virtual TSize GetCaptionSize() = 0;
};

// Check boxes and radio buttons.
class IPluginCheckable : public IPluginPlacedControl {
 public:
  virtual void SetCaption(const std::string& Value) = 0;
  virtual std::string GetCaption() = 0;
  virtual void SetChecked(bool Value) = 0;
  virtual bool GetChecked() = 0;
  virtual void SetClickHandler(TClickHandler Handler) = 0;
};
class IPluginCheckbox : public IPluginCheckable {};
class IPluginRadioButton : public IPluginCheckable {};

class IPluginRadioGroup : public IPluginPlacedControl, public IPluginPopupTarget {
 public:
  virtual void SetCaption(const std::string& Value) = 0;
  virtual std::string GetCaption() = 0;
  // An index outside the items throws std::out_of_range; -1 checks none.
  virtual void SetItemIndex(int32_t Value) = 0;
  virtual int32_t GetItemIndex() = 0;
  virtual void AddItem(const std::string& Value) = 0;
  virtual int32_t GetItemCount() = 0;
  virtual void SetClickHandler(TClickHandler Handler) = 0;
};

class IPluginCombobox : public IPluginPlacedControl {
 public:
  virtual void SetItemIndex(int32_t Value) = 0;
  virtual int32_t GetItemIndex() = 0;
  virtual void AddItem(const std::string& Value) = 0;
  // An index outside the items throws std::out_of_range.
  virtual std::string GetItem(int32_t Index) = 0;
  virtual int32_t GetItemCount() = 0;
  virtual void SetChangedHandler(TChangedHandler Handler) = 0;
};

class IPluginEdit : public IPluginPlacedControl, public IPluginPopupTarget {
 public:
  virtual void SetText(const std::string& Value) = 0;
  virtual std::string GetText() = 0;
  virtual void SetReadOnly(bool Value) = 0;
  virtual bool GetReadOnly() = 0;
  virtual void SetChangedHandler(TChangedHandler Handler) = 0;
  // The first character masks the text; the empty text shows it again.
  virtual void SetPasswordChar(const std::string& Value) = 0;
  virtual void SetInputMode(TPluginInputMode Value) = 0;
  virtual void SetMaxLength(int32_t Value) = 0;
};

// Track bars, with or without a number box.
class IPluginTrackbar : public IPluginPlacedControl {
 public:
  virtual void SetValue(int32_t Value) = 0;
  virtual int32_t GetValue() = 0;
  virtual void SetMin(int32_t Value) = 0;
  virtual void SetMax(int32_t Value) = 0;
  virtual void SetChangedHandler(TChangedHandler Handler) = 0;
};
class IPluginTrackbarEdit : public IPluginTrackbar {};

class IPluginAngleEdit : public IPluginTrackbar {};

class IPluginColorPanel : public IPluginPlacedControl {
 public:
  virtual void SetColor(TAlphaColor Value) = 0;
  virtual TAlphaColor GetColor() = 0;
  virtual void SetChangedHandler(TChangedHandler Handler) = 0;
};

class IPluginPanel : public IPluginPlacedControl, public IPluginPopupTarget {
 public:
  virtual void SetCaption(const std::string& Value) = 0;
  virtual std::string GetCaption() = 0;
  virtual void SetBorder(bool Value) = 0;
  virtual bool GetBorder() = 0;
  virtual void SetColor(TAlphaColor Value) = 0;
  virtual TAlphaColor GetColor() = 0;
};

class IPluginMemo : public IPluginPlacedControl, public IPluginPopupTarget {
 public:
  virtual void SetReadonly(bool Value) = 0;
  virtual void SetWordwrap(bool Value) = 0;
  virtual void AddLine(const std::string& Value) = 0;
  virtual void ClearLines() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void SelectAllLines() = 0;
  virtual std::string GetAllLines() = 0;
};

// A drawable picture: a 32-bit buffer (blue, green, red, alpha) shown fitted, centred
// or stretched. While the plug-in holds the buffer locked, nothing may move it: size
// changes and loads are refused.
class IPluginImage : public IPluginPlacedControl, public IPluginPopupTarget {
 public:
  virtual void SetPixel(int32_t X, int32_t Y, TAlphaColor Value) = 0;
  virtual TAlphaColor GetPixel(int32_t X, int32_t Y) = 0;
  virtual void SetCursor(TPluginCursor Value) = 0;
  virtual void SetMouseDownHandler(TMouseHandler Handler) = 0;
  virtual void SetMouseMoveHandler(TMouseHandler Handler) = 0;
  virtual void SetMouseUpHandler(TMouseHandler Handler) = 0;
  virtual void Repaint() = 0;
  virtual void LoadBitmap(const std::string& FileName) = 0;
  virtual void SetBitmap(const QImage& Bitmap) = 0;
  virtual void DrawLine(TPoint P1, TPoint P2, int32_t Width, TAlphaColor Color, bool AntiAlias) = 0;
  virtual void DrawLines(const std::vector<TPoint>& P, int32_t Width, TAlphaColor Color, bool AntiAlias) = 0;
  virtual void DrawRect(TRect R, TAlphaColor Color) = 0;
  virtual void DrawRoundRect(TRect R, TPoint E, TAlphaColor Color) = 0;
  virtual void FloodFill(TPoint P, TAlphaColor Color) = 0;
  virtual void CenterBitmap() = 0;
  virtual TSize GetBitmapSize() = 0;
  virtual void SetBitmapSize(TSize Value) = 0;
  virtual int32_t GetBitmapBpp() = 0;
  virtual void SetBitmapLocked(bool Value) = 0;
  virtual void* GetBitmapScanline(int32_t Y) = 0;
  virtual void SetStretch(bool Value) = 0;
  virtual bool GetStretch() = 0;
  virtual void Clear() = 0;
  virtual void SetSizeChangedHandler(TChangedHandler Handler) = 0;
};

// A list of text items; item i shows icon i of the icons added.
class IPluginListView : public IPluginPlacedControl {
 public:
  virtual void SetItemSize(TSize Value) = 0;
  virtual int32_t GetItemIndex() = 0;
  // An index outside the items throws std::out_of_range; -1 selects none.
  virtual void SetItemIndex(int32_t Value) = 0;
  virtual void AddItem(const std::string& Value) = 0;
  virtual int32_t GetItemCount() = 0;
  virtual void SetChangedHandler(TChangedHandler Handler) = 0;
  // An empty picture adds nothing.
  virtual void AddIcon(const QImage& Icon) = 0;
  virtual void SetStyle(TPluginListViewStyle Value) = 0;
  virtual TPluginListViewStyle GetStyle() = 0;
  virtual void ClearItems() = 0;
  virtual void SetCursor(TPluginCursor Value) = 0;
  virtual void SetColumns(int32_t Value) = 0;
};

// A preview of a pixel source with an optional zoom bar. The plug-in reads the buffer
// (the source at the current zoom) and writes the preview; rows outside either answer
// null. Row readers fill one whole source row with 32-bit pixels (blue, green, red,
// alpha).
using TPreviewRowReader = std::function<void(int32_t Y, void* Buffer, void* Source)>;
class IPluginPreviewPanel : public IPluginPlacedControl, public IPluginPopupTarget {
 public:
  virtual void Init(void* Source, TSize SourceSize, TRect SourceClip, TPreviewRowReader SourceData) = 0;
  virtual void Update() = 0;
  virtual void Reset() = 0;
  virtual void SetZoomable(bool Value) = 0;
  virtual int32_t GetZoom() = 0;
  virtual void SetZoom(int32_t Value) = 0;
  virtual void SetColor(TAlphaColor Value) = 0;
  virtual void SetDragButton(TPluginMouseButton Value) = 0;
  virtual void SetCursor(TPluginCursor Value) = 0;
  virtual void SetFlattenMode(TPluginFlattenMode Value) = 0;
  virtual TPluginFlattenMode GetFlattenMode() = 0;
  virtual TSize GetPreviewSize() = 0;
  virtual void* GetPreviewScanline(int32_t Y) = 0;
  virtual void* GetBufferScanline(int32_t Y) = 0;
  virtual void SetMouseDownHandler(TMouseHandler Handler) = 0;
  virtual void SetMouseMoveHandler(TMouseHandler Handler) = 0;
  virtual void SetMouseUpHandler(TMouseHandler Handler) = 0;
  virtual void SetChangedHandler(TChangedHandler Handler) = 0;
};

// Asks the user for a file to open or to save. The filter is built entry by entry
// ("Caption|*.Ext" appended).
class IPluginFileDialog : public IPluginControl {
 public:
  virtual void SetTitle(const std::string& Value) = 0;
  virtual void SetFileName(const std::string& Value) = 0;
  virtual std::string GetFileName() = 0;
  virtual void SetInitialDir(const std::string& Value) = 0;
  virtual void SetDefaultExt(const std::string& Value) = 0;
  virtual void AddExt(const std::string& Caption, const std::string& Ext) = 0;
  virtual std::string GetFilter() = 0;
  // Runs the dialog modally; true when the user chose a file.
  virtual bool Show() = 0;
};
class IPluginOpenDialog : public IPluginFileDialog {};
class IPluginSaveDialog : public IPluginFileDialog {};

// A number box for whole or decimal numbers; values cross as float.
enum class TPluginNumValueType { Integer, Float };
class IPluginSpinEdit : public IPluginPlacedControl {
 public:
  virtual void SetValueType(TPluginNumValueType Value) = 0;
  virtual void SetValue(float Value) = 0;
  virtual float GetValue() = 0;
  virtual void SetMin(float Value) = 0;
  virtual void SetMax(float Value) = 0;
  virtual void SetChangedHandler(TChangedHandler Handler) = 0;
};

// A glyph button that stays pressed; within a group (same non-zero index on one
// dialog) pressing one releases the others.
class IPluginSpeedButton : public IPluginPlacedControl {
 public:
  virtual void SetCaption(const std::string& Value) = 0;
  virtual std::string GetCaption() = 0;
  virtual void SetGroupIndex(int32_t Value) = 0;
  virtual int32_t GetGroupIndex() = 0;
  virtual void SetPressed(bool Value) = 0;
  virtual bool GetPressed() = 0;
  virtual void SetGlyph(const QImage& Bitmap) = 0;
  // An SVG drawing, recoloured with the style as the program's own glyphs are.
  virtual void SetGlyph(const QString& Svg) = 0;
  virtual void SetClickHandler(TClickHandler Handler) = 0;
};

// The pictures and SVG drawings plug-in controls show as glyphs and icons: one list
// shared by every plug-in form and its controls, emptied when a form is made and when
// it goes. Entries keep their index while the list lives (main thread).
class IPluginImageList {
 public:
  virtual ~IPluginImageList() = default;
  // The new entry's index; -1 for an empty picture or a text without a line.
  virtual int32_t Add(const QImage& Bitmap) = 0;
  virtual int32_t Add(const QString& Svg) = 0;
  virtual int32_t BitmapCount() = 0;
  // An empty icon outside the list.
  virtual QIcon BitmapIcon(int32_t Index) = 0;
  // The drawings, rendered in the current style once prepared.
  virtual TSvgImageList& SVG() = 0;
  virtual void Clear() = 0;
  // Renders the drawings for the current style: monochrome ones take its text colour.
  virtual void Prepare() = 0;
};

// Makes a fresh control of each kind (main thread). CreateForm answers null while a
// plug-in form exists: one plug-in dialog at a time.
class IPluginFormFactory {
 public:
  virtual ~IPluginFormFactory() = default;
  virtual std::shared_ptr<IPluginForm> CreateForm() = 0;
  virtual std::shared_ptr<IPluginPopupMenu> CreatePopupMenu() = 0;
  virtual std::shared_ptr<IPluginButton> CreateButton() = 0;
  virtual std::shared_ptr<IPluginAngleEdit> CreateAngleEdit() = 0;
  virtual std::shared_ptr<IPluginBevel> CreateBevel() = 0;
  virtual std::shared_ptr<IPluginCheckbox> CreateCheckbox() = 0;
  virtual std::shared_ptr<IPluginColorPanel> CreateColorPanel() = 0;
  virtual std::shared_ptr<IPluginCombobox> CreateCombobox() = 0;
  virtual std::shared_ptr<IPluginEdit> CreateEdit() = 0;
  virtual std::shared_ptr<IPluginLabel> CreateLabel() = 0;
  virtual std::shared_ptr<IPluginRadioButton> CreateRadioButton() = 0;
  virtual std::shared_ptr<IPluginTrackbar> CreateTrackbar() = 0;
  virtual std::shared_ptr<IPluginTrackbarEdit> CreateTrackbarEdit() = 0;
  virtual std::shared_ptr<IPluginMemo> CreateMemo() = 0;
  virtual std::shared_ptr<IPluginPanel> CreatePanel() = 0;
  virtual std::shared_ptr<IPluginRadioGroup> CreateRadioGroup() = 0;
  virtual std::shared_ptr<IPluginImage> CreateImage() = 0;
  virtual std::shared_ptr<IPluginListView> CreateListView() = 0;
  virtual std::shared_ptr<IPluginPreviewPanel> CreatePreviewPanel() = 0;
  virtual std::shared_ptr<IPluginOpenDialog> CreateOpenDialog() = 0;
  virtual std::shared_ptr<IPluginSpinEdit> CreateSpinEdit() = 0;
  virtual std::shared_ptr<IPluginSpeedButton> CreateSpeedButton() = 0;
  virtual std::shared_ptr<IPluginSaveDialog> CreateSaveDialog() = 0;
};

}  // namespace velvorin
