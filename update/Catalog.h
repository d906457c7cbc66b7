/*
 * Holds the update server's index, whose channels each name a catalog file, and its catalogs of
 * modules, each kept in an owning list in document order. The two parser classes tie the XML
 * reader to each document kind through GetDefinition: a shared header comment and the item name,
 * Channel or Module. TOwningList exposes its items through IQueryable, so Query().Where walks them
 * in order and gathers matches into TQueryResults, which hold each match's position and a borrowed
 * pointer that stays valid only while the list keeps that item.
 */
#pragma once
// The server's index (channels naming their catalog files) and catalogs (modules),
// as plain XML or packed data files, with the small query helpers the client uses.
#include <algorithm>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/xml/XMLParser.h"
#include "update/Modules.h"

namespace velvorin::update {

class TIndexXMLParser : public TXMLDocument<TCustomXMLParser, TIndexXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  static TXMLDefinition GetDefinition() { return {"<!-- KVR XML Definition -->", "Channel"}; }
};

class TCatalogXMLParser : public TXMLDocument<TCustomXMLParser, TCatalogXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  static TXMLDefinition GetDefinition() { return {"<!-- KVR XML Definition -->", "Module"}; }
};

template <class T>
class IQueryable {
 public:
  virtual ~IQueryable() = default;
  virtual int Count() const = 0;
  virtual T* GetItem(int Index) const = 0;  // none outside the range
};

template <class T>
struct TQueryResult {
  // Position of the item in the queried list when Where ran; a later Add or Delete does not update
  // it.
  int FIndex = 0;
  // Borrowed from the queried list; never owned or freed here.
  T* FItem = nullptr;
};

template <class T>
class TQueryResults {
 public:
  void Add(TQueryResult<T> AItem) { FItems.push_back(AItem); }
  bool Empty() const { return FItems.empty(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Throws rather than returning null, so First on an empty result throws too; callers test Empty
  // first.
  T* Item(int Index) const {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("Query result index out of range");
    return FItems[static_cast<size_t>(Index)].FItem;
  }
  T* First() const { return Item(0); }
  std::vector<T*> ToArray() const {
    std::vector<T*> items;
    for (const auto& r : FItems) items.push_back(r.FItem);
    return items;
  }
  // A sorted copy; equal items may change places.
  TQueryResults OrderBy(const std::function<int(const T&, const T&)>& Func) const {
    // Copies only indexes and pointers, so the sorted copy and the original share the same items.
    TQueryResults copy = *this;
    // Func works as a three-way compare: only a negative value puts A before B, so 0 and any
    // positive value both count as not before.
    std::sort(copy.FItems.begin(), copy.FItems.end(),
              [&](const TQueryResult<T>& A, const TQueryResult<T>& B) { return Func(*A.FItem, *B.FItem) < 0; });
    return copy;
  }

 private:
  std::vector<TQueryResult<T>> FItems;
};

template <class T>
class TQuerySelection {
 public:
  explicit TQuerySelection(const IQueryable<T>* ASrc) : FSrc(ASrc) {}
  bool IsEmpty() const { return !FSrc || FSrc->Count() == 0; }
  TQueryResults<T> Where(const std::function<bool(const T&)>& Func) const {
    TQueryResults<T> results;
    // A null source or an empty function gives an empty result instead of throwing.
    if (!FSrc || !Func) return results;
    // Null items are skipped and each match keeps its own position, so matches at items 0 and 2 of
    // three keep indexes 0 and 2.
    for (int i = 0; i < FSrc->Count(); ++i)
      if (T* item = FSrc->GetItem(i); item && Func(*item)) results.Add({i, item});
    return results;
  }

 private:
  const IQueryable<T>* FSrc;
};

class TChannel {
 public:
  TChannel() = default;
  TChannel(std::string AName, std::string ACatalog) : FName(std::move(AName)), FCatalog(std::move(ACatalog)) {}
  bool LoadFromXmlFile(const TCustomXMLParser& XmlFile);
  void SaveToXmlFile(TCustomXMLParser& XmlFile) const;
  std::string FName, FCatalog;
};

// An owning list in document order that the query helpers can read.
template <class T>
class TOwningList : public IQueryable<T> {
 public:
  int Add(std::unique_ptr<T> AItem) {
    // A null item is refused with -1, so the list never holds null.
    if (!AItem) return -1;
    FItems.push_back(std::move(AItem));
    return Count() - 1;
  }
  bool Delete(int Index) {
    if (Index < 0 || Index >= Count()) return false;
    // Later items move down one place, so indexes kept from earlier queries beyond this point now
    // name the next item.
    FItems.erase(FItems.begin() + Index);
    return true;
  }
  TQuerySelection<T> Query() const { return TQuerySelection<T>(this); }
  int Count() const override { return static_cast<int>(FItems.size()); }
  T* GetItem(int Index) const override {
    return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
  }

 protected:
  std::vector<std::unique_ptr<T>> FItems;
};

class TIndex : public TOwningList<TChannel> {
 public:
  bool LoadFromStream(std::istream* AStream);
  bool LoadFromFile(const std::string& AFileName);
  void SaveToFile(const std::string& AFileName) const;
  int AddChannel(std::unique_ptr<TChannel> AChannel) { return Add(std::move(AChannel)); }
  bool DeleteChannel(int Index) { return Delete(Index); }
};

class TCatalog : public TOwningList<TModule> {
 public:
  bool LoadFromStream(std::istream* AStream);
  bool LoadFromFile(const std::string& AFileName);
  void SaveToFile(const std::string& AFileName) const;
  int AddModule(std::unique_ptr<TModule> AModule) { return Add(std::move(AModule)); }
  bool DeleteModule(int Index) { return Delete(Index); }
};

// A loaded document, or none. Names ending in ".xml" (any case) are read as XML;
// anything else is unpacked first. Damaged packed data raises EPackedFileError.
std::unique_ptr<TIndex> LoadIndexFile(const std::string& AFileName);
std::unique_ptr<TCatalog> LoadCatalogFile(const std::string& AFileName);

// Largest index or catalog document the client accepts.
inline constexpr uint64_t MaxMetaDataSize = 16u << 20;

}  // namespace velvorin::update
