/*
 * Looks up an animal's replaced IDs in a transfer table and lists them in a modal window. The two
 * static methods differ just in the column, table and wording they hand to ShowHistory, which
 * builds the form, has Load fill the grid and then decides between the window and a message.
 */
#include "vek/animals/forms/VIDHistoryForm.h"

#include "vek/animals/forms/RegisterFormUtils.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Loads before showing, since the row count decides what appears: with no rows the user gets the
// None text and the form is dropped unseen.
void ShowHistory(const QString &Caption, const QString &Column, const QString &Table, const QString &ColumnLabel,
                 const QString &None, const QString &Title, int AnimalID)
{
    TfmSA_VIDHistory form;
    form.setWindowTitle(Caption);
    form.pnlTitle->setText(Title);
    if (form.Load(Column, Table, ColumnLabel, AnimalID) == 0) {
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Information"), None, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    KeyForms::ShowModal(&form);
}

} // namespace

TfmSA_VIDHistory::TfmSA_VIDHistory(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmSA_VIDHistory"));
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    RegisterFormUtils::MakeTitle(pnlTitle);
    layout->addWidget(pnlTitle);
    grdHistory = new QTableWidget(this);
    grdHistory->setObjectName(QStringLiteral("grdHistory"));
    grdHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHistory->verticalHeader()->hide();
    layout->addWidget(grdHistory, 1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    resize(360, 300);
}

// Column and table names cannot be bound as query parameters, so they are put into the SQL text
// and must be plain identifiers, as the literals from both callers are. The animal's number is
// bound. Fields are read by position, so the date must stay first in the SELECT.
int TfmSA_VIDHistory::Load(const QString &Column, const QString &Table, const QString &ColumnLabel, int AnimalID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TransferDate, %1 AS OldID FROM %2 WHERE (AnimalID = :AnimalID) ORDER BY TransferDate "
                       "DESC")
            .arg(Column, Table),
        {{QStringLiteral("AnimalID"), AnimalID}});
    // A "~" in a grid heading breaks it into two lines.
    grdHistory->setColumnCount(2);
    grdHistory->setHorizontalHeaderLabels(
        {QStringLiteral("Transfer\nDate"), QString(ColumnLabel).replace(QLatin1Char('~'), QLatin1Char('\n'))});
    // Widths follow the font: at an average of 7 pixels a character the columns become 82 and 152
    // pixels wide.
    const int charWidth = fontMetrics().averageCharWidth();
    grdHistory->setColumnWidth(0, 10 * charWidth + 12);
    grdHistory->setColumnWidth(1, 20 * charWidth + 12);
    int row = 0;
    for (q->First(); !q->Eof(); q->Next(), ++row) {
        // The grid grows row by row as the query is read; the row must exist before items are put
        // in it. The table takes ownership of the items.
        grdHistory->setRowCount(row + 1);
        grdHistory->setItem(row, 0, new QTableWidgetItem(SysUtils::DateToStr(q->Field(0)->AsDateTime())));
        grdHistory->setItem(row, 1, new QTableWidgetItem(q->Field(1)->AsString()));
    }
    // After the loop row equals the number of records read, and 0 tells ShowHistory to show its
    // message instead.
    return row;
}

void TfmSA_VIDHistory::ShowVisualIDHistory(const QString &Title, int AnimalID)
{
    ShowHistory(QStringLiteral("Visual ID History"), QStringLiteral("OriginalVisualID"),
                QStringLiteral("SA_VID_Transfer"), QStringLiteral("Old~Visual ID"),
                QStringLiteral("There is no Visual ID History for this animal."), Title, AnimalID);
}

void TfmSA_VIDHistory::ShowElectronicIDHistory(const QString &Title, int AnimalID)
{
    ShowHistory(QStringLiteral("Electronic ID History"), QStringLiteral("OriginalEID"),
                QStringLiteral("SA_EID_Transfer"), QStringLiteral("Old~Electronic ID"),
                QStringLiteral("There is no Electronic ID History for this animal."), Title, AnimalID);
}
