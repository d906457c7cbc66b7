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

/* Memory that stays put while locked; handles that may move, with their size. */
typedef struct TPIBufferProcs {
  int16_t Version;
  int16_t Count;
  TPIResult (*Allocate)(int32_t Size, TPIBufferID* Buffer);
  void* (*Lock)(TPIBufferID Buffer, uint8_t MoveHigh);
  void (*Unlock)(TPIBufferID Buffer);
  void (*Free)(TPIBufferID Buffer);
  int32_t (*Space)(void);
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
} TPIHandleProcs;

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

typedef struct TPIWriteDescriptorProcs {
  int16_t Version;
  int16_t Count;
  TPIWriteDescriptor (*Open)(void);
  TPIResult (*Close)(TPIWriteDescriptor Writer, TPIHandle* Descriptor);
  TPIResult (*PutInteger)(TPIWriteDescriptor Writer, uint32_t Key, int32_t Value);
  TPIResult (*PutFloat)(TPIWriteDescriptor Writer, uint32_t Key, const double* Value);
  TPIResult (*PutBoolean)(TPIWriteDescriptor Writer, uint32_t Key, uint8_t Value);
  TPIResult (*PutText)(TPIWriteDescriptor Writer, uint32_t Key, TPIHandle Text);
  TPIResult (*PutString)(TPIWriteDescriptor Writer, uint32_t Key, const char* Text);
  TPIResult (*PutCount)(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Count);
} TPIWriteDescriptorProcs;

typedef struct TPIReadDescriptorProcs {
  int16_t Version;
  int16_t Count;
  TPIReadDescriptor (*Open)(TPIHandle Descriptor, const uint32_t* Keys);
  TPIResult (*Close)(TPIReadDescriptor Reader);
  uint8_t (*GetKey)(TPIReadDescriptor Reader, uint32_t* Key, uint32_t* Type, int32_t* Flags);
  TPIResult (*GetInteger)(TPIReadDescriptor Reader, int32_t* Value);
  TPIResult (*GetFloat)(TPIReadDescriptor Reader, double* Value);
  TPIResult (*GetBoolean)(TPIReadDescriptor Reader, uint8_t* Value);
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
  void* ResourceProcs;
  TPIProcessEventProc ProcessEvent;
  void* DisplayPixels;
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
  void* GetPropertyObsolete;
  uint8_t CannotUndo;
  uint8_t SupportsPadding;
  int16_t InputPadding;
  int16_t OutputPadding;
  int16_t MaskPadding;
  int8_t SamplingSupport;
  TPIFixed InputRate;
  TPIFixed MaskRate;
  void* ColorServices;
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
  void* ImageServicesProcs;
  void* PropertyProcs;
  int16_t InTileHeight;
  int16_t InTileWidth;
  TPIPoint InTileOrigin;
  int16_t OutTileHeight;
  int16_t OutTileWidth;
  TPIPoint OutTileOrigin;
  void* DescriptorParameters;
  void* ErrorString;
  void* ChannelPortProcs;
  void* DocumentInfo;
  void* SSPBasic;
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
PIF_STATIC_ASSERT(sizeof(TPIBigDocument) == 92, "TPIBigDocument");
PIF_STATIC_ASSERT(offsetof(TPIFilterRecord, Parameters) == 24, "TPIFilterRecord.Parameters");
PIF_STATIC_ASSERT(offsetof(TPIFilterRecord, InData) == 104, "TPIFilterRecord.InData");
PIF_STATIC_ASSERT(sizeof(TPIFilterRecord) == 456, "TPIFilterRecord");

#ifdef __cplusplus
}
#endif

#endif /* VELVORIN_FILTER_PIFILTER_H */
