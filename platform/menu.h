#pragma once
// Menus built from the menu resources (resources/menus.rc, e.g. MAINMENU, TITLEMENU):
// pop-ups, items with their command ids, separators. A window's menu bar is driven by
// command id: Enable, Check, Relabel, and TopLevelCount ("at most 4 top-level items"
// means no log is loaded). A top-level text that starts with "\b" is put at the right
// end of the bar. Texts are cp932; "\t" separates the key shown at the right.
//
// F1 on a highlighted item asks the window for that command's help (onItemHelp)
// instead of choosing it; choosing an item sends its id to onCommand; opening a pop-up
// calls onPopup first.
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace miruka::platform {

struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;
    std::string text;            // cp932
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> items; // of a pop-up
};

// Parses one menu of the resource text; the returned item is the bar (a pop-up whose
// items are the top-level entries). False when the menu is not in the resources.
bool LoadMenuResource(const std::string& name, MenuItem& bar);
bool ParseMenuResource(const std::string& utf8, const std::string& name, MenuItem& bar);

class Menu : public QObject {
    Q_OBJECT
public:
    Menu(QMainWindow* frame, std::function<void(int)> onCommand, std::function<void(int)> onItemHelp);
    ~Menu() override;

    // Replaces the whole bar by a menu resource. False when it does not exist.
    bool Load(const std::string& name);
    const std::string& Name() const { return name_; }

    int TopLevelCount() const { return static_cast<int>(bar_.items.size()); }
    bool Has(int id) const { return Find(id) != nullptr; }
    bool Enable(int id, bool on);
    bool Check(int id, bool on);
    // Checks the item of group[chosen] and unchecks the group's other items.
    template <size_t N>
    void CheckOneOf(const int (&group)[N], int chosen)
    {
        for (size_t i = 0; i < N; ++i) Check(group[i], static_cast<int>(i) == chosen);
    }
    bool Relabel(int id, const std::string& text);
    bool IsEnabled(int id) const;
    bool IsChecked(int id) const;
    std::string Label(int id) const;

    // Items of a pop-up by position (the pop-up given as its path of positions from the bar).
    const MenuItem* Item(const std::vector<int>& path) const;
    bool CheckAt(const std::vector<int>& path, bool on);
    void Append(int topLevel, const MenuItem& item);

    void SetPopupHandler(std::function<void()> onPopup) { onPopup_ = std::move(onPopup); }

    // For tests: the Qt menu of a top-level pop-up, the action of a command.
    QMenu* TopLevelMenu(int index) const;
    QAction* Action(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuItem* Find(int id);
    const MenuItem* Find(int id) const;
    MenuItem* At(const std::vector<int>& path);
    void Rebuild();
    void Fill(QMenu* menu, const MenuItem& popup);
    QMenu* NewMenu(const MenuItem& popup, QWidget* parent);

    QMainWindow* frame_;
    std::function<void(int)> onCommand_;
    std::function<void(int)> onItemHelp_;
    std::function<void()> onPopup_;
    std::string name_;
    MenuItem bar_;
    QMenuBar* right_ = nullptr;
    std::vector<QMenu*> topMenus_;
    std::vector<QPointer<QMenu>> ownedMenus_;
    std::map<int, QAction*> actions_;
};

}  // namespace miruka::platform
