#include "services/Application.h"

#include <atomic>
#include <memory>

#include "platform/AsciiText.h"
#include "services/TypesRegistry.h"

namespace velvorin {

namespace {
std::atomic<TApplicationState> GState{TApplicationState::Initializing};

std::vector<std::string>& ArgumentsStore() {
  static std::vector<std::string> arguments;
  return arguments;
}
}  // namespace

TContainer& TApplicationHelper::Container() {
  // Never destroyed by the exit handlers, whose order is not ours: ReleaseContainer
  // releases the singletons at the program's normal end.
  static TContainer* container = new TContainer();
  return *container;
}

void TApplicationHelper::BuildContainer() {
  TContainer& container = Container();
  // Registered without ownership: the container lives as long as the process.
  container.RegisterInstance<TContainer>(std::shared_ptr<TContainer>(&container, [](TContainer*) {}));
  RegisterTypes();
}

void TApplicationHelper::ReleaseContainer() { Container().Clear(); }

void TApplicationHelper::RegisterTypes() { TTypesRegistry::Instance().CopyInto(Container()); }

TApplicationState TApplicationHelper::GetState() { return GState.load(); }

void TApplicationHelper::SetState(TApplicationState State) { GState.store(State); }

const std::vector<std::string>& TApplicationHelper::Arguments() { return ArgumentsStore(); }

bool TApplicationHelper::HasSwitch(const std::string& Name) {
  for (const std::string& argument : Arguments())
    if (argument.size() == Name.size() + 1 && (argument[0] == '/' || argument[0] == '-') &&
        SameAsciiText(std::string_view(argument).substr(1), Name))
      return true;
  return false;
}

void TApplicationHelper::SetArguments(std::vector<std::string> Arguments) {
  ArgumentsStore() = std::move(Arguments);
}

}  // namespace velvorin
