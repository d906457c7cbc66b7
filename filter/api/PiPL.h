/* The description resources of filter modules of other makers: property lists
 * (type "PIPL") of typed properties keyed by four-character codes. Plain C; all
 * integers little-endian, four-character codes stored as 32-bit values. */
#ifndef VELVORIN_FILTER_PIPL_H
#define VELVORIN_FILTER_PIPL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define PIPL_STATIC_ASSERT static_assert
extern "C" {
#else
#define PIPL_STATIC_ASSERT _Static_assert
#endif

/* 'abcd' as the 32-bit value a module stores (so it reads "dcba" in the file). */
#define PIPL_FOURCC(a, b, c, d) \
  ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8 | (uint32_t)(uint8_t)(d))

#pragma pack(push, 1)

/* The list header as the property list reader sees it: after the resource's first
 * (reserved) 2 bytes. */
typedef struct TPIPropertyListHeader {
  int32_t Version;
  int32_t Count;
} TPIPropertyListHeader;

typedef struct TPIPropertyHeader {
  uint32_t VendorID;
  uint32_t Key;
  int32_t ID;
  int32_t Length; /* data bytes that follow; the next property starts 4-aligned */
} TPIPropertyHeader;

#pragma pack(pop)

PIPL_STATIC_ASSERT(sizeof(TPIPropertyListHeader) == 8, "TPIPropertyListHeader");
PIPL_STATIC_ASSERT(sizeof(TPIPropertyHeader) == 16, "TPIPropertyHeader");
PIPL_STATIC_ASSERT(offsetof(TPIPropertyHeader, Key) == 4, "TPIPropertyHeader.Key");
PIPL_STATIC_ASSERT(offsetof(TPIPropertyHeader, ID) == 8, "TPIPropertyHeader.ID");
PIPL_STATIC_ASSERT(offsetof(TPIPropertyHeader, Length) == 12, "TPIPropertyHeader.Length");

#ifdef __cplusplus
}
#endif

#endif /* VELVORIN_FILTER_PIPL_H */
