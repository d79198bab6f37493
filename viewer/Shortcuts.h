#pragma once

#include <QKeySequence>

namespace lectern {

// A shortcut in its stored form: the key code in the low byte, plus 8192 for Shift,
// 16384 for Ctrl and 32768 for Alt. Letters and digits are their own codes, F1 is 112.
QKeySequence ShortcutFromStored(int stored);

} // namespace lectern
