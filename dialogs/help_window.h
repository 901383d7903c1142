#pragma once
// THelpWindow: the tip that names the toolbar button under the mouse pointer. A
// borderless yellow box with one line of text, shown without taking the focus. It
// stays until its owner closes it.
#include <QWidget>

#include <string>

namespace miruka {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    // `text` (cp932, at most 127 bytes) at (x, y) in screen pixels.
    THelpWindow(QWidget* parent, const std::string& text, int x, int y);

    const std::string& Text() const { return text_; }

    // The tip font: 13 pixels high, normal weight, the fixed-pitch CJK font standing
    // for the Shift-JIS gothic face.
    static QFont TipFont();

    // The first open window of the class "THelpWindow", or null.
    static THelpWindow* FindOpen();
    // Destroys the first open tip window; true when there was one.
    static bool CloseFirst();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click closes the tip by hand.
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::string text_;
};

}  // namespace miruka
