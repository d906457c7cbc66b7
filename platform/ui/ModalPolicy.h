#pragma once
// Modal windows in unattended runs. With VELVORIN_AUTO_DISMISS=<milliseconds> set,
// or on the "offscreen" platform (tests), every modal window the program runs
// through ExecModal closes itself after that delay (0 on offscreen unless the
// variable says otherwise), so nothing waits for a user who is not there.
#include <QDialog>

namespace velvorin {

// The delay after which modal windows close themselves; -1 when they wait for the user.
int AutoDismissMilliseconds();

// QDialog::exec with the policy above; a dismissed window gives Rejected.
int ExecModal(QDialog& Dialog);

}  // namespace velvorin
