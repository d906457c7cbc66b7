/* A block the host's tests add under a custom id: the test plug-in hands the records
 * it got back from the host block to these functions, by value. */
#ifndef VELVORIN_TEST_PLUGIN_REPORT_H
#define VELVORIN_TEST_PLUGIN_REPORT_H

#include "pluginhost/api/PluginApi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TEST_REPORT_BLOCK 5001

#pragma pack(push, 1)
typedef struct TTestReportBlock {
  int32_t BlockVersion;
  void (*Color)(TColorRGB8 Value);
  void (*Rect)(TPluginRect Value);
  void (*Point)(TPluginPoint Value);
  void (*Size)(TPluginSize Value);
  void (*TileSize)(TPluginHostTileSize Value);
  void (*ModuleKey)(uint32_t Value);
} TTestReportBlock;
#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif
