/*
 * Chooses the writer for the requested version and gives it the stored options and the three event
 * handlers. It then writes the document into a file stream and commits that stream only when the
 * writer reports success. Any exception is logged and turns the result false with the Exception
 * error, so the call itself never throws.
 */
#include "files/vld/FileSaver.h"

#include <memory>

#include "files/vld/WriterVersion4Compatability.h"
#include "files/vld/WriterVersion5.h"
#include "platform/Format.h"
#include "services/SafeFileStream.h"

namespace velvorin {

bool TFileSaver::SaveDocument(TDocumentData* Document, TFileSaverVersion Version) {
  // Result and errors are reset first, so a failed call never reports values left over from an
  // earlier save.
  FErrors = {};
  FResult = false;
  try {
    TSafeFileStream stream(FFileName);
    std::unique_ptr<TWriterVersion5> writer;
    switch (Version) {
      case TFileSaverVersion::Version4Compatibility:
        writer = std::make_unique<TWriterVersion4Compatability>(&stream, FOptions);
        break;
      case TFileSaverVersion::Version5:
        writer = std::make_unique<TWriterVersion5>(&stream, FOptions);
        break;
      default:
        throw std::logic_error(Format("Unsupported version %d to save", int(Version)));
    }
    writer->SetOnProgress(FOnProgress);
    writer->SetOnCheckMemory(FOnCheckMemory);
    writer->SetOnGetCreatorID(FOnGetCreatorID);
    FResult = writer->WriteDocument(Document);
    FErrors = writer->Errors();
    if (FResult) stream.Commit();
  } catch (const std::exception& e) {
    FResult = false;
    Log::Error(e, "Failed to write document");
    // Include adds to any errors already copied from the writer rather than replacing them.
    FErrors.Include(TWriterBaseError::Exception);
  }
  return FResult;
}

}  // namespace velvorin
