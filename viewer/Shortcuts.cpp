/*
 * Turns a stored shortcut number into a QKeySequence. The low byte picks a digit, a letter or
 * F1–F24 (codes 0x70–0x87), and bits 8192, 16384 and 32768 add Shift, Ctrl and Alt. For example,
 * 16384 + 0x41 gives Ctrl+A, and any other code gives an empty sequence.
 */
#include "Shortcuts.h"

namespace lectern {

QKeySequence ShortcutFromStored(int stored) {
    const int code = stored & 0xFF;
    int key = 0;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        key = code;  // Qt::Key_0.. and Qt::Key_A.. have the same values
    else if (code >= 0x70 && code <= 0x87)
        key = Qt::Key_F1 + (code - 0x70);
    else
        return {};
    int modifiers = 0;
    if (stored & 8192)
        modifiers |= Qt::SHIFT;
    if (stored & 16384)
        modifiers |= Qt::CTRL;
    if (stored & 32768)
        modifiers |= Qt::ALT;
    return QKeySequence(key | modifiers);
}

} // namespace lectern
