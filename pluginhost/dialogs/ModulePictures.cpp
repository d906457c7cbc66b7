/*
 * Finds raw-data resources in the plug-in modules the host has loaded and turns their bytes into
 * images or text. The resource functions look the module up by the host's key through the running
 * plug-in interface. The decoders then work only on the returned bytes: they refuse oversized
 * pictures from their header and throw EDlgMgrError, with a label given by the caller, for data
 * that does not decode.
 */
#include "pluginhost/dialogs/ModulePictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <limits>

#include "platform/TextEncoding.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginModules.h"
#include "pluginhost/dialogs/DlgMgrSession.h"

namespace velvorin {

namespace {

// Pictures larger than this on either side are refused before they are decoded.
constexpr int MaxPictureSide = 8192;

const TPluginModules& LoadedModules() {
  TPluginInterface* plugins = TPluginInterface::Instance();
  if (plugins == nullptr) throw EPluginModuleError("The plug-in host is not running");
  return plugins->Loader().Modules();
}

}  // namespace

std::string ModuleResourceData(uint32_t Instance, uint32_t ResourceID) {
  // IDs above the int32_t maximum are refused because the lookup takes int32_t; 2147483648 would
  // otherwise turn negative.
  if (ResourceID > uint32_t(std::numeric_limits<int32_t>::max()))
    throw EPluginModuleError("No resource is numbered " + std::to_string(ResourceID));
  return LoadedModules().Resource(Instance, PluginRawDataResourceType, int32_t(ResourceID));
}

std::string ModuleResourceData(uint32_t Instance, const std::string& ResourceName) {
  return LoadedModules().Resource(Instance, PluginRawDataResourceType, ResourceName);
}

QImage DecodeModulePicture(const std::string& Data, const std::string& What) {
  // fromRawData does not copy, so Data must stay alive while the buffer and the reader use it,
  // which holds within this function.
  QByteArray bytes = QByteArray::fromRawData(Data.data(), qsizetype(Data.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The size is read from the header before decoding. When the format gives no size, the check is
  // skipped and the decode goes ahead.
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > MaxPictureSide || size.height() > MaxPictureSide))
    throw EDlgMgrError(What + " is too large a picture");
  QImage image = reader.read();
  if (image.isNull()) throw EDlgMgrError(What + " is no picture: " + reader.errorString().toStdString());
  return image;
}

QString DecodeModuleText(const std::string& Data) {
  const auto starts = [&](std::string_view Mark) { return Data.compare(0, Mark.size(), Mark) == 0; };
  if (starts("\xEF\xBB\xBF")) return QString::fromUtf8(Data.data() + 3, qsizetype(Data.size() - 3));
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool little = Data[0] == '\xFF';
    QString text;
    // Bytes are taken in pairs after the mark, and an odd last byte is dropped.
    for (size_t i = 2; i + 1 < Data.size(); i += 2) {
      const auto a = uint8_t(Data[i]), b = uint8_t(Data[i + 1]);
      text.append(QChar(char16_t(little ? a | b << 8 : b | a << 8)));
    }
    return text;
  }
  return QString::fromStdString(AnsiToUtf8(Data));
}

QImage RenderModuleSvg(const QString& Svg, QSize Size, const std::string& What) {
  QSvgRenderer renderer(Svg.toUtf8());
  if (!renderer.isValid()) throw EDlgMgrError(What + " is no SVG drawing");
  QImage image(Size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is cleared to transparent before the drawing is
  // painted over it.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

}  // namespace velvorin
