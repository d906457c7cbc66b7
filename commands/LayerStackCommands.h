/*
 * Declares the parameter records and command classes that change a document's layer stack. Each
 * parameter class wraps a plain values struct in TCommandEventsItemOf and names itself as the
 * first template argument. All but the flatten parameter add a static PublishedProperties table.
 * Overloads that take a document or a layer turn it into an index before the record is stored.
 * Each command derives from TLayerCommandBase, overrides CanExecute, Execute and Update, and takes
 * its services through a constructor whose parameter order matches its TInject list. The
 * merge-down, merge-visible and flatten commands share TMergeCommandBase, which supplies their
 * Update and their ICheck.
 */
#pragma once
// The commands that add, remove, move and merge layers: NewLayer, DeleteLayer,
// DuplicateLayer, MoveLayer, MergeLayerDown, MergeVisibleLayer and FlattenLayer.
#include <memory>

#include "commands/LayerPropertyCommands.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Preferences.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

// A default-constructed parameter yields these defaults: a pixel layer, opacity 100, Blend mode,
// an empty name and a default colour record.
struct TNewLayerValues {
  TLayerStyle FStyle = TLayerStyle::Pixel;
  std::string FName;
  uint8_t FOpacity = 100;
  TTesselBlendMode FBlendMode = TTesselBlendMode::Blend;
  TEventsLayerColor FColor;
};
class TNewLayerCommandParameter : public TCommandEventsItemOf<TNewLayerCommandParameter, TNewLayerValues> {
 public:
  TNewLayerCommandParameter() = default;
  // The colour arrives as a TLayerColor and is stored only in its events form, built by
  // TEventsLayerColorHelper, so the values struct holds just the recordable type.
  TNewLayerCommandParameter(TLayerStyle Style, const std::string& Name, uint8_t Opacity, TTesselBlendMode BlendMode,
                            const TLayerColor& Color)
      : TCommandEventsItemOf({Style, Name, Opacity, BlendMode, TEventsLayerColorHelper::Create(Color)}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TDeleteLayerValues {
  int32_t FLayerIndex = -1;
  bool FDeleteGrouped = false;
};
class TDeleteLayerCommandParameter : public TCommandEventsItemOf<TDeleteLayerCommandParameter, TDeleteLayerValues> {
 public:
  TDeleteLayerCommandParameter() = default;
  TDeleteLayerCommandParameter(int32_t LayerIndex, bool DeleteGrouped)
      : TCommandEventsItemOf({LayerIndex, DeleteGrouped}) {}
  // The active layer's index is read once, here. If the active layer changes afterwards, the
  // parameter still names the old index.
  TDeleteLayerCommandParameter(const IDocument* Document, bool DeleteGrouped)
      : TDeleteLayerCommandParameter(ActiveLayerIndexOf(Document), DeleteGrouped) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TDuplicateLayerValues {
  int32_t FLayerIndex = -1;
  std::string FNewName;
  int32_t FDstDocument = -1;
};
class TDuplicateLayerCommandParameter
    : public TCommandEventsItemOf<TDuplicateLayerCommandParameter, TDuplicateLayerValues> {
 public:
  TDuplicateLayerCommandParameter() = default;
  TDuplicateLayerCommandParameter(int32_t LayerIndex, const std::string& NewName, int32_t DstDocument)
      : TCommandEventsItemOf({LayerIndex, NewName, DstDocument}) {}
  // LayerIndexOf runs when the parameter is built, so the stored value is a position, not a
  // reference to the layer.
  TDuplicateLayerCommandParameter(const TPixelLayer* Layer, const std::string& NewName, int32_t DstDocument)
      : TDuplicateLayerCommandParameter(LayerIndexOf(Layer), NewName, DstDocument) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// Unknown comes first, so it is the value a default TMoveLayerValues carries.
enum class TMoveLayerDirection : uint8_t { Unknown, SendBackward, BringForward, SendToBack, BringToFront };
// The names follow the declaration order of the enumerators, so the two lists must change
// together.
VELVORIN_ENUM_NAMES(TMoveLayerDirection, "Unknown", "SendBackward", "BringForward", "SendToBack", "BringToFront");

struct TMoveLayerValues {
  int32_t FLayerSrcIndex = -1;
  int32_t FLayerDstIndex = -1;
  bool FDoNotLink = false;
  TMoveLayerDirection FDirection = TMoveLayerDirection::Unknown;
};
class TMoveLayerCommandParameter : public TCommandEventsItemOf<TMoveLayerCommandParameter, TMoveLayerValues> {
 public:
  // The placeholders of the bottom and top, resolved by CanExecute.
  static constexpr int32_t Bottom = -100;
  // Both values are negative and differ from each other and from the -1 field defaults, so code
  // reading FLayerDstIndex can tell the three cases apart.
  static constexpr int32_t Top = -200;
  TMoveLayerCommandParameter() = default;
  TMoveLayerCommandParameter(int32_t LayerSrcIndex, int32_t LayerDstIndex, bool DoNotLink,
                             TMoveLayerDirection Direction)
      : TCommandEventsItemOf({LayerSrcIndex, LayerDstIndex, DoNotLink, Direction}) {}
  TMoveLayerCommandParameter(int32_t LayerIndex, TMoveLayerDirection Direction);
  TMoveLayerCommandParameter(const IDocument* Document, TMoveLayerDirection Direction);
  static const TEventsPropertyTable& PublishedProperties();
};

// Merge-down and merge-visible both wrap this one struct, but each in its own parameter class with
// its own PublishedProperties table.
struct TMergeLayerValues {
  int32_t FLayerIndex = -1;
};
class TMergeLayerDownCommandParameter
    : public TCommandEventsItemOf<TMergeLayerDownCommandParameter, TMergeLayerValues> {
 public:
  TMergeLayerDownCommandParameter() = default;
  explicit TMergeLayerDownCommandParameter(int32_t LayerIndex) : TCommandEventsItemOf({LayerIndex}) {}
  explicit TMergeLayerDownCommandParameter(const IDocument* Document)
      : TMergeLayerDownCommandParameter(ActiveLayerIndexOf(Document)) {}
  static const TEventsPropertyTable& PublishedProperties();
};
class TMergeVisibleLayerCommandParameter
    : public TCommandEventsItemOf<TMergeVisibleLayerCommandParameter, TMergeLayerValues> {
 public:
  TMergeVisibleLayerCommandParameter() = default;
  explicit TMergeVisibleLayerCommandParameter(int32_t LayerIndex) : TCommandEventsItemOf({LayerIndex}) {}
  explicit TMergeVisibleLayerCommandParameter(const IDocument* Document)
      : TMergeVisibleLayerCommandParameter(ActiveLayerIndexOf(Document)) {}
  static const TEventsPropertyTable& PublishedProperties();
};
struct TNoValues {};
// Flatten records no fields: the class wraps an empty struct and declares no constructors or
// property table of its own.
class TFlattenLayerCommandParameter : public TCommandEventsItemOf<TFlattenLayerCommandParameter, TNoValues> {};

class TNewLayerCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress>;
  // Frames and Localization go to the base class; Check and Progress are kept here for this
  // command's own use.
  TNewLayerCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                   std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress)
      : TLayerCommandBase(std::move(Frames), std::move(Localization)), FCheck(std::move(Check)),
        FProgress(std::move(Progress)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
};

class TDeleteLayerCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization>;
  using TLayerCommandBase::TLayerCommandBase;
  // Delete and Move reuse the base constructor, which is why their TInject lists name only frames
  // and localization.
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  // As a member, this rectangle keeps its value from one override call to the next on the same
  // command instance.
  TRect FModifiedArea;
};

class TDuplicateLayerCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IDocuments, IPreferences, IProgress>;
  // The parameters follow the TInject order exactly; the first two go to the base class and the
  // other four are kept here.
  TDuplicateLayerCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                         std::shared_ptr<ICheck> Check, std::shared_ptr<IDocuments> Documents,
                         std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IProgress> Progress)
      : TLayerCommandBase(std::move(Frames), std::move(Localization)), FCheck(std::move(Check)),
        FDocuments(std::move(Documents)), FPreferences(std::move(Preferences)), FProgress(std::move(Progress)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  // One copy path writes into a TDocumentData that the caller passes in. The other writes into a
  // document reached through an IDocument pointer.
  bool CopyIntoNewDocument(TDocumentData& Source, const TDuplicateLayerCommandParameter& P);
  bool CopyIntoOpenDocument(const std::shared_ptr<IDocument>& Document, const TDuplicateLayerCommandParameter& P);
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IProgress> FProgress;
  // Like FNewDocument, this persists on the instance between calls rather than being passed along.
  bool FUpdateDocument = false;
  // The command owns this document data uniquely, so the data is freed with the command unless it
  // is moved out first.
  std::unique_ptr<TDocumentData> FNewDocument;
};

class TMoveLayerCommand : public TLayerCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization>;
  using TLayerCommandBase::TLayerCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
};

// The common frame of the three merges.
class TMergeCommandBase : public TLayerCommandBase {
 public:
  // ICheck is protected, so each derived merge can reach it from its own CanExecute and Execute.
  TMergeCommandBase(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                    std::shared_ptr<ICheck> Check)
      : TLayerCommandBase(std::move(Frames), std::move(Localization)), FCheck(std::move(Check)) {}
  // The three merges override only CanExecute and Execute, so this one Update serves all of them.
  void Update(std::shared_ptr<IDocument>& Document) override;

 protected:
  std::shared_ptr<ICheck> FCheck;
};

class TMergeLayerDownCommand : public TMergeCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck>;
  using TMergeCommandBase::TMergeCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

class TMergeVisibleLayerCommand : public TMergeCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck>;
  using TMergeCommandBase::TMergeCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

class TFlattenLayerCommand : public TMergeCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck>;
  using TMergeCommandBase::TMergeCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

}  // namespace velvorin
