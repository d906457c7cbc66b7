#pragma once
// Decoding of pictures that come from outside (brush packages, category pictures):
// the codec is told the size before it allocates, so a picture that announces huge
// sides or needs more memory than a preset picture can is refused instead of decoded.
#include <cstdint>
#include <string>

#include <QImage>

namespace velvorin {

// Sides of preset pictures: captured tips and category pictures are far smaller.
inline constexpr int32_t MaxPresetImageSide = 8192;
// What one decode may allocate, in MiB (8192 x 8192 x 4 bytes is 256 MiB).
inline constexpr int32_t PresetImageAllocationLimitMB = 272;

struct TPresetImageResult {
  QImage Image;
  std::string Error;  // empty on success
};

// Decodes Bytes (BMP, JPEG or PNG, told by content); Error says why nothing came.
TPresetImageResult ReadPresetImage(const QByteArray& Bytes, int32_t MaxSide = MaxPresetImageSide);
TPresetImageResult ReadPresetImageFile(const std::string& FileName, int32_t MaxSide = MaxPresetImageSide);

}  // namespace velvorin
