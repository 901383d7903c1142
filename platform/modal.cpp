/*
 * Shows message boxes, dialogs, choosers and pop-up menus, or answers them from a script. Each
 * request first looks for an active script: with one, the request is packed into a ModalCall, Take
 * records it and gives the next queued answer, and no window opens; otherwise a Qt dialog runs and
 * its result is turned into the program's own values. Texts are converted between cp932 and Qt
 * strings at this edge. Results passed back by reference change only when the user or the script
 * accepts.
 */
#include "platform/modal.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "platform/font_chooser.h"
#include "platform/text.h"
#include "store/cp932_text.h"
#include "store/text_utils.h"

namespace miruka::platform {

namespace {

ModalScript* g_active = nullptr;

QMessageBox::Icon ToQtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Under a script: records the chooser call and reports its answer in `answer`.
bool Scripted(ModalKind kind, const std::string& caption, const std::string& text, ModalAnswer& answer)
{
    ModalScript* s = ModalScript::Active();
    // False means that no script is active and the caller must show the real chooser; answer is
    // then untouched.
    if (!s)
        return false;
    ModalCall c{kind};
    c.caption = caption;
    c.text = text;
    answer = s->Take(c);
    return true;
}

int FirstButton(Buttons b) { return (b == Buttons::YesNo || b == Buttons::YesNoCancel) ? IdYes : IdOk; }

}  // namespace

// Scripts nest as a stack: with A made and then B, B answers until it is destroyed and A takes
// over again. They must therefore be destroyed in the reverse order of their making.
ModalScript::ModalScript() : previous_(g_active) { g_active = this; }
ModalScript::~ModalScript() { g_active = previous_; }
ModalScript* ModalScript::Active() { return g_active; }

std::vector<ModalCall> ModalScript::Messages() const
{
    std::vector<ModalCall> out;
    for (const ModalCall& c : calls_)
        if (c.kind == ModalKind::Message)
            out.push_back(c);
    return out;
}

// Answers are used in the order they were queued, whatever the kind of the request, so one
// unexpected request shifts the later answers.
ModalAnswer ModalScript::Take(ModalCall call)
{
    ModalAnswer a;
    if (!answers_.empty()) {
        a = std::move(answers_.front());
        answers_.pop_front();
    } else {
        a.result = call.kind == ModalKind::Message ? FirstButton(call.buttons)
                   : call.kind == ModalKind::Popup ? 0 : IdCancel;
    }
    call.answer = a.result;
    calls_.push_back(std::move(call));
    return a;
}

int MessageBox(QWidget* parent, const std::string& text, const std::string& caption, Icon icon, Buttons buttons)
{
    if (ModalScript* s = ModalScript::Active()) {
        ModalCall c{ModalKind::Message};
        c.text = text;
        c.caption = caption;
        c.icon = icon;
        c.buttons = buttons;
        return s->Take(c).result;
    }
    QMessageBox box(ToQtIcon(icon), ToScreen(caption), ToScreen(text), QMessageBox::NoButton, parent);
    // The first button added becomes the default one and matches FirstButton, so Enter in the real
    // box and an empty script queue agree. Each case must add at least one button, as front() is
    // used below.
    struct B { QMessageBox::StandardButton qt; int answer; };
    std::vector<B> list;
    auto add = [&list](QMessageBox::StandardButton qt, int answer) { list.push_back(B{qt, answer}); };
    switch (buttons) {
    case Buttons::Ok: add(QMessageBox::Ok, IdOk); break;
    case Buttons::OkCancel: add(QMessageBox::Ok, IdOk); add(QMessageBox::Cancel, IdCancel); break;
    case Buttons::YesNo: add(QMessageBox::Yes, IdYes); add(QMessageBox::No, IdNo); break;
    case Buttons::YesNoCancel:
        add(QMessageBox::Yes, IdYes);
        add(QMessageBox::No, IdNo);
        add(QMessageBox::Cancel, IdCancel);
        break;
    }
    for (const B& b : list)
        box.addButton(b.qt);
    box.setDefaultButton(list.front().qt);
    int r = box.exec();
    for (const B& b : list)
        if (r == b.qt)
            return b.answer;
    // YesNo gives IdCancel here too, so a caller that tests only for IdNo misses this case.
    return buttons == Buttons::Ok ? IdOk : IdCancel;   // closed by Esc or the title bar
}

void Beep()
{
    if (ModalScript* s = ModalScript::Active())
        s->CountBeep();
    else
        QApplication::beep();
}

namespace {
// At most maxBytes, never half a double-byte character.
std::string CutTo(std::string text, int maxBytes)
{
    // The cut works on the character buffer and cannot change the string's own length, so the
    // result is built again up to the first zero byte.
    CutAtWidth(text.data(), maxBytes);
    return std::string(text.c_str());
}
}  // namespace

void SetControlId(QWidget* control, int id) { control->setProperty(kControlIdProperty, id); }

int ControlIdOf(const QWidget* control)
{
    bool ok = false;
    const int id = control->property(kControlIdProperty).toInt(&ok);
    return ok ? id : 0;
}

QWidget* ControlById(QWidget* dialog, int id)
{
    // Searches all levels below dialog, but not dialog itself. Id 0 would match the first child
    // that has no id.
    for (QWidget* control : dialog->findChildren<QWidget*>())
        if (ControlIdOf(control) == id) return control;
    return nullptr;
}

int RunDialog(QDialog& dialog, int resourceId)
{
    if (ModalScript* s = ModalScript::Active()) {
        ModalCall c{ModalKind::Dialog};
        c.id = resourceId;
        FromScreen(dialog.windowTitle(), c.caption);
        ModalAnswer a = s->Take(c);
        if (a.fill)
            return a.fill(dialog);
        return a.result;
    }
    int r = dialog.exec();
    // Qt's Accepted (1) and Rejected (0) become 1 and 2; another code given to done() passes
    // through unchanged, so done(6) returns 6.
    return r == QDialog::Accepted ? IdOk : (r == QDialog::Rejected ? IdCancel : r);
}

bool InputText(QWidget* parent, const std::string& caption, const std::string& prompt, std::string& text, int maxBytes)
{
    if (ModalAnswer a; Scripted(ModalKind::Input, caption, prompt, a)) {
        if (a.result != IdOk)
            return false;
        text = CutTo(a.text, maxBytes);
        return true;
    }
    for (;;) {
        QInputDialog dlg(parent);
        dlg.setWindowTitle(ToScreen(caption));
        dlg.setLabelText(ToScreen(prompt));
        dlg.setTextValue(ToScreen(text));
        if (dlg.exec() != QDialog::Accepted)
            return false;
        std::string typed;
        char32_t bad = 0;
        // A character without a cp932 form is reported and the dialog opens again with the
        // caller's text, as text is written only on success.
        if (!FromScreen(dlg.textValue(), typed, &bad)) {
            MessageBox(parent, UnmappableMessage(bad), "MIRUKA", Icon::Warning);
            continue;
        }
        text = CutTo(typed, maxBytes);
        return true;
    }
}

bool ChooseColor(QWidget* parent, Colorref& color)
{
    if (ModalAnswer a; Scripted(ModalKind::Color, "", "", a)) {
        if (a.result != IdOk)
            return false;
        color = a.color;
        return true;
    }
    QColorDialog dlg(ToQColor(color), parent);
    // Qt keeps the custom colours statically, for all its colour dialogs in the program, so they
    // are set to white before each run.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    color = FromQColor(dlg.selectedColor());
    return true;
}

bool ChooseFont(QWidget* parent, LogFontA& font, bool stored)
{
    if (ModalAnswer a; Scripted(ModalKind::Font, "", "", a)) {
        if (a.result != IdOk)
            return false;
        font = a.font;
        return true;
    }
    // Without a stored font the incoming value is ignored and the fixed system font is the start.
    FontChooser dlg(stored ? ToQFont(font) : FixedSystemFont(), parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    font = FromQFont(dlg.SelectedFont());
    return true;
}

bool ChooseFile(QWidget* parent, const std::string& caption, std::string& path)
{
    if (ModalAnswer a; Scripted(ModalKind::File, caption, path, a)) {
        if (a.result != IdOk)
            return false;
        path = a.text;
        return true;
    }
    QString chosen = QFileDialog::getOpenFileName(parent, ToScreen(caption), FileNameToScreen(path));
    if (chosen.isEmpty())
        return false;
    path = FileNameFromScreen(chosen);
    return true;
}

int TrackPopup(QWidget* parent, const std::vector<PopupEntry>& items, int x, int y)
{
    if (ModalScript* s = ModalScript::Active()) {
        ModalCall c{ModalKind::Popup};
        c.popup = items;
        // The script's number is returned as it is, without a check that items holds it or that
        // the entry is enabled.
        return s->Take(c).result;
    }
    QMenu menu(parent);
    for (const PopupEntry& item : items) {
        // Id 0 is a separator and so can also stand for a dismissed menu in the return value.
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(ToScreen(item.text));
        action->setData(item.id);
        action->setEnabled(item.enabled);
    }
    QAction* chosen = menu.exec(QPoint(x, y));
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

}  // namespace miruka::platform
