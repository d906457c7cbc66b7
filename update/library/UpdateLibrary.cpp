// Update.so's one export. No failure leaves the library: a client that cannot be
// made leaves the variable empty.
#include "update/Client.h"

extern "C" __attribute__((visibility("default"))) velvorin::update::IKVRClient4DRef* CreateClient(
    velvorin::update::IKVRClient4DRef* Client) {
  if (!Client) return Client;
  try {
    *Client = std::make_shared<velvorin::update::TClient4D>();
  } catch (...) {
    Client->reset();
  }
  return Client;
}
