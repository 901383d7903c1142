#pragma once
// The input method of a window switched on while the user types Japanese text for the
// program (a response title, the first moments of the response editor) and off again,
// through Qt's input method. A test's ModalScript records each switch.
class QWidget;

namespace miruka::platform {

void SwitchInputMethod(QWidget* window, bool on);

}  // namespace miruka::platform
