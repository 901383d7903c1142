/*
 * Lays out a fixed version text between two icons above a single button, and gives each of these
 * controls a numeric id through platform::SetControlId.
 */
#include "dialogs/version_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/modal.h"
#include "platform/resources.h"
#include "platform/text.h"

namespace miruka {

namespace {

QLabel* IconLabel(QWidget* parent, int id)
{
    // The id serves twice: it picks the picture, so 500 loads icons/500.png, and it becomes the
    // label's control id.
    auto* label = new QLabel(parent);
    label->setPixmap(QIcon(QString::fromStdString(platform::ResourcePath("icons/" + std::to_string(id) + ".png"))).pixmap(32, 32));
    platform::SetControlId(label, id);
    return label;
}

}  // namespace

TVersionDlg::TVersionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(platform::ToScreen("MIRUKA for windows'32"));
    auto* text = new QLabel(platform::ToScreen("MIRUKA for Windows'32 Ver2.3\n"
                                               "PC-VAN・NIFTY-Serve ログ閲覧ソフト"), this);
    platform::SetControlId(text, kVersionTextId);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    platform::SetControlId(ok, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(IconLabel(this, 500));
    // Stretch 1 gives the text the spare width, so the icons keep to the edges.
    row->addWidget(text, 1);
    row->addWidget(IconLabel(this, 510));
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(ok, 0, Qt::AlignHCenter);
}

}  // namespace miruka
