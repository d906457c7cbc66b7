#include "services/SafeFileStream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Format.h"

namespace velvorin {

TSafeFileStream::TSafeFileStream(const std::string& FileName) {
  try {
    FFile = std::make_unique<TSafeFile>(FileName);
  } catch (const ESafeFileError& e) {
    throw EFOpenError(Format("Cannot create file \"%s\". %s", e.FileName(), std::strerror(e.Error())));
  }
  // Buffered through a second descriptor of the same file, closed before Commit.
  const int fd = ::dup(FFile->Handle());
  FStream = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
  if (!FStream) {
    if (fd >= 0) ::close(fd);
    throw EFOpenError(Format("Cannot create file \"%s\"", FFile->FileName()));
  }
}

TSafeFileStream::~TSafeFileStream() { Discard(); }

const std::string& TSafeFileStream::FileName() const { return FFile->FileName(); }

const std::string& TSafeFileStream::TempName() const { return FFile->TempName(); }

size_t TSafeFileStream::Read(void* Buffer, size_t Count) { return std::fread(Buffer, 1, Count, FStream); }

size_t TSafeFileStream::Write(const void* Buffer, size_t Count) { return std::fwrite(Buffer, 1, Count, FStream); }

int64_t TSafeFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == TSeekOrigin::Beginning ? SEEK_SET : Origin == TSeekOrigin::Current ? SEEK_CUR : SEEK_END;
  if (!FStream || fseeko(FStream, static_cast<off_t>(Offset), whence) != 0)
    throw EStreamError(Format("Seek failed in \"%s\"", FileName()));
  return static_cast<int64_t>(ftello(FStream));
}

void TSafeFileStream::Truncate(int64_t Size) {
  if (!FStream || std::fflush(FStream) != 0 || ::ftruncate(::fileno(FStream), static_cast<off_t>(Size)) != 0)
    throw EWriteError(Format("Cannot write \"%s\"", FileName()));
  if (Position() > Size) SetPosition(Size);
}

void TSafeFileStream::Commit() {
  if (!FStream) throw EWriteError(Format("Cannot write \"%s\"", FileName()));
  const bool flushed = std::fflush(FStream) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(FStream) == 0;
  const int closeError = errno;
  FStream = nullptr;
  try {
    if (!flushed || !closed) {
      FFile->Discard();
      throw ESafeFileError(TSafeFileStep::Write, FileName(), !flushed ? flushError : closeError);
    }
    FFile->Commit();
  } catch (const ESafeFileError& e) {
    throw EWriteError(Format("Cannot write \"%s\". %s", e.FileName(), std::strerror(e.Error())));
  }
}

void TSafeFileStream::Discard() {
  if (FStream) {
    std::fclose(FStream);
    FStream = nullptr;
  }
  FFile->Discard();
}

bool TruncateStream(TStream& Stream, int64_t Size) {
  if (auto* memory = dynamic_cast<TMemoryStream*>(&Stream)) {
    if (Size < memory->Size()) {
      const int64_t position = memory->Position();
      memory->Bytes().resize(static_cast<size_t>(Size));
      memory->SetPosition(position < Size ? position : Size);
    }
    return true;
  }
  if (auto* file = dynamic_cast<TSafeFileStream*>(&Stream)) {
    file->Truncate(Size);
    return true;
  }
  return false;
}

}  // namespace velvorin
