/*
 * Reads a font file's bytes into a shared buffer under a size cap, hands them to the configured
 * backend to make a face, and sorts style bit sets into four style classes. ReadFontFile checks
 * the file with stat first, then reads it in blocks, so a file that is too large when stat runs is
 * refused before it is read. CreateFont passes null data on for an absent file, which gives the
 * backend's invalid face.
 */
#include "document/fonts/Font.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Format.h"
#include "services/StreamHelper.h"

namespace velvorin {

TFontFileData ReadFontFile(const std::string& FileName) {
  struct stat info {};
  // A missing path, or one that is not a regular file such as a directory, gives null rather than
  // an exception.
  if (::stat(FileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  if (info.st_size > MaxFontFileSize)
    throw EReadError(Format("Font file %s is larger than %d MiB", FileName, int(MaxFontFileSize >> 20)));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(FileName.c_str(), "rb"), &std::fclose);
  if (!file) throw EFOpenError(Format("Cannot open file \"%s\". %s", FileName, std::strerror(errno)));
  auto data = std::make_shared<std::vector<uint8_t>>();
  // Read in blocks up to the cap: the file may change size after stat.
  constexpr size_t Block = 1 << 20;
  for (;;) {
    const size_t used = data->size();
    if (int64_t(used) > MaxFontFileSize)
      throw EReadError(Format("Font file %s is larger than %d MiB", FileName, int(MaxFontFileSize >> 20)));
    // Grow by a whole block, then shrink to what fread delivered. A short read means end of file
    // or an error, and the ferror check after the loop tells them apart.
    data->resize(used + Block);
    const size_t got = std::fread(data->data() + used, 1, Block, file.get());
    data->resize(used + got);
    if (got < Block) break;
  }
  if (std::ferror(file.get())) throw EReadError(Format("Cannot read file \"%s\"", FileName));
  return data;
}

std::unique_ptr<TFontEngineFont> CreateFont(const TFontEngineFontClass& FontClass, const std::string& FileName,
                                            int32_t FaceIndex) {
  return FontClass(ReadFontFile(FileName), FaceIndex);
}

// Regular means no bits at all, so a set holding only Underline files under none of the four.
bool IsRegularStyle(TMacStyles Styles) { return Styles.Empty(); }
bool IsBoldStyle(TMacStyles Styles) {
  return Styles.Contains(TMacStyle::Bold) && !Styles.Contains(TMacStyle::Italic);
}
bool IsItalicStyle(TMacStyles Styles) {
  return Styles.Contains(TMacStyle::Italic) && !Styles.Contains(TMacStyle::Bold);
}
bool IsBoldItalicStyle(TMacStyles Styles) {
  return Styles.Contains(TMacStyle::Bold) && Styles.Contains(TMacStyle::Italic);
}

}  // namespace velvorin
