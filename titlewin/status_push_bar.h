#pragma once
// TStatusPushBar: the status line of the title window. Its text is drawn engraved, and
// its first four segments act as buttons (the window decides what a click does).
#include <QWidget>

#include <functional>
#include <string>

namespace miruka {

class TStatusPushBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusPushBar(QWidget* parent);

    // Repaints the whole line unless `repaint` is false (the caller repaints a part).
    void SetText(const std::string& cp932, bool repaint = true);
    const std::string& Text() const { return text_; }
    void SetStatusFont(const QFont& font);

    // Width of a cp932 text in the status font.
    int TextWidth(const std::string& cp932) const;
    // The click segment (1 to 4) at x, 0 for none.
    int SegmentAt(int x) const;

    // Repaints only what lies right of `before` (the text before the mark count).
    void RepaintFrom(const std::string& before);

    std::function<void(int x)> onLeftClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::string text_;
};

}  // namespace miruka
