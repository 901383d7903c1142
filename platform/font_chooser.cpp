/*
 * Lets the user pick a family, style and point size among families judged to have fixed cells. A
 * change of family refills the style list, and changes of family, style or size redraw the sample
 * through SelectedFont(). The constructor connects these signals before it selects the start font,
 * so that first selection already fills the styles and the sample.
 */
#include "platform/font_chooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace miruka::platform {

namespace {

constexpr int kSmallestPoint = 6;
constexpr int kLargestPoint = 72;

// Half-width, full-width and kana sample text, so a user sees how titles line up.
const QString kSampleText = QStringLiteral(u"AaBb 0123 ｱｲｳ\nＡａあいう 亜唖");

}  // namespace

bool IsFixedCellFamily(const QString& family)
{
    if (QFontDatabase::isFixedPitch(family))
        return true;
    QFont font(family);
    font.setPixelSize(32);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return false;     // not installed under that name: a substitute would be measured
    const QFontMetrics metrics(font);
    int advance = -1;
    // The first width sets the measure for the rest: widths 16, 16, 17 end the test at the third
    // character. A missing glyph also refuses the family, as its width would come from another
    // font.
    for (char16_t c = u'!'; c <= u'~'; ++c) {
        if (!metrics.inFont(QChar(c)))
            return false;
        const int width = metrics.horizontalAdvance(QChar(c));
        if (advance < 0)
            advance = width;
        else if (width != advance)
            return false;
    }
    return advance > 0;
}

QStringList FixedCellFamilies()
{
    QStringList list;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family) && IsFixedCellFamily(family))
            list << family;
    list.sort(Qt::CaseInsensitive);
    return list;
}

FontChooser::FontChooser(const QFont& start, QWidget* parent)
    : QDialog(parent), families_(new QListWidget), styles_(new QComboBox), size_(new QSpinBox),
      sample_(new QLabel)
{
    setWindowTitle(tr("Font"));
    families_->addItems(FixedCellFamilies());
    size_->setRange(kSmallestPoint, kLargestPoint);
    sample_->setMinimumHeight(80);
    sample_->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(tr("Style"), styles_);
    form->addRow(tr("Size"), size_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(families_, 1);
    layout->addLayout(form);
    layout->addWidget(sample_);
    layout->addWidget(buttons);

    connect(families_, &QListWidget::currentRowChanged, this, [this] { ShowStyles(); });
    connect(styles_, &QComboBox::currentIndexChanged, this, [this] { ShowSample(); });
    connect(size_, &QSpinBox::valueChanged, this, [this] { ShowSample(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(families_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    // A font sized in pixels has a pointSize() of -1, so its size in points is then taken from
    // QFontInfo.
    const int points = start.pointSize() > 0 ? start.pointSize()
                                              : QFontInfo(start).pointSize();
    if (!Select(QFontInfo(start).family(), QFontDatabase::styleString(start), points)
        && families_->count() > 0)
        families_->setCurrentRow(0);
}

bool FontChooser::Select(const QString& family, const QString& style, int pointSize)
{
    const QList<QListWidgetItem*> found = families_->findItems(family, Qt::MatchFixedString);
    // The size is set even when the family turns out not to be offered. The spin box clamps it to
    // its range, so 96 becomes 72.
    size_->setValue(pointSize);
    if (found.isEmpty())
        return false;
    // This must come before the style lookup: the row change runs ShowStyles(), which fills
    // styles_ for the new family. If `style` is not among them, the one ShowStyles() chose stays.
    families_->setCurrentItem(found.first());
    if (const int at = styles_->findText(style); at >= 0)
        styles_->setCurrentIndex(at);
    return true;
}

QFont FontChooser::SelectedFont() const
{
    const QListWidgetItem* item = families_->currentItem();
    if (!item)
        return font();
    QFont chosen = QFontDatabase::font(item->text(), styles_->currentText(), size_->value());
    // The database may answer with a default font when it has no match, so the chosen family and
    // size are set again.
    chosen.setFamily(item->text());
    chosen.setPointSize(size_->value());
    return chosen;
}

void FontChooser::ShowStyles()
{
    const QString keep = styles_->currentText();
    const QListWidgetItem* item = families_->currentItem();
    // Without the blocker, clear() and addItems() would redraw the sample from a half-filled list;
    // the call at the end redraws it once.
    QSignalBlocker quiet(styles_);
    styles_->clear();
    if (item)
        styles_->addItems(QFontDatabase::styles(item->text()));
    const int at = styles_->findText(keep);
    // A style of the same name is kept across families, otherwise the first is taken.
    styles_->setCurrentIndex(at >= 0 ? at : 0);
    ShowSample();
}

void FontChooser::ShowSample()
{
    sample_->setFont(SelectedFont());
    sample_->setText(kSampleText);
}

}  // namespace miruka::platform
