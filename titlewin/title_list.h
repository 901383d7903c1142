#pragma once
// TTitleList: the title list (control 501), an owner-drawn virtual list. It holds only
// the store indexes of the shown titles as item data and asks for the text and colour
// of a row when it paints it, so only the visible rows cost anything.
#include <QAbstractScrollArea>
#include <QColor>

#include <functional>
#include <string>
#include <vector>

namespace miruka {

// The control id of the title list in its window.
constexpr int kTitleListId = 501;

class TTitleList : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Row {
        std::string text;   // cp932
        QColor color;
    };
    using RowSource = std::function<Row(int storeIndex)>;

    explicit TTitleList(QWidget* parent);

    void SetRowSource(RowSource source) { source_ = std::move(source); }
    void SetColors(const QColor& background, const QColor& selectedBack, const QColor& selectedText);
    void SetTitleFont(const QFont& font, int itemHeight);
    int ItemHeight() const { return itemHeight_; }

    // The items: store indexes in list order.
    void SetItems(std::vector<int> storeIndexes);
    void Clear() { SetItems({}); }
    int Count() const { return static_cast<int>(items_.size()); }
    int ItemData(int row) const { return items_[row]; }

    // The selected row, -1 for none. Selecting scrolls the row into view the way a
    // list box does (as little as possible) and sends no notification.
    int CurrentRow() const { return current_; }
    void SelectRow(int row);
    void ClearSelection();
    int TopRow() const;
    int RowsPerPage() const;

    // The text of a row as drawn (tests, reports), and its text and colour.
    std::string RowText(int row) const;
    Row RowAt(int row) const;
    void RepaintRows();

signals:
    // The user changed the selection (click, Up, Down).
    void SelectionChanged(int row);
    // A double click on a row; ctrl when Ctrl was held.
    void RowActivated(int row, bool ctrl);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int RowAtY(int y) const;
    void UpdateScrollRange();
    void UserSelect(int row);

    std::vector<int> items_;
    RowSource source_;
    int current_ = -1;
    int itemHeight_ = 16;
    QColor background_{Qt::white};
    QColor selectedBack_{Qt::darkBlue};
    QColor selectedText_{Qt::white};
};

}  // namespace miruka
