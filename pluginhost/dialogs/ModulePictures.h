#pragma once
// Pictures and glyph drawings a plug-in ships in its module's resources (type
// "RCDATA"), found through the key the host issued for the module. The bytes are the
// plug-in's: decoding is bounded and a picture that does not decode is an error.
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>

namespace velvorin {

// Throw EPluginModuleError for an unknown or stale key and for a missing resource.
std::string ModuleResourceData(uint32_t Instance, uint32_t ResourceID);
std::string ModuleResourceData(uint32_t Instance, const std::string& ResourceName);

// Throws EDlgMgrError, naming What, when Data is no picture the image codecs read.
QImage DecodeModulePicture(const std::string& Data, const std::string& What);
// Text of a drawing: UTF-8 or UTF-16 after a byte-order mark, else Windows-1252.
QString DecodeModuleText(const std::string& Data);
// The SVG drawing rendered at Size; throws EDlgMgrError when it does not parse.
QImage RenderModuleSvg(const QString& Svg, QSize Size, const std::string& What);

}  // namespace velvorin
