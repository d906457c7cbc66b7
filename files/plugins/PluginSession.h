#pragma once
// What the two built-in document plug-ins need of the plug-in host's call session:
// the file of the current open or save, and a place for a document that was opened.
// The host's session serves it.
#include <memory>
#include <string>

#include "document/DocumentData.h"

namespace velvorin {

class IVLDPluginSession {
 public:
  virtual ~IVLDPluginSession() = default;
  virtual std::string GetFileName() = 0;
  // The session takes the document over.
  virtual void AddDocumentData(std::unique_ptr<TDocumentData> Document) = 0;
};

// Entry results and selectors of the plug-in interface.
inline constexpr int32_t PLG_RESULT_OK = 0;
inline constexpr int32_t PLG_RESULT_FAILED = -1;
inline constexpr int32_t PLG_RESULT_NO_DOCUMENT = -2;
inline constexpr int32_t PLG_RESULT_UNSUPPORTED = -4;
inline constexpr uint32_t PLG_SELECTOR_EXECUTE = 2;
inline constexpr uint32_t PLG_SELECTOR_EXECUTE_SILENT = 3;

// "Velvorin 8.0": the application name and creator id written with documents.
std::string VLDApplicationName();

}  // namespace velvorin
