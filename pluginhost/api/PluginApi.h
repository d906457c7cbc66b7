/* The binary contract between the program and its plug-in modules, declared once in
 * plain C for both sides. Every record is packed and little-endian; function pointers
 * are 8 bytes and use the platform's C calling convention, so records returned by
 * value travel exactly as the C compiler passes them. Booleans are 32 bits with -1
 * for true; texts are zero-terminated UTF-16 (char16_t), names zero-terminated 8-bit. */
#ifndef VELVORIN_PLUGIN_API_H
#define VELVORIN_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
/* In C++ the layout checks use static_assert and in C they use _Static_assert from the other
   branch, so every PLG_STATIC_ASSERT below is checked whichever side compiles this header; a
   failed check stops the build instead of yielding a module whose fields sit at shifted offsets. */
#define PLG_STATIC_ASSERT static_assert
extern "C" {
#else
#include <uchar.h>
/* C has char16_t only through <uchar.h>, included just above, while C++ has it built in; in both
   languages it is the 16-bit unit of the UTF-16 texts. */
#define PLG_STATIC_ASSERT _Static_assert
#endif

/* True is -1, with all 32 bits set, not 1. A test against PLG_FALSE treats any nonzero value as
   true, while an equality test against PLG_TRUE matches only -1, so a value of 1 counts as true in
   the first form only. */
typedef int32_t TPLGBool;
#define PLG_TRUE (-1)
#define PLG_FALSE 0

/* Selectors of PLGMain. */
#define PLG_SELECTOR_REGISTER 0
/* PLGMain receives the selector as a bare number, so a new selector needs a value not yet taken; 4
   to 9 are unused in this list. */
#define PLG_SELECTOR_ABOUT 1
#define PLG_SELECTOR_EXECUTE 2
#define PLG_SELECTOR_EXECUTE_SILENT 3
#define PLG_SELECTOR_HOST_START 10
#define PLG_SELECTOR_HOST_QUIT 11
#define PLG_SELECTOR_MENU_UPDATE 12
#define PLG_SELECTOR_DOCUMENT_ACTIVATED 13
#define PLG_SELECTOR_DOCUMENT_ALL_CLOSED 14
#define PLG_SELECTOR_DOCUMENT_CHANGED 15
#define PLG_SELECTOR_HOST_SHOWN 16
#define PLG_SELECTOR_PREFERENCES_CREATE 17
#define PLG_SELECTOR_PREFERENCES_FREE 18
#define PLG_SELECTOR_PREFERENCES_APPLY 19

/* Results of PLGMain and of every block function with a 32-bit status. */
#define PLG_RESULT_OK 0
/* Success is 0 and each failure listed is negative, so a caller can tell them apart by sign alone. */
#define PLG_RESULT_EXCEPTION (-1)
#define PLG_RESULT_FAILED (-2)
#define PLG_RESULT_CANCELLED (-3)
#define PLG_RESULT_UNSUPPORTED (-4)

/* Block ids. Plug-ins may add their own from PLG_BLOCK_FIRST_CUSTOM on. */
#define PLG_BLOCK_MAIN 1
#define PLG_BLOCK_HOST 1000
#define PLG_BLOCK_REGISTER 1001
#define PLG_BLOCK_DIALOGS 1002
#define PLG_BLOCK_LANGUAGE 1004
#define PLG_BLOCK_MEMORY 1005
#define PLG_BLOCK_MENU_ITEM 1006
#define PLG_BLOCK_DOCUMENT 1007
#define PLG_BLOCK_LAYER 1008
#define PLG_BLOCK_DATA_ACCESS 1009
#define PLG_BLOCK_SELECTION 1010
#define PLG_BLOCK_FILE_OPEN_SAVE 1011
#define PLG_BLOCK_GUIDES 1012
#define PLG_BLOCK_SELECTION_CHANNEL 1013
#define PLG_BLOCK_AREA_ITERATOR 4002
#define PLG_BLOCK_NOTIFICATION_DIALOG 4003
#define PLG_BLOCK_SETTINGS_STORAGE 4004
#define PLG_BLOCK_PIXEL_FETCHER 4006
#define PLG_BLOCK_PREFERENCES_PAGE 4010
#define PLG_BLOCK_CONVERT 4012
#define PLG_BLOCK_UI_AUTOMATION 4014
#define PLG_BLOCK_FONTS 4015
#define PLG_BLOCK_EXIF 9998
#define PLG_BLOCK_DIALOG_MANAGER 9999
/* The ids 9998 and 9999 lie above this value, so a plug-in that numbers its own blocks from 5000
   on must pass over them; the built-in ids below 5000 end at 4015. */
#define PLG_BLOCK_FIRST_CUSTOM 5000

/* Plug-in properties (SetProperties). */
#define PLG_PROPERTY_PERMANENT 1
/* Properties are bit flags combined with OR for SetProperties; for example, PLG_PROPERTY_PERMANENT
   | PLG_PROPERTY_NO_CACHING gives 3. The value 4 has no flag here. */
#define PLG_PROPERTY_NO_CACHING 2
#define PLG_PROPERTY_INTERNAL 8
#define PLG_PROPERTY_FULL_PREVIEW 16

/* Colour modes of RegisterFilter. */
#define PLG_COLORMODE_RGB8 0x01
/* ColorModes is an OR of these bits. The low four bits are the 8-bit modes and the high four the
   16-bit ones, each 16-bit mode being its 8-bit twin shifted left by 4, so RGB8 0x01 becomes RGB16
   0x10. A filter for RGB and RGBA in both depths passes 0x01 | 0x02 | 0x10 | 0x20 = 0x33. */
#define PLG_COLORMODE_RGBA8 0x02
#define PLG_COLORMODE_RGB_IMPASTO8 0x04
#define PLG_COLORMODE_RGBA_IMPASTO8 0x08
#define PLG_COLORMODE_RGB16 0x10
#define PLG_COLORMODE_RGBA16 0x20
#define PLG_COLORMODE_RGB_IMPASTO16 0x40
#define PLG_COLORMODE_RGBA_IMPASTO16 0x80

/* Features of RegisterFileSaver. */
#define PLG_FEATURE_PIXEL_LAYERS 0x01
/* FeatureSet is an OR of these bits; for example, pixel layers with 16-bit mode gives 0x01 | 0x10
   = 0x11. */
#define PLG_FEATURE_CHANNELS 0x02
#define PLG_FEATURE_TEXT_LAYERS 0x04
#define PLG_FEATURE_IMPASTO 0x08
#define PLG_FEATURE_MODE_16BIT 0x10
#define PLG_FEATURE_GROUP_LAYERS 0x20
#define PLG_FEATURE_METADATA 0x40

/* The one export of every module: entry name (null for registration), selector and
 * the main block's address. */
typedef int32_t (*TPLGMain)(const char* Name, uint32_t Selector, void* Data);
/* The export is named by this 8-bit string. A C++ module must therefore declare its TPLGMain
   inside extern "C", or the compiler mangles the symbol and the name no longer matches. */
#define PLG_ENTRY_NAME "PLGMain"

#pragma pack(push, 1)

/* Value records that block functions take and return by value. */
typedef struct TColorRGB8 {
  /* Fields run blue, green, red in memory with no padding (size 3, asserted below), so pure red is
     B=0, G=0, R=255. Block functions return this 3-byte record by value, exactly as the C compiler
     passes it. */
  uint8_t B;
  uint8_t G;
  uint8_t R;
} TColorRGB8;

typedef struct TPluginRect {
  /* Two corner points. Like every value record here, the 16 bytes travel by value, for instance
     out of GetWindowRect and into RepaintEx. */
  int32_t X1;
  int32_t Y1;
  int32_t X2;
  int32_t Y2;
} TPluginRect;

typedef struct TPluginPoint {
  int32_t X;
  int32_t Y;
} TPluginPoint;

typedef struct TPluginSize {
  int32_t Width;
  int32_t Height;
} TPluginSize;

typedef struct TPluginHostTileSize {
  /* Two 16-bit values in 4 bytes, held directly in TPluginHostBlock.GetTileSize rather than behind
     a function. */
  uint16_t Width;
  uint16_t Height;
} TPluginHostTileSize;

/* Block 1: the main block, whose address every PLGMain call receives. */
typedef void* (*TPluginMainBlockGet)(int32_t ID);
/* GetBlock takes one of the PLG_BLOCK_* ids and yields an untyped pointer that the caller casts to
   the record of that id, such as TPluginHostBlock for 1000. SetBlock takes an id and a block and
   answers with a 32-bit status. */
typedef int32_t (*TPluginMainBlockSet)(int32_t ID, void* Block);

typedef struct TPluginMainBlock {
  /* Every block opens with its version in its first 4 bytes, so the version can be read before the
     rest of the layout is relied on. */
  int32_t BlockVersion;
  TPluginMainBlockGet GetBlock;
  TPluginMainBlockSet SetBlock;
  /* Unlike GetBlock's result, these three pointers sit in the record itself, at offsets 20, 28 and
     36 as asserted below; being void*, each must be cast before use. */
  void* HostBlock;
  void* RegisterBlock;
  void* DialogsBlock;
  /* The host's key of the module this call went to (0 for none): the dialog
   * manager finds the module's resources by it. Kept after the original fields, so
   * the block's version stays 1 for plug-ins that insist on it. */
  uint32_t ModuleKey;
} TPluginMainBlock;
/* Both names denote the same record; several blocks below carry a second TPLG name in the same
   way. */
typedef TPluginMainBlock TPLGMainBlock;

/* Block 1000: who the host is and its everyday services. */
typedef struct TPluginHostBlock {
  int32_t BlockVersion;
  /* GetID, GetVersion, GetTileSize and GetHandle are plain data despite their names; GetID is two
     8-bit characters with no terminator. Packed, they fill offsets 4 to 21, which places the first
     function pointer at 22 rather than on an 8-byte boundary. */
  char GetID[2];
  int32_t GetVersion;
  TPluginHostTileSize GetTileSize;
  uint64_t GetHandle;
  /* From here on each member is an 8-byte function pointer; the two colour getters return the
     3-byte TColorRGB8 by value. */
  TColorRGB8 (*GetFGColor)(void);
  TColorRGB8 (*GetBGColor)(void);
  int32_t (*SetCursor)(int32_t Cursor);
  const char16_t* (*GetFilterName)(void);
  int32_t (*SetFilterName)(const char16_t* NewName);
  /* GetFilterData and SetFilterData move Size bytes of untyped memory through Data and answer with
     a 32-bit status. */
  int32_t (*GetFilterData)(void* Data, uint32_t Size);
  int32_t (*SetFilterData)(const void* Data, uint32_t Size);
  int32_t (*UpdateProgressBar)(void* Document, uint8_t Percent);
  /* ShowColorSelector takes the colour by pointer rather than by value, so the host can write a
     colour back into the caller's record. */
  int32_t (*ShowColorSelector)(TColorRGB8* Color, const char16_t* Caption);
  const char16_t* (*GetFullName)(void);
  TPluginRect (*GetWindowRect)(void);
  TPluginPoint (*GetDpiScaling)(void);
  TPluginSize (*GetMaxDocumentSize)(void);
  TPluginPoint (*GetCursorPos)(void);
  int32_t (*GetPreference)(int32_t Entry);
} TPluginHostBlock;
typedef TPluginHostBlock TPLGHostBlock;

/* Block 1001: registration of a module's entries. */
typedef struct TPluginRegisterBlock {
  int32_t BlockVersion;
  /* Properties is an OR of PLG_PROPERTY_* flags. */
  int32_t (*SetProperties)(int32_t Properties);
  /* Name is 8-bit, the same kind of name PLGMain receives as its first argument, while MenuPath
     and MenuCaption are UTF-16; ColorModes is an OR of PLG_COLORMODE_* bits. */
  int32_t (*RegisterFilter)(const char* Name, const char16_t* MenuPath, const char16_t* MenuCaption,
                            uint32_t ColorModes);
  int32_t (*RegisterAbout)(const char* Name, const char16_t* MenuCaption);
  int32_t (*RegisterDummy)(const char* Name);
  int32_t (*RegisterFileLoader)(const char* Name, const char16_t* Description, const char16_t* FileExt);
  /* FeatureSet is an OR of PLG_FEATURE_* bits. */
  int32_t (*RegisterFileSaver)(const char* Name, const char16_t* Description, const char16_t* FileExt,
                               uint32_t FeatureSet);
  /* Selector is one of the PLG_SELECTOR_* values, taken here as a signed 32-bit number although
     PLGMain receives it as unsigned. */
  int32_t (*RegisterToSelector)(const char* Name, int32_t Selector);
} TPluginRegisterBlock;
typedef TPluginRegisterBlock TPLGRegisterBlock;

/* Block 1002: message boxes and the about box. */
typedef struct TPluginDialogsBlock {
  int32_t BlockVersion;
  int32_t (*AboutDialog)(const char16_t* Title, const char16_t* Copyright, const char16_t* Misc);
  int32_t (*ErrorDialog)(const char16_t* Msg);
  /* InputDialog and SelectFolderDialog answer with UTF-16 text as a pointer, where the other three
     dialogs answer with a 32-bit status. */
  const char16_t* (*InputDialog)(const char16_t* Caption, const char16_t* Prompt, const char16_t* Default);
  int32_t (*ConfirmationDialog)(const char16_t* Msg);
  const char16_t* (*SelectFolderDialog)(const char16_t* Default);
} TPluginDialogsBlock;
typedef TPluginDialogsBlock TPLGDialogsBlock;

/* Block 1004: translation through the program's language file. */
typedef struct TPluginLanguageBlock {
  int32_t BlockVersion;
  /* CurrentID is data, not a function. */
  int32_t CurrentID;
  /* Translate takes an 8-bit key and gives UTF-16 text; TranslateEx and SetDefaultOwner add a
     32-bit Source. */
  const char16_t* (*Translate)(const char* Value);
  const char16_t* (*TranslateEx)(const char* Value, uint32_t Source);
  int32_t (*SetDefaultOwner)(uint32_t Source);
} TPluginLanguageBlock;
typedef TPluginLanguageBlock TPLGLanguageBlock;

/* Block 1005: the memory shared by the program and its modules. */
typedef struct TPluginMemoryBlock {
  int32_t BlockVersion;
  /* Alloc, Realloc and Release take the address of the caller's pointer rather than the pointer
     itself, so the host can write an address back into it; sizes are 64-bit. */
  int32_t (*Alloc)(void** P, uint64_t Size);
  int32_t (*Realloc)(void** P, uint64_t Size);
  int32_t (*Release)(void** P);
  int32_t (*Reserve)(uint64_t MaxValue);
  uint64_t (*Available)(void);
} TPluginMemoryBlock;
typedef TPluginMemoryBlock TPLGMemoryBlock;

/* Block 1011: the file of an open or save call. */
typedef struct TPluginFileOpenSaveBlock {
  int32_t BlockVersion;
  const char16_t* (*GetFileName)(void);
  int32_t (*GetOptions)(void);
} TPluginFileOpenSaveBlock;
/* The alias says Load where the record says Open; both names denote the same type. */
typedef TPluginFileOpenSaveBlock TPLGFileLoadSaveBlock;

/* Block 4004: per-plug-in settings kept by the program. */
typedef struct TPluginSettingsStorageBlock {
  int32_t BlockVersion;
  /* Each getter takes a Default of the type it returns, and every name here is UTF-16, unlike the
     8-bit names of the registration and preferences blocks. */
  int32_t (*GetInteger)(const char16_t* Name, int32_t Default);
  int32_t (*SetInteger)(const char16_t* Name, int32_t Value);
  const char16_t* (*GetString)(const char16_t* Name, const char16_t* Default);
  int32_t (*SetString)(const char16_t* Name, const char16_t* Value);
  TPLGBool (*GetBool)(const char16_t* Name, TPLGBool Default);
  int32_t (*SetBool)(const char16_t* Name, TPLGBool Value);
} TPluginSettingsStorageBlock;

/* Block 4010: pages of the preferences dialog filled by plug-ins. */
typedef struct TPluginPreferencesPageBlock {
  int32_t BlockVersion;
  /* A page is named by the 8-bit Name passed to RegisterPage, and the later functions take that
     same Name; GetPagePtr gives a pointer and GetPageHandle a 64-bit number for the page. */
  int32_t (*RegisterPage)(const char* Name, const char16_t* Caption);
  void* (*GetPagePtr)(const char* Name);
  uint64_t (*GetPageHandle)(const char* Name);
  TPluginRect (*GetPageArea)(const char* Name);
  int32_t (*SetRestartHint)(const char* Name);
  /* NewPageControl writes its result through ControlPtr and reports success as a TPLGBool rather
     than a status code. */
  TPLGBool (*NewPageControl)(const char* Name, void** ControlPtr, int32_t Control);
} TPluginPreferencesPageBlock;
typedef TPluginPreferencesPageBlock TPLGPreferencesPageBlock;

/* Block 4014: driving the host's windows as a test robot would. Windows and controls
 * are named by their object names, compared without regard to the case of A to Z;
 * lists are names joined with ";". */
typedef struct TPluginUIAutomationBlock {
  int32_t BlockVersion;
  TPLGBool (*SetTracking)(const char16_t* Window);
  TPLGBool (*ClickEvent)(const char16_t* Window, const char16_t* Control);
  TPLGBool (*MouseEvent)(const char16_t* Window, int32_t X, int32_t Y, int32_t Button);
  TPLGBool (*KeyEvent)(const char16_t* Window, int32_t Key);
  TPLGBool (*SetValue)(const char16_t* Window, const char16_t* Control, const char16_t* Value);
  /* GetValue, GetWindows and GetControls answer with UTF-16 text; the last two give a list such as
     "Main;Options". */
  const char16_t* (*GetValue)(const char16_t* Window, const char16_t* Control);
  TPLGBool (*GetVisible)(const char16_t* Window, const char16_t* Control);
  TPLGBool (*GetEnabled)(const char16_t* Window, const char16_t* Control);
  const char16_t* (*GetWindows)(void);
  const char16_t* (*GetControls)(const char16_t* Window);
} TPluginUIAutomationBlock;
typedef TPluginUIAutomationBlock TPLGUIAutomationBlock;

#pragma pack(pop)

/* Every offset asserted below counts 8 bytes per function pointer, so a target with 4-byte
   function pointers fails here at compile time. */
PLG_STATIC_ASSERT(sizeof(void (*)(void)) == 8, "function pointers are 8 bytes");
/* 84 = 4 for BlockVersion + 10 function pointers × 8; GetControls, the tenth pointer, starts at 4
   + 9 × 8 = 76. */
PLG_STATIC_ASSERT(sizeof(TPluginUIAutomationBlock) == 84, "TPluginUIAutomationBlock");
PLG_STATIC_ASSERT(offsetof(TPluginUIAutomationBlock, GetControls) == 76, "TPluginUIAutomationBlock.GetControls");

/* The size is 3, not 4: packing keeps the record free of padding, and the by-value returns depend
   on that size. */
PLG_STATIC_ASSERT(sizeof(TColorRGB8) == 3, "TColorRGB8");
PLG_STATIC_ASSERT(sizeof(TPluginRect) == 16, "TPluginRect");
PLG_STATIC_ASSERT(sizeof(TPluginPoint) == 8, "TPluginPoint");
PLG_STATIC_ASSERT(sizeof(TPluginSize) == 8, "TPluginSize");
PLG_STATIC_ASSERT(sizeof(TPluginHostTileSize) == 4, "TPluginHostTileSize");

/* 48 = 4 + 5 pointers × 8 + 4 for ModuleKey, which therefore starts at 44. */
PLG_STATIC_ASSERT(sizeof(TPluginMainBlock) == 48, "TPluginMainBlock");
PLG_STATIC_ASSERT(offsetof(TPluginMainBlock, GetBlock) == 4, "TPluginMainBlock.GetBlock");
PLG_STATIC_ASSERT(offsetof(TPluginMainBlock, SetBlock) == 12, "TPluginMainBlock.SetBlock");
PLG_STATIC_ASSERT(offsetof(TPluginMainBlock, HostBlock) == 20, "TPluginMainBlock.HostBlock");
PLG_STATIC_ASSERT(offsetof(TPluginMainBlock, RegisterBlock) == 28, "TPluginMainBlock.RegisterBlock");
PLG_STATIC_ASSERT(offsetof(TPluginMainBlock, DialogsBlock) == 36, "TPluginMainBlock.DialogsBlock");
PLG_STATIC_ASSERT(offsetof(TPluginMainBlock, ModuleKey) == 44, "TPluginMainBlock.ModuleKey");

/* 142 = 22 bytes of data fields (4 + 2 + 4 + 4 + 8) + 15 function pointers × 8, that is 22 + 120. */
PLG_STATIC_ASSERT(sizeof(TPluginHostBlock) == 142, "TPluginHostBlock");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetID) == 4, "TPluginHostBlock.GetID");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetVersion) == 6, "TPluginHostBlock.GetVersion");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetTileSize) == 10, "TPluginHostBlock.GetTileSize");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetHandle) == 14, "TPluginHostBlock.GetHandle");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetFGColor) == 22, "TPluginHostBlock.GetFGColor");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetBGColor) == 30, "TPluginHostBlock.GetBGColor");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, SetCursor) == 38, "TPluginHostBlock.SetCursor");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetFilterName) == 46, "TPluginHostBlock.GetFilterName");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, SetFilterName) == 54, "TPluginHostBlock.SetFilterName");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetFilterData) == 62, "TPluginHostBlock.GetFilterData");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, SetFilterData) == 70, "TPluginHostBlock.SetFilterData");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, UpdateProgressBar) == 78, "TPluginHostBlock.UpdateProgressBar");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, ShowColorSelector) == 86, "TPluginHostBlock.ShowColorSelector");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetFullName) == 94, "TPluginHostBlock.GetFullName");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetWindowRect) == 102, "TPluginHostBlock.GetWindowRect");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetDpiScaling) == 110, "TPluginHostBlock.GetDpiScaling");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetMaxDocumentSize) == 118, "TPluginHostBlock.GetMaxDocumentSize");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetCursorPos) == 126, "TPluginHostBlock.GetCursorPos");
PLG_STATIC_ASSERT(offsetof(TPluginHostBlock, GetPreference) == 134, "TPluginHostBlock.GetPreference");

/* 60 = 4 + 7 × 8. */
PLG_STATIC_ASSERT(sizeof(TPluginRegisterBlock) == 60, "TPluginRegisterBlock");
PLG_STATIC_ASSERT(offsetof(TPluginRegisterBlock, SetProperties) == 4, "TPluginRegisterBlock.SetProperties");
PLG_STATIC_ASSERT(offsetof(TPluginRegisterBlock, RegisterFilter) == 12, "TPluginRegisterBlock.RegisterFilter");
PLG_STATIC_ASSERT(offsetof(TPluginRegisterBlock, RegisterAbout) == 20, "TPluginRegisterBlock.RegisterAbout");
PLG_STATIC_ASSERT(offsetof(TPluginRegisterBlock, RegisterDummy) == 28, "TPluginRegisterBlock.RegisterDummy");
PLG_STATIC_ASSERT(offsetof(TPluginRegisterBlock, RegisterFileLoader) == 36, "TPluginRegisterBlock.RegisterFileLoader");
PLG_STATIC_ASSERT(offsetof(TPluginRegisterBlock, RegisterFileSaver) == 44, "TPluginRegisterBlock.RegisterFileSaver");
PLG_STATIC_ASSERT(offsetof(TPluginRegisterBlock, RegisterToSelector) == 52, "TPluginRegisterBlock.RegisterToSelector");

/* 44 = 4 + 5 × 8; the memory block below has the same size and shape. */
PLG_STATIC_ASSERT(sizeof(TPluginDialogsBlock) == 44, "TPluginDialogsBlock");
PLG_STATIC_ASSERT(offsetof(TPluginDialogsBlock, AboutDialog) == 4, "TPluginDialogsBlock.AboutDialog");
PLG_STATIC_ASSERT(offsetof(TPluginDialogsBlock, ErrorDialog) == 12, "TPluginDialogsBlock.ErrorDialog");
PLG_STATIC_ASSERT(offsetof(TPluginDialogsBlock, InputDialog) == 20, "TPluginDialogsBlock.InputDialog");
PLG_STATIC_ASSERT(offsetof(TPluginDialogsBlock, ConfirmationDialog) == 28, "TPluginDialogsBlock.ConfirmationDialog");
PLG_STATIC_ASSERT(offsetof(TPluginDialogsBlock, SelectFolderDialog) == 36, "TPluginDialogsBlock.SelectFolderDialog");

/* 32 = 4 + 4 for CurrentID + 3 × 8. */
PLG_STATIC_ASSERT(sizeof(TPluginLanguageBlock) == 32, "TPluginLanguageBlock");
PLG_STATIC_ASSERT(offsetof(TPluginLanguageBlock, CurrentID) == 4, "TPluginLanguageBlock.CurrentID");
PLG_STATIC_ASSERT(offsetof(TPluginLanguageBlock, Translate) == 8, "TPluginLanguageBlock.Translate");
PLG_STATIC_ASSERT(offsetof(TPluginLanguageBlock, TranslateEx) == 16, "TPluginLanguageBlock.TranslateEx");
PLG_STATIC_ASSERT(offsetof(TPluginLanguageBlock, SetDefaultOwner) == 24, "TPluginLanguageBlock.SetDefaultOwner");

PLG_STATIC_ASSERT(sizeof(TPluginMemoryBlock) == 44, "TPluginMemoryBlock");
PLG_STATIC_ASSERT(offsetof(TPluginMemoryBlock, Alloc) == 4, "TPluginMemoryBlock.Alloc");
PLG_STATIC_ASSERT(offsetof(TPluginMemoryBlock, Realloc) == 12, "TPluginMemoryBlock.Realloc");
PLG_STATIC_ASSERT(offsetof(TPluginMemoryBlock, Release) == 20, "TPluginMemoryBlock.Release");
PLG_STATIC_ASSERT(offsetof(TPluginMemoryBlock, Reserve) == 28, "TPluginMemoryBlock.Reserve");
PLG_STATIC_ASSERT(offsetof(TPluginMemoryBlock, Available) == 36, "TPluginMemoryBlock.Available");

/* 20 = 4 + 2 × 8. */
PLG_STATIC_ASSERT(sizeof(TPluginFileOpenSaveBlock) == 20, "TPluginFileOpenSaveBlock");
PLG_STATIC_ASSERT(offsetof(TPluginFileOpenSaveBlock, GetFileName) == 4, "TPluginFileOpenSaveBlock.GetFileName");
PLG_STATIC_ASSERT(offsetof(TPluginFileOpenSaveBlock, GetOptions) == 12, "TPluginFileOpenSaveBlock.GetOptions");

/* 52 = 4 + 6 × 8; the preferences block below has the same count. */
PLG_STATIC_ASSERT(sizeof(TPluginSettingsStorageBlock) == 52, "TPluginSettingsStorageBlock");
PLG_STATIC_ASSERT(offsetof(TPluginSettingsStorageBlock, GetInteger) == 4, "TPluginSettingsStorageBlock.GetInteger");
PLG_STATIC_ASSERT(offsetof(TPluginSettingsStorageBlock, SetInteger) == 12, "TPluginSettingsStorageBlock.SetInteger");
PLG_STATIC_ASSERT(offsetof(TPluginSettingsStorageBlock, GetString) == 20, "TPluginSettingsStorageBlock.GetString");
PLG_STATIC_ASSERT(offsetof(TPluginSettingsStorageBlock, SetString) == 28, "TPluginSettingsStorageBlock.SetString");
PLG_STATIC_ASSERT(offsetof(TPluginSettingsStorageBlock, GetBool) == 36, "TPluginSettingsStorageBlock.GetBool");
PLG_STATIC_ASSERT(offsetof(TPluginSettingsStorageBlock, SetBool) == 44, "TPluginSettingsStorageBlock.SetBool");

PLG_STATIC_ASSERT(sizeof(TPluginPreferencesPageBlock) == 52, "TPluginPreferencesPageBlock");
PLG_STATIC_ASSERT(offsetof(TPluginPreferencesPageBlock, RegisterPage) == 4, "TPluginPreferencesPageBlock.RegisterPage");
PLG_STATIC_ASSERT(offsetof(TPluginPreferencesPageBlock, GetPagePtr) == 12, "TPluginPreferencesPageBlock.GetPagePtr");
PLG_STATIC_ASSERT(offsetof(TPluginPreferencesPageBlock, GetPageHandle) == 20, "TPluginPreferencesPageBlock.GetPageHandle");
PLG_STATIC_ASSERT(offsetof(TPluginPreferencesPageBlock, GetPageArea) == 28, "TPluginPreferencesPageBlock.GetPageArea");
PLG_STATIC_ASSERT(offsetof(TPluginPreferencesPageBlock, SetRestartHint) == 36, "TPluginPreferencesPageBlock.SetRestartHint");
PLG_STATIC_ASSERT(offsetof(TPluginPreferencesPageBlock, NewPageControl) == 44, "TPluginPreferencesPageBlock.NewPageControl");

#ifdef __cplusplus
}
#endif

#endif /* VELVORIN_PLUGIN_API_H */
