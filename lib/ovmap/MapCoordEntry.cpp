#include "lib/ovmap/MapCoordEntry.h"

#include "lib/ovglob/AppHooks.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMapCoordEntryForm::TMapCoordEntryForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapCoordEntryForm"));
    setWindowTitle(QStringLiteral("Coordinates Entry"));
    auto *form = new QFormLayout;
    ViewWidth = new QLineEdit(this);
    ViewWidth->setObjectName(QStringLiteral("ViewWidth"));
    North = new QLineEdit(this);
    North->setObjectName(QStringLiteral("North"));
    East = new QLineEdit(this);
    East->setObjectName(QStringLiteral("East"));
    form->addRow(QStringLiteral("View Width:"), ViewWidth);
    form->addRow(QStringLiteral("Latitude / Northing:"), North);
    form->addRow(QStringLiteral("Longitude / Easting:"), East);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnOK, btnCancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    for (QWidget *w : {static_cast<QWidget *>(ViewWidth), static_cast<QWidget *>(North),
                       static_cast<QWidget *>(East), static_cast<QWidget *>(btnOK), static_cast<QWidget *>(btnCancel)})
        w->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ViewWidth->setFocus();
}

bool TMapCoordEntryForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TMapCoordEntryForm::OKClick()
{
    const auto read = [](QLineEdit *Edit) {
        Edit->setFocus();
        return SysUtils::StrToFloat(Edit->text().trimmed());
    };
    const double w = read(ViewWidth);
    const double n = read(North);
    const double e = read(East);
    TMapRect r = Rect;
    r.North = n + w / 2;
    r.South = n - w / 2;
    r.East = e + w / 2;
    r.West = e - w / 2;
    if (!(r.North > r.South))
        throw Exception(QStringLiteral("North must be a larger value than South"));
    if (!(r.East > r.West))
        throw Exception(QStringLiteral("East must be a larger value than West"));
    Rect = r;
    accept();
}

namespace MapCoordEntry {

bool MapCoordEntryDialog(TMapRect &Rect)
{
    TMapCoordEntryForm form;
    form.Rect = Rect;
    if (form.exec() != QDialog::Accepted)
        return false;
    Rect = form.Rect;
    return true;
}

} // namespace MapCoordEntry
