#pragma once
// The facts menu commands and builders decide by (is the menu blocked, is there a
// document, what is its active layer like), taken in one pass by Update and answered
// from that snapshot until the next Update, so a whole menu is judged against one
// state. Main thread only; the layer and document pointers are valid right after
// Update, until the document changes.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TDocumentData;
class TPixelLayer;
class TGroupLayer;
class TTextLayer;

class IMenuCommandStatus {
 public:
  virtual ~IMenuCommandStatus() = default;
  virtual void Update() = 0;
  // The translation context of the main window's texts.
  virtual uint32_t TranslateSource() = 0;
  // True without text layers; otherwise asks whether all text may be rasterized.
  virtual bool TextRasterized() = 0;
  virtual std::shared_ptr<IDocuments> Documents() = 0;
  virtual TDocumentData* DocumentData() = 0;
  virtual TPixelLayer* Layer() = 0;
  virtual TGroupLayer* GroupLayer() = 0;
  virtual TTextLayer* TextLayer() = 0;
  virtual bool IsUnlocked() = 0;
  virtual bool HasDocument() = 0;
  virtual bool HasLayer() = 0;
  virtual bool HasSelection() = 0;
  virtual bool HasImpasto() = 0;
  virtual bool HasLayerBackground() = 0;
  virtual bool IsLayerBackground() = 0;
  virtual bool IsLayerPixel() = 0;
  virtual bool IsLayerGroup() = 0;
  virtual bool IsLayerText() = 0;
  virtual bool IsLayerVisible() = 0;
  virtual bool IsLayerEmpty() = 0;
  virtual bool IsLayerImpasto() = 0;
  virtual bool IsLayerGrouped() = 0;
  virtual bool IsProtected() = 0;
};

// The main window's translation context: SuperFastHash of "MainForm" in UTF-16.
uint32_t MainFormTranslateSource();

class TMenuCommandStatus : public IMenuCommandStatus {
 public:
  using TInject = velvorin::TInject<IDocuments, IUserInteraction, IDialogs, ILocalization>;
  TMenuCommandStatus(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IUserInteraction> UserInteraction,
                     std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization);

  void Update() override;
  uint32_t TranslateSource() override { return FTranslateSource; }
  bool TextRasterized() override;
  std::shared_ptr<IDocuments> Documents() override { return FDocuments; }
  TDocumentData* DocumentData() override { return FDocumentData; }
  TPixelLayer* Layer() override { return FLayer; }
  TGroupLayer* GroupLayer() override { return FGroupLayer; }
  TTextLayer* TextLayer() override { return FTextLayer; }
  bool IsUnlocked() override { return FIsUnlocked; }
  bool HasDocument() override { return FHasDocument; }
  bool HasLayer() override { return FHasLayer; }
  bool HasSelection() override { return FHasSelection; }
  bool HasImpasto() override { return FHasImpasto; }
  bool HasLayerBackground() override { return FHasLayerBackground; }
  bool IsLayerBackground() override { return FIsLayerBackground; }
  bool IsLayerPixel() override { return FIsLayerPixel; }
  bool IsLayerGroup() override { return FIsLayerGroup; }
  bool IsLayerText() override { return FIsLayerText; }
  bool IsLayerVisible() override { return FIsLayerVisible; }
  bool IsLayerEmpty() override { return FIsLayerEmpty; }
  bool IsLayerImpasto() override { return FIsLayerImpasto; }
  bool IsLayerGrouped() override { return FIsLayerGrouped; }
  bool IsProtected() override { return FIsProtected; }

 private:
  void UpdateLayer();

  uint32_t FTranslateSource;
  TDocumentData* FDocumentData = nullptr;
  TPixelLayer* FLayer = nullptr;
  TGroupLayer* FGroupLayer = nullptr;
  TTextLayer* FTextLayer = nullptr;
  bool FIsUnlocked = false;
  bool FHasDocument = false;
  bool FHasLayer = false;
  bool FHasLayerBackground = false;
  bool FHasSelection = false;
  bool FHasImpasto = false;
  bool FIsLayerBackground = false;
  bool FIsLayerPixel = false;
  bool FIsLayerGroup = false;
  bool FIsLayerText = false;
  bool FIsLayerVisible = false;
  bool FIsLayerEmpty = true;
  bool FIsLayerImpasto = false;
  bool FIsLayerGrouped = false;
  bool FIsProtected = false;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
