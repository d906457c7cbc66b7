/*
 * Keeps each tile depth's swap files and the slots within them, and moves a tile's block to and
 * from its slot. A write first finds a free slot: it scans the depth's files without a lock, then
 * under FAddLock rescans the files added meanwhile and creates a new file as a last resort. Files
 * are opened exclusively and unlinked at once, so only the descriptor keeps them alive. Each
 * file's pointer is published before the depth's count is raised, which lets readers resolve a
 * SwapIndex without locking.
 */
#include "tessel/TileSwap.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/Format.h"
#include "tessel/Logger.h"

namespace velvorin {

namespace {

// Every failed attempt uses up one file number, so after a run of name clashes the numbers skip
// ahead.
constexpr int CreateAttempts = 1000;

// Moves all n bytes with positioned I/O, so concurrent transfers on one file need no
// shared file position.
void Transfer(bool Write, const TTesselSwapFile& File, void* Buffer, size_t N, int64_t Offset) {
  // Each pass continues from the bytes already moved, so a short transfer resumes at Offset +
  // done.
  auto* p = static_cast<char*>(Buffer);
  size_t done = 0;
  while (done < N) {
    const ssize_t r = Write ? ::pwrite(File.Handle, p + done, N - done, static_cast<off_t>(Offset + done))
                            : ::pread(File.Handle, p + done, N - done, static_cast<off_t>(Offset + done));
    // An interrupted call moved nothing and is simply retried.
    if (r < 0 && errno == EINTR) continue;
    const char* what = Write ? "Cannot write swap file " : "Cannot read swap file ";
    if (r < 0) throw std::system_error(errno, std::generic_category(), what + File.FileName);
    // A zero return makes no progress; it is reported as EIO instead of looping forever.
    if (r == 0) throw std::system_error(EIO, std::generic_category(), what + File.FileName);
    done += static_cast<size_t>(r);
  }
}

}  // namespace

// ---- TTesselSwapFileTable ----------------------------------------------------------

TTesselSwapFileTable::TTesselSwapFileTable(int32_t Capacity)
    : FTable(static_cast<size_t>(std::clamp(Capacity, 0, MaxSlots)), 0) {}

bool TTesselSwapFileTable::TryAllocate(int32_t& Index) {
  std::lock_guard guard(FLock);
  const auto size = static_cast<int32_t>(FTable.size());
  for (int32_t i = FFirstFree; i < size; ++i) {
    if (FTable[i]) continue;
    FTable[i] = 1;
    // Every slot up to i is now in use, so the next search starts just after it.
    FFirstFree = i + 1;
    FCount.fetch_add(1, std::memory_order_acq_rel);
    Index = i;
    return true;
  }
  // No free slot is left, so later calls skip the scan until a Release lowers the mark.
  FFirstFree = size;
  return false;
}

void TTesselSwapFileTable::Release(int32_t Index) {
  std::lock_guard guard(FLock);
  if (Index < 0 || Index >= static_cast<int32_t>(FTable.size()) || !FTable[Index]) return;
  FTable[Index] = 0;
  // Lowering the mark to the freed slot keeps TryAllocate handing out the lowest free index.
  FFirstFree = std::min(FFirstFree, Index);
  FCount.fetch_sub(1, std::memory_order_acq_rel);
}

bool TTesselSwapFileTable::Values(int32_t Index) {
  std::lock_guard guard(FLock);
  return Index >= 0 && Index < static_cast<int32_t>(FTable.size()) && FTable[Index] != 0;
}

// ---- TTesselTileSwap ---------------------------------------------------------------

TTesselTileSwap::TTesselTileSwap(const std::string& SwapFile, TTesselTileSwapLimits Limits,
                                 TMemoryChargeProc Charge)
    : FSwapFileName(SwapFile + "-%d.tmp"), FBasePath(SwapFile), FLimits(Limits), FCharge(std::move(Charge)) {
  FLimits.SlotsPerFile = std::clamp(FLimits.SlotsPerFile, 1, TTesselSwapFileTable::MaxSlots);
  // Capped at 255 because a tile records its file in one byte; with 0, AddSwapFile always throws.
  FLimits.FilesPerDepth = std::clamp(FLimits.FilesPerDepth, 0, 255);
  for (auto& depth : FSwapFiles) {
    // Sized once here and never reallocated, so File() can load an entry while another thread adds
    // a file.
    depth.Files = std::make_unique<std::atomic<TTesselSwapFile*>[]>(static_cast<size_t>(FLimits.FilesPerDepth));
    for (int32_t i = 0; i < FLimits.FilesPerDepth; ++i) depth.Files[i].store(nullptr);
  }
}

TTesselTileSwap::~TTesselTileSwap() { CloseSwapFiles(); }

// Built by concatenation, not by formatting the pattern: the folder may contain '%'.
std::string TTesselTileSwap::FileNameOf(int32_t Id) const { return FBasePath + "-" + std::to_string(Id) + ".tmp"; }

int32_t TTesselTileSwap::FileCount(int Bpp) const {
  if (Bpp < 1 || Bpp > TesselTileMaxBpp) return 0;
  return FSwapFiles[Bpp].Count.load(std::memory_order_acquire);
}

TTesselSwapFile* TTesselTileSwap::File(int Bpp, int32_t Position) const {
  if (Position < 1 || Position > FileCount(Bpp)) return nullptr;
  // Positions are 1-based, so a SwapIndex whose file is 0 never resolves to a file.
  return FSwapFiles[Bpp].Files[Position - 1].load(std::memory_order_acquire);
}

void TTesselTileSwap::Charge(int64_t Bytes) {
  if (FCharge) FCharge(Bytes);
}

void TTesselTileSwap::OpenExclusive(TTesselSwapFile& File) {
  // A name that exists already belongs to someone else (or to a run that crashed):
  // it is never opened, truncated or followed; the next number is taken instead.
  for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
    // One counter serves all depths, which keeps every name unique across the folder (ids 1, 2, 3
    // ...).
    File.Id = FSwapFileCount.fetch_add(1, std::memory_order_acq_rel) + 1;
    File.FileName = FileNameOf(File.Id);
    File.Handle = ::open(File.FileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (File.Handle >= 0) {
      // Only the open handle keeps the file: nothing is left behind however the process ends.
      if (::unlink(File.FileName.c_str()) != 0)
        TTesselLogger::Error(Format("Cannot delete swap file %s: %s", File.FileName, std::strerror(errno)));
      return;
    }
    // Only a name clash is retried; any other error ends the loop and is raised with errno.
    if (errno != EEXIST) break;
  }
  throw std::system_error(errno, std::generic_category(), "Cannot create swap file " + File.FileName);
}

TTesselSwapFile* TTesselTileSwap::AddSwapFile(int Bpp) {
  TDepthFiles& depth = FSwapFiles[Bpp];
  const int32_t count = depth.Count.load(std::memory_order_acquire);
  // AllocateSwapSlot calls this with FAddLock held, so the count cannot change between this check
  // and the store below.
  if (count >= FLimits.FilesPerDepth) throw ETesselAssertion("Max number of swap files reached");
  auto file = std::make_unique<TTesselSwapFile>(FLimits.SlotsPerFile);
  file->ItemSize = Bpp * TesselTileSize * TesselTileSize;
  OpenExclusive(*file);
  try {
    // If the charge is refused, the new file is closed and the charge propagates before the file
    // becomes visible.
    Charge(FileRecordCharge);
  } catch (...) {
    ::close(file->Handle);
    ::unlink(file->FileName.c_str());
    throw;
  }
  // The pointer is stored before the count, both with release, so a reader that sees count + 1
  // also sees the file.
  depth.Files[count].store(file.get(), std::memory_order_release);
  depth.Count.store(count + 1, std::memory_order_release);
  // The depth's array now owns the file; CloseSwapFiles deletes it.
  return file.release();
}

bool TTesselTileSwap::TakeSlotFrom(int Bpp, int32_t Position, TTesselTile* Tile) {
  TTesselSwapFile* file = File(Bpp, Position);
  int32_t slot = 0;
  // The lock-free Count check skips full files cheaply; only TryAllocate, under the table's lock,
  // decides.
  if (!file || file->Table.Count() >= file->Table.Capacity() || !file->Table.TryAllocate(slot)) return false;
  // Both narrowings fit: the position is at most 255 and the slot at most 65534.
  Tile->SwapIndex = TTesselTileSwapIndex{static_cast<uint8_t>(Position), static_cast<uint16_t>(slot)};
  return true;
}

void TTesselTileSwap::AllocateSwapSlot(TTesselTile* Tile) {
  if (Tile->HasSwapSlot()) return;
  const int bpp = Tile->Bpp;
  if (bpp < 1 || bpp > TesselTileMaxBpp) throw ETesselAssertion("Tile depth out of range");
  // Files added after this snapshot are handled by the locked pass below.
  const int32_t seen = FileCount(bpp);
  for (int32_t position = 1; position <= seen; ++position)
    if (TakeSlotFrom(bpp, position, Tile)) return;
  std::lock_guard guard(FAddLock);
  // Files another thread added meanwhile, then a new one.
  for (int32_t position = seen + 1; position <= FileCount(bpp); ++position)
    if (TakeSlotFrom(bpp, position, Tile)) return;
  AddSwapFile(bpp);
  // The file just added sits at the last position and has every slot free.
  if (!TakeSlotFrom(bpp, FileCount(bpp), Tile)) throw ETesselAssertion("No room available for tile to swap out");
}

TTesselSwapFile* TTesselTileSwap::SlotFile(const TTesselTile* Tile) const {
  if (!Tile->HasSwapSlot()) throw ETesselAssertion("Tile has no valid swap index");
  TTesselSwapFile* file = File(Tile->Bpp, Tile->SwapIndex.SwapFile);
  if (!file) throw ETesselAssertion("Invalid tile swap index");
  const int32_t position = Tile->SwapIndex.SwapPos;
  // This bounds check comes before Values, which would also return false for an out-of-range
  // index.
  if (position >= file->Table.Capacity())
    throw ETesselAssertion(Format("Swap position out of range: %d", position));
  if (!file->Table.Values(position)) throw ETesselAssertion("Invalid tile swap index");
  if (Tile->Size > file->ItemSize) throw ETesselAssertion("Tile does not fit its swap slot");
  return file;
}

bool TTesselTileSwap::ReadTile(TTesselTile* Tile) {
  if (!Tile || !Tile->Data) return false;
  TTesselSwapFile* file = SlotFile(Tile);
  // The offset is computed in 64 bits: slot 65534 of an 8-byte depth starts at 65534 x 32768
  // bytes, which is past the int32 range.
  Transfer(false, *file, Tile->Data, Tile->Size, int64_t{Tile->SwapIndex.SwapPos} * file->ItemSize);
  Tile->Include(TTesselTileFlag::Valid);
  return true;
}

bool TTesselTileSwap::WriteTile(TTesselTile* Tile) {
  if (!Tile || !Tile->Data) return false;
  // Writing takes a slot on demand, whereas reading requires the slot to exist already.
  AllocateSwapSlot(Tile);
  TTesselSwapFile* file = SlotFile(Tile);
  Transfer(true, *file, Tile->Data, Tile->Size, int64_t{Tile->SwapIndex.SwapPos} * file->ItemSize);
  Tile->Exclude(TTesselTileFlag::Dirty);
  return true;
}

void TTesselTileSwap::DeleteTile(TTesselTile* Tile) {
  if (!Tile || !Tile->HasSwapSlot()) return;
  TTesselSwapFile* file = File(Tile->Bpp, Tile->SwapIndex.SwapFile);
  if (!file || !file->Table.Values(Tile->SwapIndex.SwapPos)) throw ETesselAssertion("Invalid tile swap index");
  file->Table.Release(Tile->SwapIndex.SwapPos);
  // Position 0 marks the tile as having no slot, and File() returns null for it.
  Tile->SwapIndex = TTesselTileSwapIndex{0, 0};
}

int64_t TTesselTileSwap::Available() const {
  int64_t used = 0;
  for (int bpp = 1; bpp <= TesselTileMaxBpp; ++bpp)
    for (int32_t position = 1; position <= FileCount(bpp); ++position) {
      const TTesselSwapFile* file = File(bpp, position);
      // Counts are read without the tables' locks, so the total is only a snapshot while tiles are
      // being swapped.
      used += int64_t{file->Table.Count()} * file->ItemSize;
    }
  return std::max<int64_t>(0, FLimits.Capacity - used);
}

void TTesselTileSwap::CloseSwapFiles() {
  for (int bpp = 1; bpp <= TesselTileMaxBpp; ++bpp) {
    TDepthFiles& depth = FSwapFiles[bpp];
    // The count drops to 0 first, so File() returns null for every position from here on.
    const int32_t count = depth.Count.exchange(0, std::memory_order_acq_rel);
    for (int32_t i = 0; i < count; ++i) {
      std::unique_ptr<TTesselSwapFile> file(depth.Files[i].exchange(nullptr));
      if (!file) continue;
      if (file->Handle >= 0) ::close(file->Handle);
      ::unlink(file->FileName.c_str());  // left only when it could not be unlinked at its creation
      // A failing charge is only logged, so the loop still closes and unlinks the remaining files.
      try {
        Charge(-FileRecordCharge);
      } catch (const std::exception& e) {
        TTesselLogger::Error(&e, "TTesselTileSwap");
      }
    }
  }
}

}  // namespace velvorin
