/*
 * Update counter of engine objects; an EndUpdate without a matching BeginUpdate is logged and the
 * counter held at zero.
 */
#include "tessel/ThreadPersistent.h"

#include <cstdio>

#include "tessel/Logger.h"

namespace velvorin {

void TTesselPersistent::BeginUpdate() { FUpdateCount.fetch_add(1); }

void TTesselPersistent::EndUpdate() {
  const int count = FUpdateCount.load();
  if (count <= 0) {
    char text[64];
    std::snprintf(text, sizeof text, "Unpaired TTesselPersistent.EndUpdate (%d)", count);
    TTesselLogger::Error(text);
  }
  // fetch_sub returns the value before subtracting.
  if (FUpdateCount.fetch_sub(1) - 1 < 0) FUpdateCount.store(0);
}

}  // namespace velvorin
