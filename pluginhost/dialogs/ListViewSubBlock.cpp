/*
 * Fills the list-view slot table that plug-ins call through with plain functions that find the
 * control by its handle and forward to IPluginListView. Each slot runs inside DlgMgrCall with the
 * factory, and S::Get resolves the handle. Act wraps the calls that only report success, while
 * getters pass their own failure value. Slots the list cannot serve log a warning and return
 * False. The constructor stores every function in the block and only then makes the factory
 * current.
 */
#include "pluginhost/dialogs/ListViewSubBlock.h"

#include "pluginhost/dialogs/ModulePictures.h"

#include <QImageReader>

namespace velvorin {

namespace {

using F = TPluginDlgMgrListViewBlockFactory;
using S = TControlSlots<F, IPluginListView>;

// Looks the control up, runs Body on it and returns True. An exception from the lookup or from
// Body leaves before PLG_TRUE is reached, and PLG_FALSE is the value DlgMgrCall is given for that
// case.
template <class TBody>
int32_t Act(const char* Name, TDMHandle List, TBody&& Body) noexcept {
  return DlgMgrCall<F>(Name, PLG_FALSE, [&](F& Factory) {
    Body(*S::Get(Factory, List));
    return PLG_TRUE;
  });
}

// Slots the list cannot carry out: a warning, False, nothing looked up.
int32_t Unsupported(const char* Name) noexcept {
  // The logging is wrapped because the function is noexcept: an exception escaping it would end
  // the program through std::terminate.
  try {
    TLog<F>::Warning(Name);
  } catch (...) {
  }
  return PLG_FALSE;
}

// The form factory creates the list view and it is added to the parent form before S::New receives
// it along with the address where the new handle goes.
int32_t New(TDMHandle* List, TDMHandle Form) noexcept {
  return S::New(List, Form, [&](F& Factory, IPluginForm& Parent) {
    auto list = Factory.PluginFormFactory().CreateListView();
    Parent.AddControl(list);
    return list;
  });
}

int32_t SetIconSize(TDMHandle List, int32_t Width, int32_t Height) noexcept {
  return Act("SetIconSize", List, [&](IPluginListView& L) { L.SetItemSize({Width, Height}); });
}
int32_t SetColor(TDMHandle, uint32_t) noexcept { return Unsupported("SetColor"); }
// Passes the control's current row straight through; 0 is the value given to DlgMgrCall for a
// failed call, the same value as a selection of the first row.
int32_t GetItemIndex(TDMHandle List) noexcept {
  return DlgMgrCall<F>("GetItemIndex", 0, [&](F& Factory) { return S::Get(Factory, List)->GetItemIndex(); });
}
int32_t SetItemIndex(TDMHandle List, int32_t Index) noexcept {
  return Act("SetItemIndex", List, [&](IPluginListView& L) { L.SetItemIndex(Index); });
}
int32_t AddItem(TDMHandle List, const char16_t* Name) noexcept {
  return Act("AddItem", List, [&](IPluginListView& L) { L.AddItem(PluginText(Name)); });
}
int32_t GetItemCount(TDMHandle List) noexcept {
  return DlgMgrCall<F>("GetItemCount", 0, [&](F& Factory) { return S::Get(Factory, List)->GetItemCount(); });
}
// EventWrapper wraps the plug-in's callback Proc, and the result is stored as the changed handler,
// replacing any earlier one.
int32_t SetSelectItemHandler(TDMHandle List, TDlgMgrEventProc Proc) noexcept {
  return Act("SetSelectItemHandler", List, [&](IPluginListView& L) { L.SetChangedHandler(EventWrapper(Proc)); });
}

// Instance is a key into the host's table of loaded modules, never an address.
int32_t LoadIconFromRes(TDMHandle List, uint32_t Instance, uint32_t ResourceID) noexcept {
  // The resource bytes go through the bounded decoder, and a failure is reported under a label
  // such as "Resource 12" for ResourceID 12.
  return Act("LoadIconFromRes", List, [&](IPluginListView& L) {
    L.AddIcon(DecodeModulePicture(ModuleResourceData(Instance, ResourceID), "Resource " + std::to_string(ResourceID)));
  });
}
int32_t LoadIconFromResName(TDMHandle List, uint32_t Instance, const char16_t* ResourceName) noexcept {
  return Act("LoadIconFromResName", List, [&](IPluginListView& L) {
    const std::string name = PluginText(ResourceName);
    L.AddIcon(DecodeModulePicture(ModuleResourceData(Instance, name), "Resource " + name));
  });
}
int32_t LoadIconFromFile(TDMHandle List, const char16_t* FileName) noexcept {
  // An unreadable or non-image file throws with the reader's own error text, so AddIcon is not
  // reached and no icon is added.
  return Act("LoadIconFromFile", List, [&](IPluginListView& L) {
    const std::string file = PluginText(FileName);
    QImageReader reader(QString::fromStdString(file));
    const QImage icon = reader.read();
    if (icon.isNull()) throw EDlgMgrError("Cannot read the icon " + file + ": " + reader.errorString().toStdString());
    L.AddIcon(icon);
  });
}
int32_t AddColumn(TDMHandle, const char16_t*, int32_t) noexcept { return Unsupported("AddColumn"); }
int32_t AddSubItem(TDMHandle, int32_t, const char16_t*) noexcept { return Unsupported("AddSubItem"); }
int32_t SetStyle(TDMHandle List, int32_t Style) noexcept {
  return Act("SetStyle", List, [&](IPluginListView& L) { L.SetStyle(DMStyleToListViewStyle(Style)); });
}
int32_t GetStyle(TDMHandle List) noexcept {
  return DlgMgrCall<F>("GetStyle", 0, [&](F& Factory) { return ListViewStyleToDMStyle(S::Get(Factory, List)->GetStyle()); });
}
int32_t ClearItems(TDMHandle List) noexcept {
  return Act("ClearItems", List, [](IPluginListView& L) { L.ClearItems(); });
}
int32_t ArrangeItems(TDMHandle) noexcept { return Unsupported("ArrangeItems"); }
int32_t SetCursor(TDMHandle List, int32_t Cursor) noexcept {
  return Act("SetCursor", List, [&](IPluginListView& L) { L.SetCursor(DMCursorToPluginCursor(Cursor)); });
}
int32_t SetColumns(TDMHandle List, int32_t Columns) noexcept {
  return Act("SetColumns", List, [&](IPluginListView& L) { L.SetColumns(Columns); });
}

}  // namespace

// Every slot is filled, the unsupported ones included, so the plug-in finds a function behind each
// entry; MakeCurrent comes last, once the block is complete.
TPluginDlgMgrListViewBlockFactory::TPluginDlgMgrListViewBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.GetTop = &S::GetTop<0>;
  FBlock.SetTop = &S::SetTop;
  FBlock.GetLeft = &S::GetLeft<0>;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetWidth = &S::GetWidth<0>;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.GetHeight = &S::GetHeight<0>;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.SetIconSize = &SetIconSize;
  FBlock.SetColor = &SetColor;
  FBlock.GetItemIndex = &GetItemIndex;
  FBlock.SetItemIndex = &SetItemIndex;
  FBlock.AddItem = &AddItem;
  FBlock.GetItemCount = &GetItemCount;
  FBlock.SetSelectItemHandler = &SetSelectItemHandler;
  FBlock.LoadIconFromRes = &LoadIconFromRes;
  FBlock.LoadIconFromResName = &LoadIconFromResName;
  FBlock.LoadIconFromFile = &LoadIconFromFile;
  FBlock.AddColumn = &AddColumn;
  FBlock.AddSubItem = &AddSubItem;
  FBlock.SetStyle = &SetStyle;
  FBlock.GetStyle = &GetStyle;
  FBlock.ClearItems = &ClearItems;
  FBlock.ArrangeItems = &ArrangeItems;
  FBlock.SetCursor = &SetCursor;
  FBlock.SetColumns = &SetColumns;
  MakeCurrent(this);
}

}  // namespace velvorin
