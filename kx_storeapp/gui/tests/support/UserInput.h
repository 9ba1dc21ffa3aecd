#pragma once
// Input as a person gives it. A click first makes the widget's window the active one, so that the press moves
// the focus as a real one does: a field left by it commits its edit before the button sees the release.
// Typing goes into a field that has the focus and is not finished, so that a following click is what ends
// the edit.

#include <QString>

#include <chrono>

class QWidget;

namespace UserInput {
// Presses and releases the left button in the middle of `widget`, enabled or not (a disabled one ignores it).
// Between the two the event loop runs, for `hold` (a person's click lasts about 100 ms) or one pass.
// False when the widget is missing, hidden or gone before the release, or when the press did not give an
// enabled widget that takes focus by clicks the focus.
[[nodiscard]] bool click(QWidget* widget, std::chrono::milliseconds hold = std::chrono::milliseconds(0));
// Gives `field` the focus by Tab, replaces its whole text by `text` as typed and leaves the edit open.
[[nodiscard]] bool typeOver(QWidget* field, const QString& text);
} // namespace UserInput
