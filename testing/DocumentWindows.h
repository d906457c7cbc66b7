#pragma once
// Document windows for tests: the open windows as the services below the main window
// see them, without a viewer. A window keeps its zoom and angle as a viewer would
// (clamped, negative angles turned once) and records every request a tool or command
// makes of it, so a test can check what reached the screen. Tests that need real
// coordinates derive from TDocumentWindow and answer Convert, Overlay and Viewport
// from a viewer of their own.
//
// Threads: ID, Data and TDocumentWindows::GetAll may be called from any thread, as in
// the program; the records are written on the calling thread, so a test reads them
// after the work it started has finished.
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin::testing {

class TDocumentWindow : public IDocument {
 public:
  // Owns Data (or shares it with the test).
  TDocumentWindow(int32_t ID, std::shared_ptr<TDocumentData> Data) : FID(ID), FData(std::move(Data)) {}
  // Shows a document the test owns and keeps alive longer than the window.
  TDocumentWindow(int32_t ID, TDocumentData* Data) : FID(ID), FData(Data, [](TDocumentData*) {}) {}

  int32_t ID() override { return FID; }
  TDocumentData* Data() override { return FData.get(); }

  float GetScale() override { return Scale; }
  void SetScale(float Value) override { Scale = std::clamp(Value, 0.0625f, 32.0f); }
  int32_t GetAngle() override { return Angle; }
  void SetAngle(int32_t Value) override { Angle = Value < 0 ? Value + 360 : Value; }
  void Fit(bool ZoomIn) override { Fits.push_back(ZoomIn); }
  void Update(const TRect& Area, TDocumentUpdateOption Option) override {
    Updates.push_back({Area, Option});
    Call("Update " + std::to_string(FID) + " " + RectText(Area) + " " + EnumName(Option));
  }
  void Scroll(int32_t Dx, int32_t Dy, TDocumentScrollOption Option) override { Scrolls.push_back({Dx, Dy, Option}); }
  void Select(TDocumentSelectOption Option) override {
    Selects.push_back(Option);
    // Pauses of the outline balance out; a test checks AntsPaused is back to 0.
    if (Option == TDocumentSelectOption::Disable) ++AntsPaused;
    if (Option == TDocumentSelectOption::Enable) --AntsPaused;
    if (Option != TDocumentSelectOption::Disable && Option != TDocumentSelectOption::Enable)
      Call("Select " + std::to_string(FID) + " " + EnumName(Option));
  }
  void Grid(TDocumentGridOption Option) override {
    Grids.push_back(Option);
    Call("Grid " + std::to_string(FID) + " " + EnumName(Option));
  }
  void Center() override { ++Centers; }
  TTesselCustomOverlay* Overlay(TDocumentOverlayOption, TDocumentOverlayClass) override { return nullptr; }
  TPoint Convert(const TPoint& P, TDocumentConvertOption) override { return P; }
  TRect Viewport() override { return ViewportArea; }

  static std::string RectText(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
  }

  struct TUpdate {
    TRect Area;
    TDocumentUpdateOption Option;
  };
  struct TScroll {
    int32_t X, Y;
    TDocumentScrollOption Option;
    friend bool operator==(const TScroll&, const TScroll&) = default;
  };
  float Scale = 1.0f;
  int32_t Angle = 0;
  TRect ViewportArea{};
  std::vector<TUpdate> Updates;
  std::vector<TScroll> Scrolls;
  std::vector<TDocumentSelectOption> Selects;
  std::vector<TDocumentGridOption> Grids;
  std::vector<bool> Fits;
  int Centers = 0;
  std::atomic<int32_t> AntsPaused{0};
  // Each request that changes what the window shows as one line ("Update 1 0,0,10,10
  // Repaint", "Select 1 Rebuild", "Grid 1 Update"), for tests that keep one log of
  // calls across several services; zoom, scrolls and fits are only recorded.
  std::function<void(const std::string&)> OnCall;

 private:
  void Call(const std::string& Line) {
    if (OnCall) OnCall(Line);
  }

  int32_t FID;
  std::shared_ptr<TDocumentData> FData;
};

// The open windows: the last one added or made is active, closing the active one
// activates the last left.
class TDocumentWindows : public IDocuments {
 public:
  // A window over Data with the next identifier (1, 2, ...), made active.
  std::shared_ptr<TDocumentWindow> Add(std::shared_ptr<TDocumentData> Data) {
    return AddWindow(std::make_shared<TDocumentWindow>(NextID(), std::move(Data)));
  }
  std::shared_ptr<TDocumentWindow> Add(TDocumentData* Data) {
    return AddWindow(std::make_shared<TDocumentWindow>(NextID(), Data));
  }
  // A window the test made (a TDocumentWindow with a viewer of its own, say).
  template <class TWindow>
  std::shared_ptr<TWindow> AddWindow(std::shared_ptr<TWindow> Window) {
    if (!Window->OnCall) Window->OnCall = OnCall;
    std::lock_guard lock(FLock);
    FWindows.push_back(Window);
    FActive = Window;
    return Window;
  }
  int32_t NextID() { return ++FLastID; }

  bool CloseAll() override {
    std::lock_guard lock(FLock);
    if (!CanClose) return false;
    FWindows.clear();
    FActive.reset();
    return true;
  }
  std::shared_ptr<IDocument> GetActive() override {
    std::lock_guard lock(FLock);
    return FActive;
  }
  std::vector<std::shared_ptr<IDocument>> GetAll() override {
    std::lock_guard lock(FLock);
    return {FWindows.begin(), FWindows.end()};
  }
  std::shared_ptr<IDocument> Get(int32_t ID) override {
    if (std::find(Closing.begin(), Closing.end(), ID) != Closing.end()) return nullptr;
    return Find(ID);
  }
  // The window with that identifier as the test made it; null when closed.
  std::shared_ptr<TDocumentWindow> Find(int32_t ID) {
    std::lock_guard lock(FLock);
    for (const auto& window : FWindows)
      if (window->ID() == ID) return window;
    return nullptr;
  }
  size_t Count() {
    std::lock_guard lock(FLock);
    return FWindows.size();
  }
  // No window active while windows stay open (a moment the main window passes through).
  void ClearActive() {
    std::lock_guard lock(FLock);
    FActive.reset();
  }
  void Update(int32_t ID) override {
    Updated.push_back(ID);
    Call("Documents.Update " + std::to_string(ID));
  }
  std::shared_ptr<IDocument> New(std::unique_ptr<TDocumentData>& Data) override {
    if (!FOpen) return nullptr;
    auto window = FOpen(Data);
    Call("Documents.New " + std::to_string(window->ID()));
    return window;
  }
  // From now on New opens a window that owns the document, as the main window does;
  // until then it answers null, as without a main window. A template, so the
  // document's type need be complete only in the tests that call it.
  template <class TData = TDocumentData>
  void OpenNewWindows() {
    FOpen = [this](std::unique_ptr<TData>& Data) { return Add(std::shared_ptr<TData>(std::move(Data))); };
  }
  bool Close(int32_t ID) override {
    Call("Documents.Close " + std::to_string(ID));
    std::lock_guard lock(FLock);
    if (!CanClose) return false;
    const auto found = std::find_if(FWindows.begin(), FWindows.end(), [ID](const auto& W) { return W->ID() == ID; });
    if (found == FWindows.end()) return false;
    FWindows.erase(found);
    if (FActive && FActive->ID() == ID) FActive = FWindows.empty() ? nullptr : FWindows.back();
    return true;
  }
  void SetActive(int32_t ID) override {
    Call("Documents.SetActive " + std::to_string(ID));
    std::lock_guard lock(FLock);
    for (const auto& window : FWindows)
      if (window->ID() == ID) FActive = window;
  }

  // False: every close is refused, as when the user cancels a save question.
  bool CanClose = true;
  // Windows GetAll still lists but Get no longer finds, as when one closes while a
  // service walks the list.
  std::vector<int32_t> Closing;
  std::vector<int32_t> Updated;
  std::function<void(const std::string&)> OnCall;

 private:
  void Call(const std::string& Line) {
    if (OnCall) OnCall(Line);
  }

  std::function<std::shared_ptr<TDocumentWindow>(std::unique_ptr<TDocumentData>&)> FOpen;
  std::mutex FLock;
  int32_t FLastID = 0;
  std::vector<std::shared_ptr<TDocumentWindow>> FWindows;
  std::shared_ptr<TDocumentWindow> FActive;
};

}  // namespace velvorin::testing
