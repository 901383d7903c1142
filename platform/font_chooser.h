#pragma once
// The font chooser of the font settings. Only faces whose characters sit in fixed
// cells are offered: the fixed-pitch faces, and also the Japanese gothics whose
// half-width characters share one width and whose full-width ones are twice as wide
// (IPAGothic and its kind), which fontconfig calls "dual" rather than "mono" and
// Qt's own font dialog therefore leaves out.
#include <QDialog>
#include <QFont>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace miruka::platform {

// True when every printable ASCII character of `family` has one advance.
bool IsFixedCellFamily(const QString& family);
// The installed families that IsFixedCellFamily accepts, sorted.
QStringList FixedCellFamilies();

class FontChooser : public QDialog {
    Q_OBJECT

public:
    explicit FontChooser(const QFont& start, QWidget* parent = nullptr);
    QFont SelectedFont() const;
    // Selects `family`, `style` and `pointSize` as a user would; false when the family
    // is not offered.
    bool Select(const QString& family, const QString& style, int pointSize);

private:
    void ShowStyles();
    void ShowSample();

    QListWidget* families_;
    QComboBox* styles_;
    QSpinBox* size_;
    QLabel* sample_;
};

}  // namespace miruka::platform
