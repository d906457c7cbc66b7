#pragma once
// A main window with a dock area and a document-area stand-in, and small palette
// frames, for the palette manager and layout tests; pointer events and event settling
// as the docking tests deliver them.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/tests/TestApplication.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/PropertyBarArea.h"
#include "ui/docking/tests/DockTesting.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "ui/palettes/PaletteFrame.h"

namespace velvorin::testing {

class TTestPaletteFrame : public TPaletteFrame {
 public:
  TTestPaletteFrame(const std::string& Ident, TQDLDockFrameStyle Style = TQDLDockFrameStyle::Palette,
                    TPaletteKind Kind = TPaletteKind::Default)
      : TPaletteFrame(nullptr, QString::fromStdString(Ident), QString::fromStdString(Ident), Style), FKind(Kind) {
    auto* label = new QLabel(QString::fromStdString(Ident), this);
    label->setGeometry(4, 4, 120, 20);
  }
  TPaletteKind GetKind() override { return FKind; }

 private:
  TPaletteKind FKind;
};

// Hands out new frames of the given ids (palette style).
class TTestPalettesFactory : public IDefaultPalettesFactory {
 public:
  explicit TTestPalettesFactory(std::vector<std::string> Ids) : FIds(std::move(Ids)) {}
  std::vector<TQDLDockFrame*> CreateAll() override {
    std::vector<TQDLDockFrame*> frames;
    for (const std::string& id : FIds)
      frames.push_back(new TTestPaletteFrame(id, id == "tools" ? TQDLDockFrameStyle::ToolBar : TQDLDockFrameStyle::Palette));
    return frames;
  }

 private:
  std::vector<std::string> FIds;
};

// A main window 1000 x 700 holding a dock area with a document-area stand-in.
class TPaletteScene {
 public:
  TPaletteScene() {
    TestApplication();
    Window = std::make_unique<QWidget>();
    Window->setObjectName(QStringLiteral("MainForm"));
    Window->setGeometry(40, 30, 1000, 700);
    // The main window's column: the property bar strip over the dock area's site.
    auto* column = new QVBoxLayout(Window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BarArea = new TQDLPropertyBarArea(Window.get());
    column->addWidget(BarArea);
    auto* site = new QWidget(Window.get());
    column->addWidget(site, 1);
    DockArea = new TQDLDockArea(site);
    auto* documents = new QLabel(QStringLiteral("Documents"));
    documents->setAlignment(Qt::AlignCenter);
    DockArea->SetCentralControl(documents);
    Window->show();
    ProcessEvents();
    DockArea->RecalcLayout();
  }
  ~TPaletteScene() {
    Window.reset();
    ProcessEvents();
  }

  std::unique_ptr<QWidget> Window;
  TQDLPropertyBarArea* BarArea = nullptr;
  TQDLDockArea* DockArea = nullptr;
};

}  // namespace velvorin::testing
