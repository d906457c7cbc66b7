/* A block the blocks' tests add under a custom id: the test plug-in reports what
 * the host's blocks answered as named values. */
#ifndef VELVORIN_BLOCKS_REPORT_H
#define VELVORIN_BLOCKS_REPORT_H

#include "pluginhost/api/PluginApi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BLOCKS_REPORT_BLOCK 5002

#pragma pack(push, 1)
typedef struct TBlocksReportBlock {
  int32_t BlockVersion;
  void (*Value)(const char* Key, int64_t Value);
  /* A parameter the test set for the scenario; Default when it set none. */
  int64_t (*Parameter)(const char* Key, int64_t Default);
} TBlocksReportBlock;
#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif
