#pragma once
// Screenshots for unattended runs, where no screen-grabbing tool exists: with
// VELVORIN_SCREENSHOT=<file.png> set, the program saves a picture of the whole
// screen to that file at the moments it chooses (the splash does so while start-up
// runs). Nothing happens when the variable is not set.
#include <QString>

namespace velvorin {

// The file named by VELVORIN_SCREENSHOT; empty when not set.
QString ScreenshotFileName();

// Saves the screen (or, where the platform cannot grab the screen, the top-level
// windows painted onto it) to ScreenshotFileName(), or with a tag to a sibling file
// ("shot.png" with tag "error" gives "shot-error.png"); true when a file was written.
bool SaveScreenshotIfRequested(const QString& Tag = {});

}  // namespace velvorin
