#pragma once
// Message boxes, the beep and every modal dialog go through here, so that tests can
// record what the program asked and answer it from a script (ModalScript) instead of
// showing a real modal window.
//
//   MessageBox(parent, text, caption, icon, buttons) -> answer (IdOk, IdYes, ...)
//   RunDialog(dialog, resourceId)                    -> the dialog's result (1 OK, 2 cancel)
//   InputText(...), ChooseColor(...), ChooseFont(...), ChooseFile(...)
//   TrackPopup(parent, items, at)                    -> the chosen command id, or 0
//
// Texts and captions are cp932.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"

class QWidget;
class QDialog;

namespace miruka::platform {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum Answer { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

int MessageBox(QWidget* parent, const std::string& text, const std::string& caption,
               Icon icon = Icon::None, Buttons buttons = Buttons::Ok);
void Beep();    // counted by an active ModalScript instead of sounding

// Runs a dialog built by the caller modally. Its controls carry their resource ids
// (601, 603 ...) in the dynamic property "controlId", set by the dialog's .ui layout
// or by SetControlId; ControlById finds them.
int RunDialog(QDialog& dialog, int resourceId);
constexpr char kControlIdProperty[] = "controlId";
QWidget* ControlById(QWidget* dialog, int id);
int ControlIdOf(const QWidget* control);   // 0 without an id
void SetControlId(QWidget* control, int id);

// A one-line input dialog: caption, prompt, the text (in: start text, out: typed text),
// at most maxBytes cp932 bytes. False on cancel.
bool InputText(QWidget* parent, const std::string& caption, const std::string& prompt,
               std::string& text, int maxBytes);
// The system colour chooser started from `color`. False on cancel (color unchanged).
bool ChooseColor(QWidget* parent, Colorref& color);
// The font chooser, fixed-pitch fonts only, started from `font` when `stored`.
bool ChooseFont(QWidget* parent, LogFontA& font, bool stored);
// A plain file chooser (the program's own open dialog is a dialog of its own).
bool ChooseFile(QWidget* parent, const std::string& caption, std::string& path);

// One item of a pop-up menu; id 0 is a separator.
struct PopupEntry {
    int id = 0;
    std::string text;           // cp932
    bool enabled = true;
};
// A pop-up menu at the global position `x`, `y`, tracked until an item is chosen or
// it is dismissed: the chosen command id, or 0.
int TrackPopup(QWidget* parent, const std::vector<PopupEntry>& items, int x, int y);

// ---- test seam -------------------------------------------------------------

enum class ModalKind { Message, Dialog, Input, Color, Font, File, Popup };

// One modal request as the program made it.
struct ModalCall {
    ModalKind kind;
    int id = 0;                 // dialog resource id (Dialog)
    std::string text;           // message text, input prompt
    std::string caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int answer = 0;             // what the script answered
    std::vector<PopupEntry> popup;   // the items of a pop-up menu (Popup)
};

// A scripted answer. `result` is the message answer or dialog result; the other
// fields are what the chooser returns. `fill` may set a dialog's controls before
// the dialog is accepted (it gets the dialog; its return value is the result).
struct ModalAnswer {
    int result = IdOk;
    std::string text;
    Colorref color = 0;
    LogFontA font{};
    std::function<int(QDialog&)> fill;
};

// While a ModalScript exists every modal request is recorded and answered from its
// queue instead of being shown. An empty queue answers a message with its first
// button (OK / Yes), cancels every dialog and chooser and dismisses a pop-up menu.
// A pop-up's answer is the command id to choose (0: dismissed).
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    static ModalScript* Active();

    void Answer(int result) { ModalAnswer a; a.result = result; answers_.push_back(a); }
    void Answer(ModalAnswer a) { answers_.push_back(std::move(a)); }
    const std::vector<ModalCall>& Calls() const { return calls_; }
    std::vector<ModalCall> Messages() const;
    int Beeps() const { return beeps_; }
    void CountBeep() { ++beeps_; }
    // The input method switches asked for, in order (true: on).
    const std::vector<bool>& InputMethodSwitches() const { return inputMethod_; }
    void RecordInputMethod(bool on) { inputMethod_.push_back(on); }
    void Clear() { calls_.clear(); answers_.clear(); }

    // Used by the platform: records the call and returns the answer to give.
    ModalAnswer Take(ModalCall call);

private:
    std::vector<ModalCall> calls_;
    std::deque<ModalAnswer> answers_;
    ModalScript* previous_;
    int beeps_ = 0;
    std::vector<bool> inputMethod_;
};

}  // namespace miruka::platform
