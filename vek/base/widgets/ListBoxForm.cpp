/*
 * Lays out a fixed-size dialog by hand and runs it for one call of ShowListBox: build, preselect,
 * show, read the rows back. It is shown through KeyForms::ShowModal, so a runner installed there
 * answers for this dialog as well. The widgets are children of the dialog and go with it.
 */
#include "vek/base/widgets/ListBoxForm.h"

#include "vek/base/widgets/KeyForms.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TListBoxForm::TListBoxForm(const QString &Caption, const QString &Title, const QString &Text, const QStringList &Items,
                           QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("ListBoxForm"));
    setWindowTitle(Caption);
    setFixedSize(420, 360);
    lblTitle = new QLabel(Title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(10, 8, 400, 20);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblText = new QLabel(Text, this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setGeometry(10, 30, 400, 36);
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbItems = new QListWidget(this);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    lbItems->setGeometry(10, 70, 400, 240);
    // A click toggles one row and leaves the others alone. SelectAll depends on this mode too:
    // under single selection each setSelected(true) would drop the row before it.
    lbItems->setSelectionMode(QAbstractItemView::MultiSelection);
    lbItems->addItems(Items);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(240, 320, 80, 28);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(330, 320, 80, 28);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QList<int> TListBoxForm::SelectedRows() const
{
    QList<int> rows;
    // Walking by index gives ascending rows whatever order they were clicked in: clicking row 2,
    // then row 0 gives 0, 2.
    for (int i = 0; i < lbItems->count(); ++i)
        if (lbItems->item(i)->isSelected())
            rows << i;
    return rows;
}

void TListBoxForm::SelectAll(bool Select)
{
    for (int i = 0; i < lbItems->count(); ++i)
        lbItems->item(i)->setSelected(Select);
}

namespace ListBoxForm {

QList<int> ShowListBox(const QString &Caption, const QString &Title, const QString &Text, const QStringList &Items,
                       bool AllSelected, bool *Accepted)
{
    TListBoxForm form(Caption, Title, Text, Items, QApplication::activeWindow());
    form.SelectAll(AllSelected);
    const int result = KeyForms::ShowModal(&form);
    // QDialog::Accepted is 1; any other result, a runner's included, counts as not accepted. The
    // rows come back either way, so a caller that passes no Accepted cannot tell Cancel from OK.
    if (Accepted)
        *Accepted = result == QDialog::Accepted;
    return form.SelectedRows();
}

} // namespace ListBoxForm
