/*
 * Decodes preset pictures from a byte array or a file through one shared routine. It refuses a
 * picture whose announced sides exceed MaxSide before any pixels are decoded, and it checks the
 * decoded sides again afterwards.
 */
#include "presets/previews/ImageReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace velvorin {

namespace {

TPresetImageResult Decode(QIODevice& Device, int32_t MaxSide) {
  TPresetImageResult result;
  // Process-wide in the toolkit; every decode here sets it again so nothing else
  // can have loosened it in between.
  QImageReader::setAllocationLimit(PresetImageAllocationLimitMB);
  QImageReader reader(&Device);
  // Orientation metadata is not applied, so the decoded image keeps the sides as stored.
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) {
    result.Error = "The picture's size cannot be read";
    return result;
  }
  if (size.width() > MaxSide || size.height() > MaxSide) {
    result.Error = "The picture is larger than " + std::to_string(MaxSide) + " pixels on a side";
    return result;
  }
  // On failure the image is cleared, so a caller never gets pixels together with an Error.
  if (!reader.read(&result.Image) || result.Image.isNull()) {
    result.Image = QImage();
    result.Error = "The picture cannot be decoded: " + reader.errorString().toStdString();
  } else if (result.Image.width() > MaxSide || result.Image.height() > MaxSide) {
    result.Image = QImage();
    result.Error = "The picture is larger than announced";
  }
  return result;
}

}  // namespace

TPresetImageResult ReadPresetImage(const QByteArray& Bytes, int32_t MaxSide) {
  QBuffer buffer;
  buffer.setData(Bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {QImage(), "The picture cannot be read"};
  return Decode(buffer, MaxSide);
}

TPresetImageResult ReadPresetImageFile(const std::string& FileName, int32_t MaxSide) {
  QFile file(QString::fromStdString(FileName));
  if (!file.open(QIODevice::ReadOnly)) return {QImage(), "The picture file cannot be opened"};
  return Decode(file, MaxSide);
}

}  // namespace velvorin
