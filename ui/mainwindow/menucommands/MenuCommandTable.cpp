/*
 * Carries out the three ways a table row runs a command, and registers the rows. A
 * TMenuCommandContext holds the menu status, the command factory and a weak reference to the
 * container. Run hands a parameter straight to the factory, RunDialog hands over a maker that
 * resolves the named form only when called, and RunAction hands over code to run.
 * RegisterMenuCommandRows adds one singleton maker per row, which builds a TTableMenuCommand from
 * container services.
 */
#include "ui/mainwindow/menucommands/MenuCommandTable.h"

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

TContainer& TMenuCommandContext::Container() const {
  const std::shared_ptr<TContainer> container = FContainer.lock();
  // The container is held weakly, so a command outliving it fails here with an error instead of
  // keeping it alive.
  if (!container) throw EContainerError("The menu commands outlived the program's container");
  return *container;
}

void TMenuCommandContext::Run(TCommandName Name, std::unique_ptr<TCommandParameter> Parameter,
                              TCommandOptions Options) const {
  FFactory->Execute(CommandNameText(Name), std::move(Parameter), Options);
}

namespace {

// The factory owns the form it makes; the container hands out shared ones.
class TRegisteredCommandDialog : public ICommandDialog {
 public:
  // Wrapping the shared form lets the factory destroy its unique_ptr while only one reference to
  // the container's form is dropped.
  explicit TRegisteredCommandDialog(std::shared_ptr<ICommandDialog> Form) : FForm(std::move(Form)) {}
  bool ShowModal() override { return FForm->ShowModal(); }
  std::unique_ptr<TCommandParameter> GetParameter() override { return FForm->GetParameter(); }

 private:
  std::shared_ptr<ICommandDialog> FForm;
};

}  // namespace

void TMenuCommandContext::RunDialog(TCommandName Name, const char* DialogClass) const {
  // The maker keeps its own copies, so neither the char pointer nor a strong container reference
  // must outlive this call; a container gone by then makes the maker return null.
  const std::weak_ptr<TContainer> weak = FContainer;
  const std::string className = DialogClass;
  FFactory->Execute(CommandNameText(Name), TCommandDialogClass([weak, className]() -> std::unique_ptr<ICommandDialog> {
                      const std::shared_ptr<TContainer> container = weak.lock();
                      if (!container) return nullptr;
                      return std::make_unique<TRegisteredCommandDialog>(container->Resolve<ICommandDialog>(className));
                    }),
                    TCommandOptions{});
}

void TMenuCommandContext::RunAction(TCommandAction Action) const { FFactory->Execute(false, std::move(Action)); }

int32_t TMenuCommandContext::ActiveLayerIndex() const {
  const std::shared_ptr<IDocument> document = ActiveDocument();
  // -1 both without an active document and when that document has no data.
  return document && document->Data() ? document->Data()->Layer()->ActiveIndex() : -1;
}

std::string TMenuCommandContext::TranslateText(const std::string& Text) const {
  return Service<ILocalization>()->TranslateText(Text);
}

std::string TMenuCommandContext::Translate(const std::string& Text) const {
  return Service<ILocalization>()->Translate(Text, FStatus->TranslateSource());
}

TTableMenuCommand::TTableMenuCommand(const TMenuCommandRow& Row, std::shared_ptr<IMenuCommandStatus> MenuStatus,
                                     std::shared_ptr<ICommandFactory> CommandFactory,
                                     std::weak_ptr<TContainer> Container)
    : TMenuCommand(MenuStatus, CommandFactory), FRow(Row), FContext(MenuStatus, CommandFactory, std::move(Container)) {}

void RegisterMenuCommandRows(std::span<const TMenuCommandRow> Rows) {
  for (const TMenuCommandRow& row : Rows) {
    // The registry keeps this pointer into the row, so rows must live in static arrays, as the
    // tables do.
    const TMenuCommandRow* entry = &row;
    TTypesRegistry::Instance()
        .InternalAdd(typeid(IMenuCommand), typeid(TTableMenuCommand), row.ClassName,
                     [entry](TContainer& Container) -> std::shared_ptr<void> {
                       std::shared_ptr<IMenuCommand> command = std::make_shared<TTableMenuCommand>(
                           *entry, Container.Resolve<IMenuCommandStatus>(), Container.Resolve<ICommandFactory>(),
                           Container.Resolve<TContainer>());
                       return std::static_pointer_cast<void>(command);
                     })
        .AsSingleton();
  }
}

}  // namespace velvorin
