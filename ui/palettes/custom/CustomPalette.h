#pragma once
// A custom palette ("custom palette" kind): the command buttons of one palette file
// in a flow of lines, an "Add Command..." button while it has none, and a menu to
// add and delete buttons, rename or delete the palette and choose the button size
// (shared by every custom palette). The file is read when the frame is made and
// written whole at each session save. The factory makes one frame per file of the
// custom palettes folder and a frame for a new palette.
//
// Threads: main thread only.
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <memory>
#include <vector>

#include "platform/GUID.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/custom/CustomPaletteCommands.h"

namespace velvorin {

class IErrorHandler;
class IStandardResources;
class ITools;

// Left-justified lines, left to right, with equal gaps.
class TFlowLayout : public QLayout {
 public:
  explicit TFlowLayout(QWidget* Parent, int Margin, int Gap);
  ~TFlowLayout() override;
  void addItem(QLayoutItem* Item) override;
  int count() const override { return int(FItems.size()); }
  QLayoutItem* itemAt(int Index) const override;
  QLayoutItem* takeAt(int Index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override { return Arrange(QRect(0, 0, Width, 0), false); }
  void setGeometry(const QRect& Rect) override;
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override;

 private:
  int Arrange(const QRect& Rect, bool Apply) const;
  std::vector<QLayoutItem*> FItems;
  int FGap;
};

// The palette id of a palette UID: the SuperFastHash of its registry text's UTF-16
// code units, in decimal; the same UID always gives the same id.
std::string CustomPaletteIdent(const TGUID& Id);

class TCustomFrame : public TPaletteFrame, public ICustomPalette {
  Q_OBJECT
 public:
  // Reads PresetFile; raises when it cannot be opened ("Cannot open custom palette
  // preset file %s") or holds no palette ("Invalid custom palette preset file %s").
  TCustomFrame(std::shared_ptr<TContainer> Container, const std::string& PresetFile);
  ~TCustomFrame() override;

  std::string ID() override { return TPaletteFrame::ID(); }
  std::string GetTitle() override { return TPaletteFrame::GetTitle(); }
  TPaletteKind GetKind() override { return TPaletteKind::Custom; }
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  void BlockPalette(const TBlockExceptions& Exceptions) override;

  void SetTitle(const std::string& Title) override;
  void Delete() override;
  bool AddCommand(const TCustomPaletteCommand& Command) override;
  bool RemoveCommand() override;
  int32_t GetCommandCount() override { return int32_t(FCommands.size()); }
  std::string GetCommandCaption(int32_t Index) override;

  void SetControlSize(TCommandControlSize Size);
  TCommandControlSize ControlSize() const { return FControlSize; }
  const TGUID& PaletteId() const { return FID; }
  const std::string& PresetFile() const { return FPresetFile; }
  QPushButton* AddCommandBtn() const { return FAddCommandBtn; }
  QMenu* Menu() const { return FMenu; }
  TCustomFrameCommand* Command(int Index) const { return FCommands.at(size_t(Index)).get(); }

  // Every live custom frame, in creation order.
  static const std::vector<TCustomFrame*>& All();

  // The session key all custom palettes share for their button size.
  static constexpr const char* ControlSizeKey = "Custom.ControlSize";

 private:
  void LoadFromFile(const std::string& FileName);
  void SetID(const TGUID& Id);
  void UpdateAddCommandButton();
  void RunMenu(bool (IManageCustomPalettesHelper::*Operation)(ICustomPalette&));
  void ShowOptions();
  void Relayout();

  TGUID FID;
  std::string FPresetFile;
  std::vector<std::unique_ptr<TCustomFrameCommand>> FCommands;
  TCommandControlSize FControlSize = TCommandControlSize::Default;
  TFlowLayout* FLayout;
  QPushButton* FAddCommandBtn;
  QMenu* FMenu;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IErrorHandler> FErrorHandler;
};

class TCustomFrameBlockablePalette : public IBlockablePalette {
 public:
  void BlockPalette(const TBlockExceptions& Exceptions) override;
  void UnblockPalette() override;
};

class TCustomPalettesFactory : public ICustomPalettesFactory {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TCustomPalettesFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  std::vector<TQDLDockFrame*> CreateAll() override;
  TQDLDockFrame* CreateNew(const std::string& Title, const TCustomPaletteCommand& Command) override;

 private:
  TCustomFrame* CreateFrame(const std::string& FileName);
  std::shared_ptr<TContainer> FContainer;
};

}  // namespace velvorin
