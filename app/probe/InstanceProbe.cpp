// Test helper: runs as the first copy of the program's instance channel and prints
// each argument handed over to it as "<byte count>:<argument>", one per line.
// Usage: velvorin_instance_probe <number of arguments to wait for>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/ui/LocalInstanceChannel.h"
#include "platform/ui/QtApplication.h"
#include "services/Messenger.h"
#include "services/SingleInstance.h"

int main(int Argc, char** Argv) {
  using namespace velvorin;
  const int expected = Argc > 1 ? std::atoi(Argv[1]) : 1;
  TQtApplication application(Argc, Argv);
  auto messenger = std::make_shared<TMessenger>();
  TSingleInstance single(std::make_shared<TLocalInstanceChannel>(), messenger);
  if (!single.IsFirst(false)) {
    std::printf("not first\n");
    return 3;
  }
  int received = 0;
  messenger->Subscribe<TSingleInstanceCmdLineArgMessage>(
      MakeListener<TSingleInstanceCmdLineArgMessage>([&](const void*, const auto& Message) {
        std::printf("%zu:%s\n", Message.Value().size(), Message.Value().c_str());
        std::fflush(stdout);
        if (++received == expected) QCoreApplication::exit(0);
      }));
  single.StartDelivery();
  std::printf("ready\n");
  std::fflush(stdout);
  QTimer::singleShot(60000, [] { QCoreApplication::exit(4); });  // never outlive a broken test
  return QCoreApplication::exec();
}
