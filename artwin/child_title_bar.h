#pragma once
// TChildTitleBar: the title bar pane of an article window, one line showing the
// article's title line in a sunken field.
#include <QFont>
#include <QWidget>

#include <string>

namespace miruka {

class TChildTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TChildTitleBar(QWidget* parent);

    // The title text, cp932, at most 255 bytes.
    void SetText(const std::string& cp932);
    const std::string& Text() const { return text_; }
    void SetTitleFont(const QFont& font) { font_ = font; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
    QFont font_;
};

}  // namespace miruka
