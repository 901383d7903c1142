#pragma once
// The article window's toolbar: 14 buttons of 32 x 32 pixels at the fixed places of
// article_toolbar.h, with their icons (bitmaps 851-865) drawn here.
#include <QWidget>

#include <functional>
#include <map>

class QAbstractButton;

namespace miruka {

class TArticleToolBar : public QWidget {
    Q_OBJECT
public:
    TArticleToolBar(QWidget* parent, std::function<void(int)> onCommand);

    QAbstractButton* Button(int id) const;
    void Enable(int id, bool on);
    bool IsEnabled(int id) const;

    // The icon of a button (bitmap resource `id`), drawn by the program.
    static QIcon IconFor(int id);

private:
    std::map<int, QAbstractButton*> buttons_;
};

}  // namespace miruka
