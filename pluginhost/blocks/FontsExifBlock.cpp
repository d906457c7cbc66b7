/*
 * Serves the fonts block, which lists the font manager's fonts, and the Exif block, which moves a
 * document's Exif data between the document, image files read and written through Exiv2, and
 * plug-in buffers. The fonts factory registers itself in an atomic pointer for the free functions.
 * The Exif functions reach their document only through the handle they are given.
 */
#include "pluginhost/blocks/FontsExifBlock.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

#include <exiv2/exiv2.hpp>

#include "document/DocumentData.h"
#include "document/fonts/interfaces/FontsManager.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "pluginhost/core/PluginText.h"

namespace velvorin {

namespace {

// Set by the fonts factory's constructor; its destructor clears it only while it still names that
// factory.
std::atomic<TPluginFontsBlockFactory*> FontsBlockFactory{nullptr};

TPluginFontsBlockFactory& Fonts() {
  TPluginFontsBlockFactory* factory = FontsBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No fonts block");
  return *factory;
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;

TPluginFont GetFont(int32_t Index) {
  return PluginBlockCall<TPluginFontsBlock>("GetFont", TPluginFont{nullptr, 0}, [&] {
    const TFontsManagerFont font = Fonts().FontsManager().GetFont(Index);
    // The face name is returned through the string buffer, and only the low four style bits are
    // passed on.
    return TPluginFont{Fonts().StringBuffer().New(font.FaceName), static_cast<uint32_t>(font.Styles.Bits() & 0xF)};
  });
}

int32_t GetCount() {
  return PluginBlockCall<TPluginFontsBlock>("GetCount", int32_t{0}, [] { return Fonts().FontsManager().Count(); });
}

bool FileExists(const std::string& Name) {
  struct stat st {};
  // Only an existing regular file counts; an empty name, a directory or a failed stat gives false.
  return !Name.empty() && stat(Name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

template <class TBody>
int32_t ExifCall(const char* Name, pPluginDocumentObject Document, TBody&& Body) {
  return PluginBlockCall<TPluginExifBlock>(Name, Exception, [&] {
    TDocumentData* document = PluginDocument(Document);
    // A handle without a document answers Failed, while Exception is the failure value handed to
    // PluginBlockCall.
    return document ? Body(*document->Exif()) : Failed;
  });
}

int32_t LoadExifFromFile(pPluginDocumentObject Document, const char16_t* FileName) {
  return ExifCall("LoadExifFromFile", Document, [&](TExif& Exif) {
    const std::string file = PluginText(FileName);
    if (!FileExists(file)) return Failed;
    auto image = Exiv2::ImageFactory::open(file);
    image->readMetadata();
    // The document's Exif data is replaced by the file's even when the file has none; in that case
    // the document is left empty and the call answers Failed.
    Exif.Data() = image->exifData();
    return Exif.Data().empty() ? Failed : Ok;
  });
}

int32_t SaveExifToFile(pPluginDocumentObject Document, const char16_t* FileName) {
  return ExifCall("SaveExifToFile", Document, [&](TExif& Exif) {
    const std::string file = PluginText(FileName);
    // An empty Exif set is refused instead of being written out.
    if (!FileExists(file) || Exif.Data().empty()) return Failed;
    auto image = Exiv2::ImageFactory::open(file);
    // The file's metadata is read first, so writeMetadata writes back what the file already held
    // with only the Exif part replaced.
    image->readMetadata();
    image->setExifData(Exif.Data());
    image->writeMetadata();
    return Ok;
  });
}

TPLGBool HasExif(pPluginDocumentObject Document) {
  return PluginBlockCall<TPluginExifBlock>("HasExif", TPLGBool{PLG_FALSE}, [&] {
    TDocumentData* document = PluginDocument(Document);
    return document && !document->Exif()->Data().empty() ? TPLGBool{PLG_TRUE} : TPLGBool{PLG_FALSE};
  });
}

int32_t SetExif(pPluginDocumentObject Document, const uint8_t* Buffer, int32_t BufferSize) {
  return ExifCall("SetExif", Document, [&](TExif& Exif) {
    if (Buffer == nullptr || BufferSize <= 0) return Failed;
    if (!Exif.LoadFromBlock(Buffer, static_cast<size_t>(BufferSize))) return Failed;
    // Failed when the block loads but holds no entries.
    return Exif.Data().empty() ? Failed : Ok;
  });
}

int32_t GetExif(pPluginDocumentObject Document, uint8_t* Buffer, int32_t* BufferSize) {
  return ExifCall("GetExif", Document, [&](TExif& Exif) {
    // BufferSize holds the buffer's capacity on entry and the number of bytes written on Ok. A
    // 240-byte block with a capacity of 100 answers Failed and leaves both untouched.
    if (Buffer == nullptr || BufferSize == nullptr || *BufferSize <= 0 || Exif.Data().empty()) return Failed;
    const std::vector<uint8_t> bytes = Exif.SaveToBlock();
    if (bytes.size() > static_cast<size_t>(*BufferSize)) return Failed;
    std::memcpy(Buffer, bytes.data(), bytes.size());
    *BufferSize = static_cast<int32_t>(bytes.size());
    return Ok;
  });
}

int32_t DeleteExif(pPluginDocumentObject Document) {
  return ExifCall("DeleteExif", Document, [&](TExif& Exif) {
    // Deleting when there is nothing to delete answers Failed.
    if (Exif.Data().empty()) return Failed;
    Exif.Data().clear();
    return Ok;
  });
}

}  // namespace

TPluginFontsBlockFactory::TPluginFontsBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                                   std::shared_ptr<IFontsManager> FontsManager)
    : FStringBuffer(std::move(StringBuffer)), FFontsManager(std::move(FontsManager)) {
  FontsBlockFactory.store(this);
}

TPluginFontsBlockFactory::~TPluginFontsBlockFactory() {
  TPluginFontsBlockFactory* self = this;
  FontsBlockFactory.compare_exchange_strong(self, nullptr);
}

void TPluginFontsBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.GetFont = GetFont;
  FBlock.GetCount = GetCount;
}

void TPluginExifBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 2;
  FBlock.LoadExifFromFile = LoadExifFromFile;
  FBlock.SaveExifToFile = SaveExifToFile;
  FBlock.HasExif = HasExif;
  FBlock.SetExif = SetExif;
  FBlock.GetExif = GetExif;
  FBlock.DeleteExif = DeleteExif;
}

}  // namespace velvorin
