/* The records the filter host hands to filter modules and the entry a module
 * exports, declared in plain C for both sides (the host in Filter.so and the filter
 * modules built for this platform). Selectors 0 about, 1 parameters, 2 prepare,
 * 3 start, 4 continue, 5 finish; results are 16-bit (0 success, positive or -128
 * cancelled, other negative values errors). Rectangles are top, left, bottom, right;
 * points vertical first. Image data travels interleaved by plane: 0 red, 1 green,
 * 2 blue, 3 transparency; 8 or 16 bits a sample. */
#ifndef VELVORIN_FILTER_PIFILTER_H
#define VELVORIN_FILTER_PIFILTER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define PIF_STATIC_ASSERT static_assert
extern "C" {
#else
#define PIF_STATIC_ASSERT _Static_assert
#endif

#define PIF_SELECTOR_ABOUT 0
#define PIF_SELECTOR_PARAMETERS 1
#define PIF_SELECTOR_PREPARE 2
#define PIF_SELECTOR_START 3
#define PIF_SELECTOR_CONTINUE 4
#define PIF_SELECTOR_FINISH 5

#define PIF_NO_ERROR 0
#define PIF_USER_CANCELED (-128)
#define PIF_BAD_PARAMETERS (-30100)
#define PIF_BAD_MODE (-30101)
#define PIF_CANNOT_SERVE (-30900)
#define PIF_NO_PROPERTY (-30901)
#define PIF_OUT_OF_MEMORY (-108)

#define PIF_MODE_RGB 3
#define PIF_MODE_RGB48 11

/* 'VLFH': the host's signature, first character in the high byte. */
#define PIF_HOST_SIGNATURE 0x564C4648u

typedef int16_t TPIResult;
typedef int32_t TPIFixed; /* 16.16 */
typedef void** TPIHandle;
typedef struct TPIBuffer* TPIBufferID;

typedef struct TPIPoint {
  int16_t V;
  int16_t H;
} TPIPoint;

typedef struct TPIRect {
  int16_t Top;
  int16_t Left;
  int16_t Bottom;
  int16_t Right;
} TPIRect;

typedef struct TPIPoint32 {
  int32_t V;
  int32_t H;
} TPIPoint32;

typedef struct TPIRect32 {
  int32_t Top;
  int32_t Left;
  int32_t Bottom;
  int32_t Right;
} TPIRect32;

typedef uint8_t (*TPITestAbortProc)(void);
typedef void (*TPIProgressProc)(int32_t Done, int32_t Total);
typedef TPIResult (*TPIAdvanceStateProc)(void);
typedef void (*TPIProcessEventProc)(void* Event);
typedef void (*TPIHostProc)(int16_t Selector, intptr_t* Data);

/* Memory that stays put while locked; handles that may move, with their size. A
 * buffer or handle id is the address of a record whose first field is the data
 * pointer, so dereferencing a handle finds its data. */
typedef struct TPIBufferProcs {
  int16_t Version;
  int16_t Count;
  TPIResult (*Allocate)(int32_t Size, TPIBufferID* Buffer);
  void* (*Lock)(TPIBufferID Buffer, uint8_t MoveHigh);
  void (*Unlock)(TPIBufferID Buffer);
  void (*Free)(TPIBufferID Buffer);
  int32_t (*Space)(void);
  void (*Reserve)(int32_t Size);
  TPIResult (*Allocate64)(int64_t Size, TPIBufferID* Buffer);
  int64_t (*Space64)(void);
} TPIBufferProcs;

typedef struct TPIHandleProcs {
  int16_t Version;
  int16_t Count;
  TPIHandle (*New)(int32_t Size);
  void (*Dispose)(TPIHandle Handle);
  int32_t (*GetSize)(TPIHandle Handle);
  TPIResult (*SetSize)(TPIHandle Handle, int32_t Size);
  void* (*Lock)(TPIHandle Handle, uint8_t MoveHigh);
  void (*Unlock)(TPIHandle Handle);
  void (*RecoverSpace)(int32_t Size);
  void (*DisposeRegular)(TPIHandle Handle);
} TPIHandleProcs;

/* Properties of the host asked by signature ('8BIM'), key and index: a simple value
 * or a handle. */
typedef TPIResult (*TPIGetPropertyProc)(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t* Simple,
                                        TPIHandle* Complex);
typedef TPIResult (*TPISetPropertyProc)(uint32_t Signature, uint32_t Key, int32_t Index, intptr_t Simple,
                                        TPIHandle Complex);

typedef struct TPIPropertyProcs {
  int16_t Version;
  int16_t Count;
  TPIGetPropertyProc GetProperty;
  TPISetPropertyProc SetProperty;
} TPIPropertyProcs;

/* Image services (interpolation) and channel ports: offered, answering that the host
 * cannot serve them. */
typedef TPIResult (*TPIImageServiceProc)(void* Source, void* Destination, void* Area, void* Coords, int16_t Method);

typedef struct TPIImageServicesProcs {
  int16_t Version;
  int16_t Count;
  TPIImageServiceProc Interpolate1D;
  TPIImageServiceProc Interpolate2D;
  TPIImageServiceProc Interpolate1DMulti;
  TPIImageServiceProc Interpolate2DMulti;
  TPIImageServiceProc Interpolate1DMulti32;
  TPIImageServiceProc Interpolate2DMulti32;
} TPIImageServicesProcs;

typedef struct TPIChannelPortProcs {
  int16_t Version;
  int16_t Count;
  TPIResult (*ReadPixels)(void* Port, void* Parameters, void* WriteRect, void* Destination, void* ReadRect);
  TPIResult (*WriteBasePixels)(void* Port, void* WriteRect, void* Source);
  TPIResult (*ReadPortForWritePort)(void** ReadPort, void* WritePort);
} TPIChannelPortProcs;

/* Resources a module keeps with the document: none are kept here. */
typedef struct TPIResourceProcs {
  int16_t Version;
  int16_t Count;
  int16_t (*CountResources)(uint32_t Type);
  TPIHandle (*GetResource)(uint32_t Type, int16_t Index);
  void (*DeleteResource)(uint32_t Type, int16_t Index);
  TPIResult (*AddResource)(uint32_t Type, TPIHandle Data);
} TPIResourceProcs;

/* The basic suite: further suites by name and version, and plain memory blocks.
 * Results are 32-bit; a suite the host does not have answers 'S!Fd'. */
#define PIF_SUITE_NOT_FOUND 0x53214664
#define PIF_HANDLE_SUITE_NAME "Photoshop Handle Suite for Plug-ins"
#define PIF_PROPERTY_SUITE_NAME "Photoshop Property Suite for Plug-ins"

typedef struct TPIBasicSuite {
  int32_t (*AcquireSuite)(const char* Name, int32_t Version, const void** Suite);
  int32_t (*ReleaseSuite)(const char* Name, int32_t Version);
  uint8_t (*IsEqual)(const char* Token1, const char* Token2);
  int32_t (*AllocateBlock)(size_t Size, void** Block);
  int32_t (*FreeBlock)(void* Block);
  int32_t (*ReallocateBlock)(void* Block, size_t NewSize, void** NewBlock);
  int32_t (*Undefined)(void);
} TPIBasicSuite;

typedef struct TPIHandleSuite {
  TPIHandle (*New)(int32_t Size);
  void (*Dispose)(TPIHandle Handle);
  void (*SetLock)(TPIHandle Handle, uint8_t Lock, void** Address, uint8_t* OldLock);
  int32_t (*GetSize)(TPIHandle Handle);
  TPIResult (*SetSize)(TPIHandle Handle, int32_t Size);
  void (*RecoverSpace)(int32_t Size);
} TPIHandleSuite;

/* Colour services: choose a colour (selector 0) or get the foreground (special id 0)
 * or background (1) colour (selector 3); components red, green, blue 0..255. The
 * record has the 4-byte packing its users were built with: 52 bytes. */
#define PIF_COLOR_CHOOSE 0
#define PIF_COLOR_CONVERT 1
#define PIF_COLOR_SAMPLE_POINT 2
#define PIF_COLOR_GET_SPECIAL 3

#pragma pack(push, 4)
typedef struct TPIColorServicesInfo {
  int32_t InfoSize;
  int16_t Selector;
  int16_t SourceSpace;
  int16_t ResultSpace;
  uint8_t ResultGamutInfoValid;
  uint8_t ResultInGamut;
  void* ReservedSourceSpaceInfo;
  void* ReservedResultSpaceInfo;
  int16_t ColorComponents[4];
  void* Reserved;
  union {
    const uint8_t* PickerPrompt; /* length-prefixed text */
    TPIPoint* GlobalSamplePoint;
    int32_t SpecialColorID;
  } SelectorParameter;
} TPIColorServicesInfo;
#pragma pack(pop)

typedef TPIResult (*TPIColorServicesProc)(TPIColorServicesInfo* Info);

/* Pixels a module asks the host to draw: interleaved samples (ColBytes 1 grey, 3 RGB,
 * 4 RGBA over a checkerboard) drawn into a drawing context, which on this platform
 * is a 24-bit picture of the module's own (B, G, R bytes per pixel). */
typedef struct TPIPixelMap {
  int32_t Version;
  TPIRect32 Bounds;
  int32_t ImageMode;
  int32_t RowBytes;
  int32_t ColBytes;
  int32_t PlaneBytes;
  void* BaseAddr;
  void* Mat;
  void* Masks;
  int32_t MaskPhaseRow;
  int32_t MaskPhaseCol;
} TPIPixelMap;

typedef struct TPIDrawingContext {
  int32_t Width;
  int32_t Height;
  int32_t RowBytes;
  uint8_t* Pixels;
} TPIDrawingContext;

typedef TPIResult (*TPIDisplayPixelsProc)(const TPIPixelMap* Source, const TPIRect32* SrcRect, int32_t DstRow,
                                          int32_t DstCol, void* PlatformContext);

/* The document as a module may read it: its composite channels and transparency
 * described one by one (reading through the ports is not served). */
typedef struct TPIChannelDesc {
  int32_t MinVersion;
  int32_t MaxVersion;
  struct TPIChannelDesc* Next;
  void* Port;
  TPIRect32 Bounds;
  int32_t Depth;
  TPIPoint32 TileSize;
  TPIPoint32 TileOrigin;
  uint8_t Target;
  uint8_t Shown;
  int16_t ChannelType;
  void* ContextInfo;
  const char* Name;
  void* WritePort;
} TPIChannelDesc;

typedef struct TPIDocumentInfo {
  int32_t MinVersion;
  int32_t MaxVersion;
  int32_t ImageMode;
  int32_t Depth;
  TPIRect32 Bounds;
  TPIFixed HResolution;
  TPIFixed VResolution;
  uint8_t RedLUT[256];
  uint8_t GreenLUT[256];
  uint8_t BlueLUT[256];
  TPIChannelDesc* TargetCompositeChannels;
  TPIChannelDesc* TargetTransparency;
  TPIChannelDesc* TargetLayerMask;
  TPIChannelDesc* MergedCompositeChannels;
  TPIChannelDesc* MergedTransparency;
  TPIChannelDesc* AlphaChannels;
  TPIChannelDesc* Selection;
} TPIDocumentInfo;

/* Requests and sizes in 32 bits, used when the module sets
 * PluginUsing32BitCoordinates. */
typedef struct TPIBigDocument {
  int32_t PluginUsing32BitCoordinates;
  TPIPoint32 ImageSize32;
  TPIRect32 FilterRect32;
  TPIRect32 InRect32;
  TPIRect32 OutRect32;
  TPIRect32 MaskRect32;
  TPIPoint32 FloatCoord32;
  TPIPoint32 WholeSize32;
} TPIBigDocument;


/* Descriptors: keyed values a module writes at the end of a run and may read back
 * during it. Keys and types are four-character codes; results 0 or -50 (a bad
 * argument or an unknown reader or writer). */
#define PIF_PARAMETER_ERROR (-50)
#define PIF_TYPE_INTEGER 0x6C6F6E67u /* 'long' */
#define PIF_TYPE_FLOAT 0x646F7562u   /* 'doub' */
#define PIF_TYPE_BOOLEAN 0x626F6F6Cu /* 'bool' */
#define PIF_TYPE_TEXT 0x54455854u    /* 'TEXT' */

typedef intptr_t TPIWriteDescriptor;
typedef struct TPIReadDescriptorToken* TPIReadDescriptor;

#define PIF_TYPE_UNIT_FLOAT 0x556E7446u /* 'UntF' */
#define PIF_TYPE_ALIAS 0x616C6973u      /* 'alis' */
#define PIF_TYPE_CLASS 0x74797065u      /* 'type' */
#define PIF_TYPE_OBJECT 0x6F626A20u     /* 'obj ' */
/* A simple reference travels as a record of this many bytes (class, key form, key data). */
#define PIF_SIMPLE_REFERENCE_SIZE 272

typedef struct TPIWriteDescriptorProcs {
  int16_t Version;
  int16_t Count;
  TPIWriteDescriptor (*Open)(void);
  TPIResult (*Close)(TPIWriteDescriptor Writer, TPIHandle* Descriptor);
  TPIResult (*PutInteger)(TPIWriteDescriptor Writer, uint32_t Key, int32_t Value);
  TPIResult (*PutFloat)(TPIWriteDescriptor Writer, uint32_t Key, const double* Value);
  TPIResult (*PutUnitFloat)(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Unit, const double* Value);
  TPIResult (*PutBoolean)(TPIWriteDescriptor Writer, uint32_t Key, uint8_t Value);
  TPIResult (*PutText)(TPIWriteDescriptor Writer, uint32_t Key, TPIHandle Text);
  TPIResult (*PutAlias)(TPIWriteDescriptor Writer, uint32_t Key, TPIHandle Alias);
  TPIResult (*PutEnumerated)(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Type, uint32_t Value);
  TPIResult (*PutClass)(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Class);
  TPIResult (*PutSimpleReference)(TPIWriteDescriptor Writer, uint32_t Key, const void* Reference);
  TPIResult (*PutObject)(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Type, TPIHandle Descriptor);
  TPIResult (*PutCount)(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Count);
  TPIResult (*PutString)(TPIWriteDescriptor Writer, uint32_t Key, const uint8_t* Text); /* length-prefixed */
  TPIResult (*PutScopedClass)(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Class);
  TPIResult (*PutScopedObject)(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Type, TPIHandle Descriptor);
} TPIWriteDescriptorProcs;

typedef struct TPIReadDescriptorProcs {
  int16_t Version;
  int16_t Count;
  TPIReadDescriptor (*Open)(TPIHandle Descriptor, const uint32_t* Keys);
  TPIResult (*Close)(TPIReadDescriptor Reader);
  uint8_t (*GetKey)(TPIReadDescriptor Reader, uint32_t* Key, uint32_t* Type, int32_t* Flags);
  TPIResult (*GetInteger)(TPIReadDescriptor Reader, int32_t* Value);
  TPIResult (*GetFloat)(TPIReadDescriptor Reader, double* Value);
  TPIResult (*GetUnitFloat)(TPIReadDescriptor Reader, uint32_t* Unit, double* Value);
  TPIResult (*GetBoolean)(TPIReadDescriptor Reader, uint8_t* Value);
  TPIResult (*GetText)(TPIReadDescriptor Reader, TPIHandle* Value);
  TPIResult (*GetAlias)(TPIReadDescriptor Reader, TPIHandle* Value);
  TPIResult (*GetEnumerated)(TPIReadDescriptor Reader, uint32_t* Value);
  TPIResult (*GetClass)(TPIReadDescriptor Reader, uint32_t* Value);
  TPIResult (*GetSimpleReference)(TPIReadDescriptor Reader, void* Reference);
  TPIResult (*GetObject)(TPIReadDescriptor Reader, uint32_t* Type, TPIHandle* Value);
  TPIResult (*GetCount)(TPIReadDescriptor Reader, uint32_t* Value);
  TPIResult (*GetString)(TPIReadDescriptor Reader, uint8_t* Value);
  TPIResult (*GetPinnedInteger)(TPIReadDescriptor Reader, int32_t Min, int32_t Max, int32_t* Value);
  TPIResult (*GetPinnedFloat)(TPIReadDescriptor Reader, const double* Min, const double* Max, double* Value);
  TPIResult (*GetPinnedUnitFloat)(TPIReadDescriptor Reader, const double* Min, const double* Max, uint32_t* Unit,
                                  double* Value);
} TPIReadDescriptorProcs;

typedef struct TPIDescriptorParameters {
  int16_t Version;
  int16_t PlayInfo;   /* 1: show the dialog */
  int16_t RecordInfo; /* 0: the dialog is optional */
  TPIHandle Descriptor;
  TPIWriteDescriptorProcs* WriteProcs;
  TPIReadDescriptorProcs* ReadProcs;
} TPIDescriptorParameters;

typedef struct TPIFilterRecord {
  int32_t SerialNumber;
  TPITestAbortProc AbortProc;
  TPIProgressProc ProgressProc;
  TPIHandle Parameters;
  TPIPoint ImageSize;
  int16_t Planes;
  TPIRect FilterRect;
  uint16_t Background[4]; /* red, green, blue, 0..255 each */
  uint16_t Foreground[4];
  int32_t MaxSpace;
  int32_t BufferSpace;
  TPIRect InRect;
  int16_t InLoPlane;
  int16_t InHiPlane;
  TPIRect OutRect;
  int16_t OutLoPlane;
  int16_t OutHiPlane;
  TPIRect MaskRect;
  void* InData;
  int32_t InRowBytes;
  void* OutData;
  int32_t OutRowBytes;
  uint8_t IsFloating;
  uint8_t HaveMask;
  uint8_t AutoMask;
  void* MaskData;
  int32_t MaskRowBytes;
  uint32_t BackColor; /* 0x00BBGGRR */
  uint32_t ForeColor;
  uint32_t HostSig;
  TPIHostProc HostProc;
  int16_t ImageMode;
  TPIFixed ImageHRes;
  TPIFixed ImageVRes;
  TPIPoint FloatCoord;
  TPIPoint WholeSize;
  void* PlatformData;
  TPIBufferProcs* BufferProcs;
  TPIResourceProcs* ResourceProcs;
  TPIProcessEventProc ProcessEvent;
  TPIDisplayPixelsProc DisplayPixels;
  TPIHandleProcs* HandleProcs;
  uint8_t SupportsDummyChannels;
  uint8_t SupportsAlternateLayouts;
  int16_t WantLayout;
  int16_t FilterCase;
  int16_t DummyPlaneValue;
  void* PremiereHook;
  TPIAdvanceStateProc AdvanceState;
  uint8_t SupportsAbsolute;
  uint8_t WantsAbsolute;
  TPIGetPropertyProc GetPropertyObsolete;
  uint8_t CannotUndo;
  uint8_t SupportsPadding;
  int16_t InputPadding;
  int16_t OutputPadding;
  int16_t MaskPadding;
  int8_t SamplingSupport;
  TPIFixed InputRate;
  TPIFixed MaskRate;
  TPIColorServicesProc ColorServices;
  int16_t InLayerPlanes;
  int16_t InTransparencyMask;
  int16_t InLayerMasks;
  int16_t InInvertedLayerMasks;
  int16_t InNonLayerPlanes;
  int16_t OutLayerPlanes;
  int16_t OutTransparencyMask;
  int16_t OutLayerMasks;
  int16_t OutInvertedLayerMasks;
  int16_t OutNonLayerPlanes;
  int16_t InPreDummyPlanes;
  int16_t InPostDummyPlanes;
  int16_t OutPreDummyPlanes;
  int16_t OutPostDummyPlanes;
  int32_t InColumnBytes;
  int32_t InPlaneBytes;
  int32_t OutColumnBytes;
  int32_t OutPlaneBytes;
  TPIImageServicesProcs* ImageServicesProcs;
  TPIPropertyProcs* PropertyProcs;
  int16_t InTileHeight;
  int16_t InTileWidth;
  TPIPoint InTileOrigin;
  int16_t OutTileHeight;
  int16_t OutTileWidth;
  TPIPoint OutTileOrigin;
  TPIDescriptorParameters* DescriptorParameters;
  void* ErrorString;
  TPIChannelPortProcs* ChannelPortProcs;
  TPIDocumentInfo* DocumentInfo;
  TPIBasicSuite* SSPBasic;
  void* PlugInRef;
  int32_t Depth;
  TPIBigDocument* BigDocumentData;
} TPIFilterRecord;

/* The about selector's record. */
typedef struct TPIAboutRecord {
  void* PlatformData;
  void* SSPBasic;
  void* PlugInRef;
} TPIAboutRecord;

/* The entry a module names in its description: selector, the filter (or about)
 * record, the module's private data and the result. */
typedef void (*TPIFilterEntry)(int16_t Selector, void* Record, intptr_t* Data, int16_t* Result);

PIF_STATIC_ASSERT(sizeof(TPIRect) == 8, "TPIRect");
PIF_STATIC_ASSERT(sizeof(TPIColorServicesInfo) == 52, "TPIColorServicesInfo");
PIF_STATIC_ASSERT(offsetof(TPIColorServicesInfo, ColorComponents) == 28, "TPIColorServicesInfo.ColorComponents");
PIF_STATIC_ASSERT(sizeof(TPIBufferProcs) == 72, "TPIBufferProcs");
PIF_STATIC_ASSERT(sizeof(TPIHandleProcs) == 72, "TPIHandleProcs");
PIF_STATIC_ASSERT(sizeof(TPIBigDocument) == 92, "TPIBigDocument");
PIF_STATIC_ASSERT(offsetof(TPIFilterRecord, Parameters) == 24, "TPIFilterRecord.Parameters");
PIF_STATIC_ASSERT(offsetof(TPIFilterRecord, InData) == 104, "TPIFilterRecord.InData");
PIF_STATIC_ASSERT(sizeof(TPIFilterRecord) == 456, "TPIFilterRecord");

#ifdef __cplusplus
}
#endif

#endif /* VELVORIN_FILTER_PIFILTER_H */
