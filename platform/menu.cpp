/*
 * Reads a menu script into a tree of MenuItem and builds a window's Qt menu bar from that tree.
 * Text goes through the tokenizer and MenuParser into bar_, and Rebuild turns bar_ into menus and
 * into actions_, the map from command id to live action. bar_ is the master copy: a change by id
 * is written there first and then to the action, so the state survives the next Rebuild. Load and
 * Append rebuild everything, so QAction or QMenu pointers taken earlier must not be used
 * afterwards.
 */
#include "platform/menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/resources.h"
#include "platform/text.h"
#include "store/cp932_text.h"

namespace miruka::platform {

namespace {

using Tok = ResourceToken;

// A recursive descent over the tokens with one shared position i_. It keeps only a reference to
// the tokens, so they must outlive the parser. The look-ahead helpers check the index and give
// false past the end.
class MenuParser {
public:
    explicit MenuParser(const std::vector<Tok>& t) : t_(t) {}

    bool Menu(const std::string& name, MenuItem& bar)
    {
        for (i_ = 0; i_ + 1 < t_.size(); ++i_) {
            if (t_[i_].kind == Tok::Kind::Word && t_[i_].text == name && IsWord(i_ + 1, "MENU")) {
                i_ += 2;
                bar = MenuItem{MenuItem::Kind::Popup};
                return Block(bar);
            }
        }
        return false;
    }

private:
    bool IsWord(size_t k, const char* w) const { return k < t_.size() && t_[k].kind == Tok::Kind::Word && t_[k].text == w; }
    bool IsKind(size_t k, Tok::Kind kind) const { return k < t_.size() && t_[k].kind == kind; }

    bool Text(std::string& out)
    {
        if (!IsKind(i_, Tok::Kind::Text))
            return false;
        return Utf8ToCp932(t_[i_++].text, out);
    }

    // Reads BEGIN ... END into popup.items and calls itself for each nested POPUP, leaving i_ just
    // behind the matching END. Running out of tokens before END, or any statement other than POPUP
    // and MENUITEM, fails the whole menu.
    bool Block(MenuItem& popup)
    {
        if (!IsWord(i_, "BEGIN"))
            return false;
        ++i_;
        while (i_ < t_.size()) {
            if (IsWord(i_, "END")) {
                ++i_;
                return true;
            }
            MenuItem item;
            if (IsWord(i_, "POPUP")) {
                ++i_;
                item.kind = MenuItem::Kind::Popup;
                if (!Text(item.text) || !Block(item))
                    return false;
            } else if (IsWord(i_, "MENUITEM")) {
                ++i_;
                if (IsWord(i_, "SEPARATOR")) {
                    ++i_;
                    item.kind = MenuItem::Kind::Separator;
                } else {
                    if (!Text(item.text) || !IsKind(i_, Tok::Kind::Comma) || !IsKind(i_ + 1, Tok::Kind::Number))
                        return false;
                    item.id = static_cast<int>(t_[i_ + 1].number);
                    i_ += 2;
                    // Flags come as pairs of comma and word, so i_ moves by two: for "Open", 101,
                    // GRAYED, CHECKED the loop runs twice. Other words are skipped without an
                    // error.
                    while (IsKind(i_, Tok::Kind::Comma) && IsKind(i_ + 1, Tok::Kind::Word)) {
                        if (t_[i_ + 1].text == "GRAYED")
                            item.enabled = false;
                        if (t_[i_ + 1].text == "CHECKED")
                            item.checked = true;
                        i_ += 2;
                    }
                }
            } else {
                return false;
            }
            popup.items.push_back(std::move(item));
        }
        return false;
    }

    const std::vector<Tok>& t_;
    size_t i_ = 0;
};

// The leading \b only marks the right end of the bar, so it is taken off for display; the tree
// keeps it because Rebuild looks for it.
QString ScreenText(const std::string& cp932)
{
    std::string t = cp932;
    if (!t.empty() && t[0] == '\b')
        t.erase(0, 1);
    return ToScreen(t);
}

// Depth first, in menu order, and the first match wins. The result points into the items vectors,
// so it is valid only until the tree is changed or replaced.
template <typename Item, typename F>
Item* FindIn(Item& popup, F match)
{
    for (auto& item : popup.items) {
        if (match(item))
            return &item;
        if (item.kind == MenuItem::Kind::Popup)
            if (Item* found = FindIn(item, match))
                return found;
    }
    return nullptr;
}

}  // namespace

// On failure bar may already hold the part read so far.
bool ParseMenuResource(const std::string& utf8, const std::string& name, MenuItem& bar)
{
    std::vector<Tok> tokens;
    if (!TokenizeResource(utf8, tokens))
        return false;
    return MenuParser(tokens).Menu(name, bar);
}

bool LoadMenuResource(const std::string& name, MenuItem& bar)
{
    std::string text;
    return ReadResource("menus.rc", text) && ParseMenuResource(text, name, bar);
}

Menu::Menu(QMainWindow* frame, std::function<void(int)> onCommand, std::function<void(int)> onItemHelp)
    : QObject(frame), frame_(frame), onCommand_(std::move(onCommand)), onItemHelp_(std::move(onItemHelp))
{
}

Menu::~Menu() = default;

bool Menu::Load(const std::string& name)
{
    // Parsed into a local item, so a missing or broken resource leaves the present bar and name as
    // they were.
    MenuItem bar;
    if (!LoadMenuResource(name, bar))
        return false;
    bar_ = std::move(bar);
    name_ = name;
    Rebuild();
    return true;
}

MenuItem* Menu::Find(int id)
{
    // Parsed separators and pop-ups keep the default id 0, so the kind is compared as well.
    return FindIn(bar_, [id](const MenuItem& m) { return m.kind == MenuItem::Kind::Command && m.id == id; });
}

const MenuItem* Menu::Find(int id) const
{
    return FindIn(bar_, [id](const MenuItem& m) { return m.kind == MenuItem::Kind::Command && m.id == id; });
}

// Each position indexes the items of the one before: {0, 2} is the third item of the first
// top-level entry, and an empty path is the bar itself. A path that goes on below a parsed command
// fails, as its items are empty.
MenuItem* Menu::At(const std::vector<int>& path)
{
    MenuItem* m = &bar_;
    for (int p : path) {
        if (p < 0 || p >= static_cast<int>(m->items.size()))
            return nullptr;
        m = &m->items[static_cast<size_t>(p)];
    }
    return m;
}

const MenuItem* Menu::Item(const std::vector<int>& path) const { return const_cast<Menu*>(this)->At(path); }

bool Menu::Enable(int id, bool on)
{
    MenuItem* m = Find(id);
    if (!m)
        return false;
    m->enabled = on;
    if (QAction* a = Action(id))
        a->setEnabled(on);
    return true;
}

bool Menu::Check(int id, bool on)
{
    MenuItem* m = Find(id);
    if (!m)
        return false;
    m->checked = on;
    if (QAction* a = Action(id)) {
        // Fill makes an item checkable only when it starts checked, and Qt shows no check mark on
        // one that is not checkable.
        a->setCheckable(true);
        a->setChecked(on);
    }
    return true;
}

bool Menu::CheckAt(const std::vector<int>& path, bool on)
{
    MenuItem* m = At(path);
    if (!m || m->kind != MenuItem::Kind::Command)
        return false;
    return Check(m->id, on);
}

bool Menu::Relabel(int id, const std::string& text)
{
    MenuItem* m = Find(id);
    if (!m)
        return false;
    m->text = text;
    if (QAction* a = Action(id))
        a->setText(ScreenText(text));
    return true;
}

bool Menu::IsEnabled(int id) const
{
    const MenuItem* m = Find(id);
    return m && m->enabled;
}

bool Menu::IsChecked(int id) const
{
    const MenuItem* m = Find(id);
    return m && m->checked;
}

std::string Menu::Label(int id) const
{
    const MenuItem* m = Find(id);
    return m ? m->text : std::string();
}

void Menu::Append(int topLevel, const MenuItem& item)
{
    if (topLevel < 0 || topLevel >= TopLevelCount() || bar_.items[static_cast<size_t>(topLevel)].kind != MenuItem::Kind::Popup)
        return;
    bar_.items[static_cast<size_t>(topLevel)].items.push_back(item);
    Rebuild();
}

QMenu* Menu::TopLevelMenu(int index) const
{
    return index >= 0 && index < static_cast<int>(topMenus_.size()) ? topMenus_[static_cast<size_t>(index)] : nullptr;
}

QAction* Menu::Action(int id) const
{
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* Menu::NewMenu(const MenuItem& popup, QWidget* parent)
{
    QMenu* menu = new QMenu(ScreenText(popup.text), parent);
    menu->installEventFilter(this);
    // onPopup_ is read when the menu opens, so a handler set after Load still works. Nested
    // pop-ups are made here too and call it as well.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (onPopup_)
            onPopup_();
    });
    Fill(menu, popup);
    return menu;
}

void Menu::Fill(QMenu* menu, const MenuItem& popup)
{
    for (const MenuItem& item : popup.items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            menu->addMenu(NewMenu(item, menu));
            break;
        case MenuItem::Kind::Command: {
            QAction* a = menu->addAction(ScreenText(item.text));
            a->setEnabled(item.enabled);
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            int id = item.id;
            connect(a, &QAction::triggered, this, [this, id] { onCommand_(id); });
            actions_[id] = a;
            break;
        }
        }
    }
}

void Menu::Rebuild()
{
    // The same bar is filled again, so its height never changes and the window's
    // client area keeps its size when the menu is switched.
    QMenuBar* bar = frame_->menuBar();
    // deleteLater, because Rebuild may run from a command of one of these menus. The QPointer is
    // null if Qt has deleted the menu already; nested menus go with their parent.
    for (QMenu* m : ownedMenus_)
        if (m)
            m->deleteLater();
    ownedMenus_.clear();
    actions_.clear();
    topMenus_.clear();
    bar->clear();
    if (right_)
        right_->clear();
    QMenuBar* target = bar;
    for (const MenuItem& item : bar_.items) {
        // The first top-level text with \b moves the target to the corner bar, and it stays there:
        // with "File", "\bHelp", "Info" both Help and Info stand at the right.
        if (!item.text.empty() && item.text[0] == '\b' && target == bar) {
            if (!right_) {
                right_ = new QMenuBar(bar);
                bar->setCornerWidget(right_, Qt::TopRightCorner);
            }
            target = right_;
        }
        if (item.kind == MenuItem::Kind::Popup) {
            QMenu* menu = NewMenu(item, target);
            target->addMenu(menu);
            topMenus_.push_back(menu);
            ownedMenus_.push_back(menu);
        } else if (item.kind == MenuItem::Kind::Command) {
            QAction* a = target->addAction(ScreenText(item.text));
            a->setEnabled(item.enabled);
            int id = item.id;
            connect(a, &QAction::triggered, this, [this, id] { onCommand_(id); });
            actions_[id] = a;
            // A null entry keeps topMenus_ in step with bar_.items, so TopLevelMenu takes the same
            // index as Append.
            topMenus_.push_back(nullptr);
        } else {
            target->addSeparator();
            topMenus_.push_back(nullptr);
        }
    }
    if (right_) {
        right_->setVisible(target == right_);
        right_->adjustSize();
        bar->setCornerWidget(right_, Qt::TopRightCorner);   // lays the corner out again
    }
}

bool Menu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        auto* menu = qobject_cast<QMenu*>(watched);
        QAction* active = menu ? menu->activeAction() : nullptr;
        if (active && !active->menu()) {
            for (const auto& [id, a] : actions_) {
                if (a == active) {
                    // Close the open menus first, as choosing the item would.
                    for (QWidget* w = menu; w; w = w->parentWidget()) {
                        // Each nested menu was made with the menu around it as parent, so the walk
                        // up ends at the menu bar.
                        if (auto* m = qobject_cast<QMenu*>(w))
                            m->hide();
                        else
                            break;
                    }
                    // The loop is left right after the call, so a handler that loads another menu,
                    // which empties actions_, does not disturb the iteration.
                    onItemHelp_(id);
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace miruka::platform
