/* Resources of a module file (filter descriptions and their older forms), kept in the
 * ELF section ".velvorin_rsrc" of the module and read from the file without loading
 * it. The section holds a header, a table of typed and named entries and their data;
 * offsets count from the start of the section. Made by the CMake helper
 * velvorin_module_resources. */
#ifndef VELVORIN_MODULE_RESOURCES_H
#define VELVORIN_MODULE_RESOURCES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define VRSC_STATIC_ASSERT static_assert
extern "C" {
#else
#define VRSC_STATIC_ASSERT _Static_assert
#endif

#define VRSC_SECTION_NAME ".velvorin_rsrc"
#define VRSC_MAGIC "VRSC"
#define VRSC_VERSION 1
/* An entry named by number has this in Name's place: Name is empty. */
#define VRSC_NO_ID (-1)

#pragma pack(push, 1)

typedef struct TModuleResourceHeader {
  char Magic[4];    /* "VRSC" */
  uint32_t Version; /* VRSC_VERSION */
  uint32_t Count;   /* entries in the table that follows */
  uint32_t Reserved;
} TModuleResourceHeader;

typedef struct TModuleResourceEntry {
  char Type[8];  /* "PIPL", "PIMI", "_8BFM", ...: zero-padded */
  int32_t Id;    /* the number of an entry named by number, else VRSC_NO_ID */
  char Name[12]; /* the name of an entry named by text: zero-padded */
  uint32_t Offset;
  uint32_t Size;
} TModuleResourceEntry;

#pragma pack(pop)

VRSC_STATIC_ASSERT(sizeof(TModuleResourceHeader) == 16, "TModuleResourceHeader");
VRSC_STATIC_ASSERT(sizeof(TModuleResourceEntry) == 32, "TModuleResourceEntry");
VRSC_STATIC_ASSERT(offsetof(TModuleResourceEntry, Id) == 8, "TModuleResourceEntry.Id");
VRSC_STATIC_ASSERT(offsetof(TModuleResourceEntry, Name) == 12, "TModuleResourceEntry.Name");
VRSC_STATIC_ASSERT(offsetof(TModuleResourceEntry, Offset) == 24, "TModuleResourceEntry.Offset");
VRSC_STATIC_ASSERT(offsetof(TModuleResourceEntry, Size) == 28, "TModuleResourceEntry.Size");

#ifdef __cplusplus
}
#endif

#endif /* VELVORIN_MODULE_RESOURCES_H */
