/* The blocks that hand plug-ins the program's documents, layers, pixels and
 * selections, declared once in plain C for both sides. Objects handed out by these
 * blocks are host records whose first field names the host object and whose further
 * fields are the functions acting on it, each taking the record's own address first.
 * An object lives until the end of the plug-in call that returned it; an unknown,
 * freed or closed object is refused with PLG_RESULT_FAILED (or the function's
 * neutral result). */
#ifndef VELVORIN_PLUGIN_OBJECTS_API_H
#define VELVORIN_PLUGIN_OBJECTS_API_H

#include "pluginhost/api/PluginApi.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* The object types are declared before their bodies so that one record's functions can take
   another kind of object, as GetVisibleBounds takes a layer; each p-name is a plain pointer to its
   record. */
typedef struct TPluginDocumentObject TPluginDocumentObject;
typedef struct TPluginLayerObject TPluginLayerObject;
typedef struct TPluginDataObject TPluginDataObject;
typedef struct TPluginSelectionChannelObject TPluginSelectionChannelObject;
typedef TPluginDocumentObject* pPluginDocumentObject;
typedef TPluginLayerObject* pPluginLayerObject;
typedef TPluginDataObject* pPluginDataObject;
typedef TPluginSelectionChannelObject* pPluginSelectionChannelObject;

/* Block 1007: the open documents. */
struct TPluginDocumentObject {
  /* The host's name for the document takes 8 bytes, so the function pointers start at offset 8 and
     each later one 8 further on; Repaint, the tenth pointer, sits at 8 + 9 × 8 = 80. */
  uint64_t ID;
  TPluginSize (*GetSize)(pPluginDocumentObject Document);
  const char16_t* (*GetFileName)(pPluginDocumentObject Document);
  int32_t (*SetFileName)(pPluginDocumentObject Document, const char16_t* NewFileName);
  TPLGBool (*GetModified)(pPluginDocumentObject Document);
  int32_t (*SetModified)(pPluginDocumentObject Document, TPLGBool NewValue);
  TColorRGB8 (*GetPaperColor)(pPluginDocumentObject Document);
  int32_t (*SetPaperColor)(pPluginDocumentObject Document, TColorRGB8 NewColor);
  int32_t (*GetDPI)(pPluginDocumentObject Document);
  int32_t (*SetDPI)(pPluginDocumentObject Document, int32_t NewDPI);
  int32_t (*Repaint)(pPluginDocumentObject Document);
  int32_t (*Close)(pPluginDocumentObject Document);
  int32_t (*GetIdentID)(pPluginDocumentObject Document);
  /* RepaintEx takes its Area as a 16-byte rectangle by value, plus 32 bits of Options. */
  int32_t (*RepaintEx)(pPluginDocumentObject Document, TPluginRect Area, int32_t Options);
  TPluginRect (*GetVisibleBounds)(pPluginDocumentObject Document, pPluginLayerObject MapToLayer);
  /* Screen is a TPLGBool. Color is untyped, so the caller must supply room for whatever pixel the
     call writes. */
  int32_t (*GetColorAt)(pPluginDocumentObject Document, TPluginPoint Pos, TPLGBool Screen, void* Color);
  int32_t (*GetColorMode)(pPluginDocumentObject Document);
};

typedef struct TPluginDocumentBlock {
  int32_t BlockVersion;
  /* Get takes an index and GetCount gives the number of open documents; GetActive takes no
     argument. */
  pPluginDocumentObject (*Get)(int32_t Index);
  pPluginDocumentObject (*GetActive)(void);
  pPluginDocumentObject (*CreateNew)(const char16_t* Name, int32_t Width, int32_t Height, uint32_t ColorFormat);
  int32_t (*GetCount)(void);
} TPluginDocumentBlock;

/* Block 1008: the layers of a document. Styles: 0 background, 1 pixel, 2 group,
 * 3 text. */
#define PLG_LAYER_STYLE_BACKGROUND 0
#define PLG_LAYER_STYLE_PIXEL 1
#define PLG_LAYER_STYLE_GROUP 2
#define PLG_LAYER_STYLE_TEXT 3

/* Layer properties are bit flags in one 32-bit word. SetProperties takes the whole word, so a
   change to one flag starts from GetProperties; locking the position of a layer whose word is
   0x001 gives 0x001 | 0x002 = 0x003. */
#define PLG_LAYER_PROPERTY_VISIBLE 0x001
#define PLG_LAYER_PROPERTY_LOCK_POSITION 0x002
#define PLG_LAYER_PROPERTY_LOCK_TRANSPARENCY 0x004
#define PLG_LAYER_PROPERTY_LOCK_ALL 0x008
#define PLG_LAYER_PROPERTY_HAS_COLOR 0x010
#define PLG_LAYER_PROPERTY_GROUPED 0x020
#define PLG_LAYER_PROPERTY_EXPANDED 0x040
#define PLG_LAYER_PROPERTY_IMPASTO 0x080
#define PLG_LAYER_PROPERTY_WARNING 0x100
#define PLG_LAYER_PROPERTY_VISIBLE_IN_EFFECT 0x200

struct TPluginLayerObject {
  uint64_t ID;
  const char16_t* (*GetName)(pPluginLayerObject Layer);
  int32_t (*SetName)(pPluginLayerObject Layer, const char16_t* NewName);
  /* Opacity is one byte, 0 to 255. */
  uint8_t (*GetOpacity)(pPluginLayerObject Layer);
  int32_t (*SetOpacity)(pPluginLayerObject Layer, uint8_t NewOpacity);
  int32_t (*GetBlendMode)(pPluginLayerObject Layer);
  int32_t (*SetBlendMode)(pPluginLayerObject Layer, int32_t NewBlendMode);
  TColorRGB8 (*GetColor)(pPluginLayerObject Layer);
  int32_t (*SetColor)(pPluginLayerObject Layer, TColorRGB8 NewColor);
  TPluginPoint (*GetPosition)(pPluginLayerObject Layer);
  int32_t (*SetPosition)(pPluginLayerObject Layer, TPluginPoint NewPosition);
  uint32_t (*GetProperties)(pPluginLayerObject Layer);
  int32_t (*SetProperties)(pPluginLayerObject Layer, uint32_t NewProperties);
  /* GetStyle gives one of the PLG_LAYER_STYLE_* values. */
  int32_t (*GetStyle)(pPluginLayerObject Layer);
  int32_t (*SetGrouping)(pPluginLayerObject Layer, pPluginLayerObject Master);
  const char16_t* (*GetTextFontName)(pPluginLayerObject Layer);
  int32_t (*SetTextFontName)(pPluginLayerObject Layer, const char16_t* NewFontName);
  /* The getters of font style and size return int32_t, but the setters take uint8_t. By C
     conversion only the low 8 bits of a value reach the host, so 300 arrives as 44. */
  int32_t (*GetTextFontStyle)(pPluginLayerObject Layer);
  int32_t (*SetTextFontStyle)(pPluginLayerObject Layer, uint8_t NewFontStyle);
  int32_t (*GetTextFontSize)(pPluginLayerObject Layer);
  int32_t (*SetTextFontSize)(pPluginLayerObject Layer, uint8_t NewFontSize);
  TColorRGB8 (*GetTextFontColor)(pPluginLayerObject Layer);
  int32_t (*SetTextFontColor)(pPluginLayerObject Layer, TColorRGB8 NewFontColor);
  TPLGBool (*GetTextAntiAlias)(pPluginLayerObject Layer);
  int32_t (*SetTextAntiAlias)(pPluginLayerObject Layer, TPLGBool NewAntiAlias);
  const char16_t* (*GetTextContent)(pPluginLayerObject Layer);
  int32_t (*SetTextContent)(pPluginLayerObject Layer, const char16_t* NewContent);
  int32_t (*TextRenderContent)(pPluginLayerObject Layer);
  TPLGBool (*GetTextStrikeout)(pPluginLayerObject Layer);
  int32_t (*SetTextStrikeout)(pPluginLayerObject Layer, TPLGBool NewStrikeout);
  TPLGBool (*GetTextUnderline)(pPluginLayerObject Layer);
  int32_t (*SetTextUnderline)(pPluginLayerObject Layer, TPLGBool NewUnderline);
  int32_t (*ExtendToDocument)(pPluginLayerObject Layer);
  int32_t (*GetColorAt)(pPluginLayerObject Layer, TPluginPoint Pos, TPLGBool Screen, void* Color);
  int32_t (*ExtendTo)(pPluginLayerObject Layer, TPluginRect R);
};

typedef struct TPluginLayerBlock {
  int32_t BlockVersion;
  /* Every function of this block takes the document first. */
  pPluginLayerObject (*Get)(pPluginDocumentObject Document, int32_t Index);
  pPluginLayerObject (*GetActive)(pPluginDocumentObject Document);
  int32_t (*SetActive)(pPluginDocumentObject Document, pPluginLayerObject Layer);
  /* LayerStyle takes a PLG_LAYER_STYLE_* value, passed as unsigned although GetStyle returns it as
     signed. */
  pPluginLayerObject (*CreateNew)(pPluginDocumentObject Document, const char16_t* Name, int32_t Width, int32_t Height,
                                  uint32_t LayerStyle);
  int32_t (*GetCount)(pPluginDocumentObject Document);
} TPluginLayerBlock;

/* Block 1009: pixels. Format codes: 0 Gray8, 1 RGB8, 2 RGBA8, 3 Impasto8, 4 Gray16,
 * 5 RGB16, 6 RGBA16, 7 Impasto16; channels B, G, R, A; 16-bit channels 0..32768.
 * Buffers are packed: a row of Width pixels, a column of Height pixels, an area row
 * after row without padding. */
#define PLG_DATA_SOURCE_PIXELS 0
#define PLG_DATA_SOURCE_UNDO_PIXELS 1
#define PLG_DATA_SOURCE_IMPASTO 2
#define PLG_DATA_SOURCE_UNDO_IMPASTO 3

/* Bit flags for the Options of GetImageData, combined with OR; for example, alpha in 16 bits is
   0x02 | 0x04 = 0x06. */
#define PLG_IMAGE_IMPASTO 0x01
#define PLG_IMAGE_ALPHA 0x02
#define PLG_IMAGE_16BIT 0x04
#define PLG_IMAGE_REDUCE_64 0x08
#define PLG_IMAGE_REDUCE_128 0x10
#define PLG_IMAGE_REDUCE_256 0x20

struct TPluginDataObject {
  /* The buffer layout follows the format codes above. RGBA8 has four 8-bit channels, so a row of
     100 pixels fills 400 bytes, and RGBA16 needs twice that; full intensity in a 16-bit channel is
     32768, not 65535. */
  uint64_t ID;
  TPluginSize (*GetSize)(pPluginDataObject Data);
  int32_t (*GetColorFormat)(pPluginDataObject Data);
  int32_t (*GetBpp)(pPluginDataObject Data);
  /* GetRow and GetCol fill OutBuffer with one packed row or column, and SetRow and SetCol read one
     from InBuffer; GetArea and SetArea do the same for the rectangle R, row after row. */
  int32_t (*GetRow)(pPluginDataObject Data, int32_t Y, void* OutBuffer);
  int32_t (*SetRow)(pPluginDataObject Data, int32_t Y, const void* InBuffer);
  int32_t (*GetCol)(pPluginDataObject Data, int32_t X, void* OutBuffer);
  int32_t (*SetCol)(pPluginDataObject Data, int32_t X, const void* InBuffer);
  int32_t (*GetArea)(pPluginDataObject Data, TPluginRect R, void* OutBuffer);
  int32_t (*SetArea)(pPluginDataObject Data, TPluginRect R, const void* InBuffer);
  int32_t (*Reset)(pPluginDataObject Data, pPluginDocumentObject Document);
};

typedef struct TPluginDataAccessBlock {
  int32_t BlockVersion;
  /* Source takes a PLG_DATA_SOURCE_* value, and the Options of GetImageData take the PLG_IMAGE_*
     flags; CreateNewData takes one of the format codes 0 to 7. */
  pPluginDataObject (*GetLayerData)(pPluginLayerObject Layer, int32_t Source);
  pPluginDataObject (*GetSelectionData)(pPluginDocumentObject Document);
  pPluginDataObject (*GetImageData)(pPluginDocumentObject Document, int32_t Options);
  pPluginDataObject (*GetSelectionChannelData)(pPluginSelectionChannelObject Channel);
  pPluginDataObject (*CreateNewData)(int32_t Width, int32_t Height, int32_t ColorFormat);
} TPluginDataAccessBlock;

/* Block 1010: the active selection. */
typedef struct TPluginSelectionBlock {
  /* Unlike its neighbours, GetBounds takes a layer rather than a document, and Remove takes no
     argument at all. */
  int32_t BlockVersion;
  TPLGBool (*IsPresent)(pPluginDocumentObject Document);
  TPluginSize (*GetSize)(pPluginDocumentObject Document);
  TPluginRect (*GetBounds)(pPluginLayerObject Layer);
  TPluginPoint (*GetPosition)(pPluginDocumentObject Document);
  int32_t (*SetPosition)(pPluginDocumentObject Document, TPluginPoint NewPosition);
  int32_t (*CreateNew)(pPluginDocumentObject Document, TPluginRect R, uint8_t Value);
  int32_t (*Remove)(void);
} TPluginSelectionBlock;

/* Block 1013: the saved selections (channels) of a document. */
struct TPluginSelectionChannelObject {
  /* The same scheme as the other objects: the host's name at offset 0, then four 8-byte function
     pointers, 40 bytes in all. */
  uint64_t ID;
  const char16_t* (*GetName)(pPluginSelectionChannelObject Channel);
  int32_t (*SetName)(pPluginSelectionChannelObject Channel, const char16_t* NewName);
  TPluginPoint (*GetPosition)(pPluginSelectionChannelObject Channel);
  int32_t (*SetPosition)(pPluginSelectionChannelObject Channel, TPluginPoint NewPosition);
};

typedef struct TPluginSelectionChannelBlock {
  int32_t BlockVersion;
  /* Channels are reached through a document, either by index or as the active one; CreateNew takes
     a UTF-16 name and a size. */
  pPluginSelectionChannelObject (*Get)(pPluginDocumentObject Document, int32_t Index);
  pPluginSelectionChannelObject (*GetActive)(pPluginDocumentObject Document);
  int32_t (*SetActive)(pPluginDocumentObject Document, pPluginSelectionChannelObject Channel);
  pPluginSelectionChannelObject (*CreateNew)(pPluginDocumentObject Document, const char16_t* Name, int32_t Width,
                                             int32_t Height);
  int32_t (*GetCount)(pPluginDocumentObject Document);
} TPluginSelectionChannelBlock;


/* Block 4002: a plug-in's pixel routine run over a layer in clips of at most
 * 128 x 128 pixels. R is the clip in the bitmap's own coordinates, B its packed
 * pixels, C the colour format (TTesselColorFormat order: 1 Gray8 .. 8 Impasto16), D
 * the plug-in's data or, with PLG_ITERATE_THREAD_RECORD, a TPluginIteratorThread. */
typedef void (*TIteratorFunction)(TPluginRect R, uint8_t* B, int32_t C, void* D);

/* These option bits combine with OR for ProcessNoSel and ProcessWithSel, and 0x020 has no flag.
   With PLG_ITERATE_THREAD_RECORD the routine's D points to a TPluginIteratorThread whose Data is
   the plug-in's pointer. The routine's C codes differ from the data block's: Gray8 is 0 there but
   1 here, and Impasto16 is 7 there but 8 here, so a code from one block cannot be passed to the
   other unchanged. */
#define PLG_ITERATE_PARALLEL 0x001
#define PLG_ITERATE_PIXELS 0x002
#define PLG_ITERATE_IMPASTO 0x004
#define PLG_ITERATE_NO_READ 0x008
#define PLG_ITERATE_NO_WRITE 0x010
#define PLG_ITERATE_NO_UNDO 0x040
#define PLG_ITERATE_FROM_IMAGE 0x080
#define PLG_ITERATE_FROM_UNDO 0x100
#define PLG_ITERATE_NO_PROGRESS 0x200
#define PLG_ITERATE_THREAD_RECORD 0x400

/* 12 packed bytes: the 8-byte pointer, then a 32-bit thread number. */
typedef struct TPluginIteratorThread {
  void* Data;
  uint32_t ThreadID;
} TPluginIteratorThread;

typedef struct TPluginAreaIteratorBlock {
  int32_t BlockVersion;
  /* Both functions take a layer, an OR of PLG_ITERATE_* options, the routine and its data. The
     routine runs once per clip of at most 128 × 128 pixels, so a 300 × 200 area needs at least 3 ×
     2 = 6 calls. */
  int32_t (*ProcessNoSel)(pPluginLayerObject Layer, uint32_t Options, TIteratorFunction Func, void* Data);
  int32_t (*ProcessWithSel)(pPluginLayerObject Layer, uint32_t Options, TIteratorFunction Func, void* Data);
  int32_t (*UpdateProgressBar)(void);
  int32_t (*LockUnLockData)(TPLGBool Lock);
  int32_t (*GetMaxThreads)(void);
} TPluginAreaIteratorBlock;

/* Block 4006: single pixels of a data object, with edge modes for reads outside it:
 * 0 nothing, 1 wrap, 2 smear (nearest edge), 3 zero, 4 the background colour. */
typedef struct TPluginPixelFetcherObject TPluginPixelFetcherObject;
typedef TPluginPixelFetcherObject* pPluginPixelFetcherObject;

#define PLG_EDGE_DEFAULT 0
#define PLG_EDGE_WRAP 1
#define PLG_EDGE_SMEAR 2
#define PLG_EDGE_BLACK 3
#define PLG_EDGE_BACKGROUND 4

/* Four bytes in B, G, R, A order, the channel order of the pixel data; SetBGColor takes this
   record by value for the background edge mode. */
typedef struct TPluginColorRGBA8 {
  uint8_t B;
  uint8_t G;
  uint8_t R;
  uint8_t A;
} TPluginColorRGBA8;

struct TPluginPixelFetcherObject {
  uint64_t ID;
  /* GetPixel writes one pixel into untyped memory and SetPixel reads one from it; for reads
     outside the data, the mode set by SetEdgeMode decides the result. */
  int32_t (*GetPixel)(pPluginPixelFetcherObject PixelFetcher, int32_t X, int32_t Y, void* Pixel);
  int32_t (*SetPixel)(pPluginPixelFetcherObject PixelFetcher, int32_t X, int32_t Y, const void* Pixel);
  int32_t (*SetEdgeMode)(pPluginPixelFetcherObject PixelFetcher, int32_t Mode);
  int32_t (*SetBGColor)(pPluginPixelFetcherObject PixelFetcher, TPluginColorRGBA8 Color);
};

typedef struct TPluginPixelFetcherBlock {
  int32_t BlockVersion;
  /* CreateNew wraps a data object from the data access block; ReadOnly is a TPLGBool. */
  pPluginPixelFetcherObject (*CreateNew)(pPluginDataObject Data, TPLGBool ReadOnly);
} TPluginPixelFetcherBlock;

/* Block 4012: channel conversions with the host's tables (8-bit 0..255, 16-bit
 * 0..32768) and impasto rendered as colour. */
typedef struct TPluginConvertBlock {
  int32_t BlockVersion;
  /* The single-value converters take one input pointer and one output pointer; the Buffer and
     Impasto…ToRGB functions also take a Count. Input and output are untyped, so the caller sizes
     them for the formats in each function's name. */
  int32_t (*Gray8To16)(const void* Input, void* Output);
  int32_t (*Gray16To8)(const void* Input, void* Output);
  int32_t (*RGB8To16)(const void* Input, void* Output);
  int32_t (*RGB16To8)(const void* Input, void* Output);
  int32_t (*RGBA8To16)(const void* Input, void* Output);
  int32_t (*RGBA16To8)(const void* Input, void* Output);
  int32_t (*Impasto8To16)(const void* Input, void* Output);
  int32_t (*Impasto16To8)(const void* Input, void* Output);
  int32_t (*Buffer8To16)(const void* InBuffer, void* OutBuffer, int32_t Count);
  int32_t (*Buffer16To8)(const void* InBuffer, void* OutBuffer, int32_t Count);
  int32_t (*Impasto8ToRGB8)(const void* Input, void* Destination, int32_t Count);
  int32_t (*Impasto8ToRGBA8)(const void* Input, void* Destination, int32_t Count);
  int32_t (*Impasto16ToRGB16)(const void* Input, void* Destination, int32_t Count);
  int32_t (*Impasto16ToRGBA16)(const void* Input, void* Destination, int32_t Count);
} TPluginConvertBlock;

/* Block 1012: guides; orientation 0 vertical (Position is x), 1 horizontal. */
typedef struct TPluginGuidesBlock {
  /* A guide is addressed by its index within the document; with orientation 0, Position is an x
     coordinate, and with 1 it is a y coordinate. */
  int32_t BlockVersion;
  int32_t (*GetCount)(pPluginDocumentObject Document);
  int32_t (*GetPosition)(pPluginDocumentObject Document, int32_t Index);
  int32_t (*SetPosition)(pPluginDocumentObject Document, int32_t Index, int32_t Position);
  int32_t (*GetOrientation)(pPluginDocumentObject Document, int32_t Index);
  int32_t (*SetOrientation)(pPluginDocumentObject Document, int32_t Index, int32_t Orientation);
  int32_t (*CreateNew)(pPluginDocumentObject Document, int32_t Orientation, int32_t Position);
  int32_t (*RemoveAll)(pPluginDocumentObject Document);
} TPluginGuidesBlock;

/* Block 4015: the font families the host knows. Styles: bit 0 regular, 1 bold,
 * 2 italic, 3 bold italic. */
typedef struct TPluginFont {
  /* Returned by value as 12 packed bytes: an 8-byte text pointer and 32 bits of style flags. A
     family with regular and bold has Styles = 0x1 | 0x2 = 0x3. */
  const char16_t* FaceName;
  uint32_t Styles;
} TPluginFont;

typedef struct TPluginFontsBlock {
  int32_t BlockVersion;
  TPluginFont (*GetFont)(int32_t Index);
  int32_t (*GetCount)(void);
} TPluginFontsBlock;

/* Block 9998: a document's Exif metadata, moved between documents, files and
 * buffers. */
typedef struct TPluginExifBlock {
  /* SetExif takes the buffer size by value but GetExif takes it by pointer, so the host can write
     a size back to the caller. */
  int32_t BlockVersion;
  int32_t (*LoadExifFromFile)(pPluginDocumentObject Document, const char16_t* FileName);
  int32_t (*SaveExifToFile)(pPluginDocumentObject Document, const char16_t* FileName);
  TPLGBool (*HasExif)(pPluginDocumentObject Document);
  int32_t (*SetExif)(pPluginDocumentObject Document, const uint8_t* Buffer, int32_t BufferSize);
  int32_t (*GetExif)(pPluginDocumentObject Document, uint8_t* Buffer, int32_t* BufferSize);
  int32_t (*DeleteExif)(pPluginDocumentObject Document);
} TPluginExifBlock;

/* Block 4003: the host's notification box. Icons: 0 and 1 information, 2 warning,
 * 3 error. */
typedef struct TPluginNotificationDialogBlock {
  int32_t BlockVersion;
  /* CreateNew returns an untyped handle that the four other functions take first; DlgIcon is one
     of the icon numbers 0 to 3. */
  void* (*CreateNew)(const char16_t* Caption, int32_t DlgIcon);
  int32_t (*AddCheckBox)(void* NotificationDlg, const char16_t* Caption, TPLGBool TopPos, TPLGBool Checked);
  int32_t (*AddText)(void* NotificationDlg, const char16_t* Text);
  TPLGBool (*IsCheckBoxChecked)(void* NotificationDlg);
  int32_t (*ShowModal)(void* NotificationDlg);
} TPluginNotificationDialogBlock;

/* Block 1006: a plug-in's control over the menu item of a filter, by a menu name it
 * registers for that filter. */
typedef struct TPluginMenuItemBlock {
  int32_t BlockVersion;
  /* RegisterToFilter binds an 8-bit menu name to a filter's name; the other four functions take
     that menu name. */
  int32_t (*RegisterToFilter)(const char* Name, const char* FilterName);
  int32_t (*SetEnabled)(const char* Name, TPLGBool Enabled);
  TPLGBool (*GetEnabled)(const char* Name);
  int32_t (*SetCaption)(const char* Name, const char16_t* Caption);
  const char16_t* (*GetCaption)(const char* Name);
} TPluginMenuItemBlock;

#pragma pack(pop)

/* 136 = 8 for ID + 16 function pointers × 8; GetColorMode, the sixteenth pointer, starts at 8 + 15
   × 8 = 128. */
PLG_STATIC_ASSERT(sizeof(TPluginDocumentObject) == 136, "TPluginDocumentObject");
PLG_STATIC_ASSERT(offsetof(TPluginDocumentObject, GetSize) == 8, "TPluginDocumentObject.GetSize");
PLG_STATIC_ASSERT(offsetof(TPluginDocumentObject, Repaint) == 80, "TPluginDocumentObject.Repaint");
PLG_STATIC_ASSERT(offsetof(TPluginDocumentObject, GetColorMode) == 128, "TPluginDocumentObject.GetColorMode");
PLG_STATIC_ASSERT(sizeof(TPluginDocumentBlock) == 36, "TPluginDocumentBlock");
PLG_STATIC_ASSERT(offsetof(TPluginDocumentBlock, GetCount) == 28, "TPluginDocumentBlock.GetCount");

/* 280 = 8 + 34 × 8; GetStyle, the thirteenth pointer, sits at 8 + 12 × 8 = 104, and ExtendTo, the
   last, at 8 + 33 × 8 = 272. */
PLG_STATIC_ASSERT(sizeof(TPluginLayerObject) == 280, "TPluginLayerObject");
PLG_STATIC_ASSERT(offsetof(TPluginLayerObject, GetStyle) == 104, "TPluginLayerObject.GetStyle");
PLG_STATIC_ASSERT(offsetof(TPluginLayerObject, TextRenderContent) == 216, "TPluginLayerObject.TextRenderContent");
PLG_STATIC_ASSERT(offsetof(TPluginLayerObject, ExtendToDocument) == 256, "TPluginLayerObject.ExtendToDocument");
PLG_STATIC_ASSERT(offsetof(TPluginLayerObject, ExtendTo) == 272, "TPluginLayerObject.ExtendTo");
PLG_STATIC_ASSERT(sizeof(TPluginLayerBlock) == 44, "TPluginLayerBlock");
PLG_STATIC_ASSERT(offsetof(TPluginLayerBlock, GetCount) == 36, "TPluginLayerBlock.GetCount");

/* 88 = 8 + 10 × 8; GetArea, the eighth pointer, sits at 8 + 7 × 8 = 64. */
PLG_STATIC_ASSERT(sizeof(TPluginDataObject) == 88, "TPluginDataObject");
PLG_STATIC_ASSERT(offsetof(TPluginDataObject, GetArea) == 64, "TPluginDataObject.GetArea");
PLG_STATIC_ASSERT(offsetof(TPluginDataObject, Reset) == 80, "TPluginDataObject.Reset");
/* 44 = 4 + 5 × 8. */
PLG_STATIC_ASSERT(sizeof(TPluginDataAccessBlock) == 44, "TPluginDataAccessBlock");
PLG_STATIC_ASSERT(offsetof(TPluginDataAccessBlock, CreateNewData) == 36, "TPluginDataAccessBlock.CreateNewData");

/* 60 = 4 + 7 × 8. */
PLG_STATIC_ASSERT(sizeof(TPluginSelectionBlock) == 60, "TPluginSelectionBlock");
PLG_STATIC_ASSERT(offsetof(TPluginSelectionBlock, CreateNew) == 44, "TPluginSelectionBlock.CreateNew");
PLG_STATIC_ASSERT(offsetof(TPluginSelectionBlock, Remove) == 52, "TPluginSelectionBlock.Remove");

PLG_STATIC_ASSERT(sizeof(TPluginSelectionChannelObject) == 40, "TPluginSelectionChannelObject");
PLG_STATIC_ASSERT(sizeof(TPluginSelectionChannelBlock) == 44, "TPluginSelectionChannelBlock");

/* 12 = 8 for Data + 4 for ThreadID, with no padding after it. */
PLG_STATIC_ASSERT(sizeof(TPluginIteratorThread) == 12, "TPluginIteratorThread");
PLG_STATIC_ASSERT(sizeof(TPluginAreaIteratorBlock) == 44, "TPluginAreaIteratorBlock");
PLG_STATIC_ASSERT(offsetof(TPluginAreaIteratorBlock, GetMaxThreads) == 36, "TPluginAreaIteratorBlock.GetMaxThreads");
PLG_STATIC_ASSERT(sizeof(TPluginColorRGBA8) == 4, "TPluginColorRGBA8");
PLG_STATIC_ASSERT(sizeof(TPluginPixelFetcherObject) == 40, "TPluginPixelFetcherObject");
PLG_STATIC_ASSERT(sizeof(TPluginPixelFetcherBlock) == 12, "TPluginPixelFetcherBlock");
/* 116 = 4 + 14 × 8; the fourteenth pointer, Impasto16ToRGBA16, starts at 4 + 13 × 8 = 108. */
PLG_STATIC_ASSERT(sizeof(TPluginConvertBlock) == 116, "TPluginConvertBlock");
PLG_STATIC_ASSERT(offsetof(TPluginConvertBlock, Impasto16ToRGBA16) == 108, "TPluginConvertBlock.Impasto16ToRGBA16");
PLG_STATIC_ASSERT(sizeof(TPluginGuidesBlock) == 60, "TPluginGuidesBlock");
PLG_STATIC_ASSERT(offsetof(TPluginGuidesBlock, RemoveAll) == 52, "TPluginGuidesBlock.RemoveAll");
/* 12 = 8 for FaceName + 4 for Styles. */
PLG_STATIC_ASSERT(sizeof(TPluginFont) == 12, "TPluginFont");
PLG_STATIC_ASSERT(sizeof(TPluginFontsBlock) == 20, "TPluginFontsBlock");
PLG_STATIC_ASSERT(sizeof(TPluginExifBlock) == 52, "TPluginExifBlock");
PLG_STATIC_ASSERT(sizeof(TPluginNotificationDialogBlock) == 44, "TPluginNotificationDialogBlock");
PLG_STATIC_ASSERT(sizeof(TPluginMenuItemBlock) == 44, "TPluginMenuItemBlock");

#ifdef __cplusplus
}
#endif

#endif /* VELVORIN_PLUGIN_OBJECTS_API_H */
