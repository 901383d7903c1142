#include "platform/input_method.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

#include "platform/modal.h"

namespace miruka::platform {

void SwitchInputMethod(QWidget* window, bool on)
{
    if (ModalScript* s = ModalScript::Active()) s->RecordInputMethod(on);
    QInputMethod* method = QGuiApplication::inputMethod();
    if (method == nullptr) return;
    if (on) {
        if (window != nullptr) window->setAttribute(Qt::WA_InputMethodEnabled, true);
        method->update(Qt::ImEnabled);
        method->show();
    } else {
        // What the input method still holds goes to the window before it closes.
        method->commit();
        method->hide();
    }
}

}  // namespace miruka::platform
