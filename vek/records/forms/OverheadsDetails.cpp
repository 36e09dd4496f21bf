/*
 * Lists the overhead items with the share worked out for one paddock and season, in a modal
 * dialog. The constructor does the loading: it reads the names, runs the item query and fills the
 * grid and FShares side by side. BrowseYTD later turns those stored rows into one query for the
 * data browser without working the shares out again, so entry r of FShares must belong to grid row
 * r. ShowOverheadsDetails is the way in: it runs the dialog and refreshes the active form
 * afterwards.
 */
#include "vek/records/forms/OverheadsDetails.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/OverheadsGlobal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfmOverheadsDetails::TfmOverheadsDetails(int BudgetID, int PdkID, const QString &Year, bool PaddockIsCurrent,
                                         double Area, double TotalArea, double Amount, const QString &Title,
                                         const QString &CropCode, QWidget *Parent)
    : QDialog(Parent), FBudgetID(BudgetID), FPdkID(PdkID), FYear(Year), FCurrent(PaddockIsCurrent), FArea(Area),
      FTotalArea(TotalArea)
{
    // The crop code has no influence on the rows or the shares.
    Q_UNUSED(CropCode)
    setObjectName(QStringLiteral("fmOverheadsDetails"));
    setWindowTitle(QStringLiteral("General Overheads details..."));
    const QString pdk = dbUtil::GetSQLString(QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = %1").arg(PdkID),
                                             QString(), QString());
    // An ID of 0 or below means no budget: the name stays empty, the grid hides its third column
    // and BrowseYTD leaves the budget out.
    if (BudgetID > 0)
        FBudgetName = dbUtil::GetSQLString(
            QStringLiteral("SELECT PABRName FROM PABR WHERE PABRID = %1").arg(BudgetID), QString(), QString());
    // A title from the caller wins. Without one, paddock North and season 2024 give "North -
    // 2024".
    paTitle = new QLabel(Title.isEmpty() ? pdk + QStringLiteral(" - ") + Year : Title, this);
    paTitle->setObjectName(QStringLiteral("paTitle"));
    paTitle->setAlignment(Qt::AlignCenter);
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(3);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Amount"), QStringLiteral("Budget")});
    Grid->setColumnHidden(2, BudgetID <= 0);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grid->setStyleSheet(QStringLiteral("QTableWidget { selection-background-color: #E6E6FF; }"));
    // The second argument is true only with the viticulture flag set and no budget given.
    std::unique_ptr<TovQuery> items = dbUtil::OpenQuery(
        OverheadsGlobal::BuildOverheadPaddocksSQL(true, Version::Flags().UseViticulture && BudgetID < 1, true),
        dbUtil::ooReRaise);
    for (items->First(); !items->Eof(); items->Next()) {
        const int row = Grid->rowCount();
        Grid->insertRow(row);
        Grid->setItem(row, 0, new QTableWidgetItem(items->FieldByName(QStringLiteral("Pdk"))->AsString()));
        // The item's own PdkID goes in, not the paddock of the dialog. The areas and the budget
        // come from the members set in the initialiser list.
        const double share = ItemShare(items->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                                       items->FieldByName(QStringLiteral("ACCode"))->AsString());
        // The number is kept because the cell holds formatted text only. Exactly one entry must be
        // added per inserted row, since BrowseYTD reads FShares by row number.
        FShares << share;
        auto *amount = new QTableWidgetItem(SysUtils::Format(QStringLiteral("%m"), {share}));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid->setItem(row, 1, amount);
        Grid->setItem(row, 2, new QTableWidgetItem(FBudgetName));
    }
    // The total is the Amount handed in, not a sum of the rows, so a change to ItemShare does not
    // move it.
    laFooter = new QLabel(QStringLiteral("Total :  ") + SysUtils::Format(QStringLiteral("%m"), {Amount}), this);
    laFooter->setObjectName(QStringLiteral("laFooter"));
    laFooter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btBrowseYTD = new QPushButton(QStringLiteral("Browse YTD"), this);
    btBrowseMonths = new QPushButton(QStringLiteral("Browse Months"), this);
    btClose = new QPushButton(QStringLiteral("Close"), this);
    btClose->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btBrowseYTD);
    buttons->addWidget(btBrowseMonths);
    buttons->addStretch();
    buttons->addWidget(btClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paTitle);
    layout->addWidget(Grid, 1);
    layout->addWidget(laFooter);
    layout->addLayout(buttons);
    resize(420, 320);
    // Only this button accepts the dialog; leaving it with Escape makes ShowOverheadsDetails
    // return false.
    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btBrowseYTD, &QPushButton::clicked, this, [this] { BrowseYTD(); });
}

double TfmOverheadsDetails::ItemShare(int ItemPdkID, const QString &ACCode) const
{
    if (!ACCode.trimmed().isEmpty() || !FCurrent)
        return 0;
    return OverheadsGlobal::GetOnFarmProRateredOverheadsForArea(0, FBudgetID, FYear, FArea, FTotalArea, ItemPdkID);
}

void TfmOverheadsDetails::BrowseYTD()
{
    // The item rows with the business, farm, paddock, budget and season they were worked out for.
    const QString client = dbUtil::GetSQLString(
        QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = %1").arg(MultiClient::CurrentClientID), QString(),
        QString());
    std::unique_ptr<TovQuery> pdk = dbUtil::OpenQuery(
        QStringLiteral("SELECT PaddockList.Farm, PaddockList.Pdk FROM PaddockList WHERE PdkID = %1").arg(FPdkID),
        dbUtil::ooReRaise);
    // A paddock that is not found gives empty names instead of a read from an empty result.
    const QString farm = pdk->IsEmpty() ? QString() : pdk->Field(0)->AsString();
    const QString paddock = pdk->IsEmpty() ? QString() : pdk->Field(1)->AsString();
    // Names reach the statement as bound values, whatever quotes they hold.
    QStringList rows;
    // These four values are added once, although the SELECT of each row names them again. Only the
    // item name has a parameter per row.
    dbUtil::TBoundValues values{{QStringLiteral("Client"), client},
                                {QStringLiteral("Farm"), farm},
                                {QStringLiteral("Paddock"), paddock},
                                {QStringLiteral("Season"), FYear}};
    // Bound under the same condition that puts :Budget into the statement, so values and
    // placeholders match.
    if (FBudgetID > 0)
        values.append({QStringLiteral("Budget"), FBudgetName});
    // Each grid row becomes a SELECT of constants, with :Item0 for row 0 and :Item1 for row 1.
    // Such a SELECT yields one row per record of Formulae, so one line per item depends on that
    // table holding one record.
    for (int r = 0; r < Grid->rowCount(); ++r) {
        // The budget column only for a budget.
        rows << QStringLiteral("SELECT :Item%1 AS Item, %2 AS Amount, :Client AS [Business Unit], :Farm AS Farm, "
                               ":Paddock AS Paddock, %3:Season AS Season FROM Formulae")
                    .arg(QString::number(r), dbUtil::FloatToSQL(FShares.value(r)),
                         FBudgetID > 0 ? QStringLiteral(":Budget AS Budget, ") : QString());
        values.append({QStringLiteral("Item%1").arg(r), Grid->item(r, 0)->text()});
    }
    // With no items there would be no statement to open.
    if (rows.isEmpty())
        return;
    TovQuery qryBrowse;
    qryBrowse.SetDatabaseName(dbUtil::CurrentDataAlias);
    // UNION ALL keeps two items of the same name and share as two rows, where UNION would merge
    // them.
    qryBrowse.SetSQL(rows.join(QStringLiteral(" UNION ALL ")));
    dbUtil::BindValues(qryBrowse, values);
    qryBrowse.Open();
    BrowseView::BrowseDataset(QStringLiteral("Browse General Overhead details for the selected Area..."), &qryBrowse,
                              {});
    // The query is local and closed here, so the browser must be finished with it when
    // BrowseDataset returns.
    qryBrowse.Close();
}

namespace OverheadsGlobal {

bool ShowOverheadsDetails(int BudgetID, int PdkID, const QString &Year, bool PaddockIsCurrent, double Area,
                          double TotalArea, double Amount, const QString &Title, const QString &CropCode)
{
    TfmOverheadsDetails form(BudgetID, PdkID, Year, PaddockIsCurrent, Area, TotalArea, Amount, Title, CropCode,
                             QApplication::activeWindow());
    const bool ok = form.exec() == QDialog::Accepted;
    Global::ResetBusyCursor();
    // The refresh follows however the dialog was closed; the result only reports which way it was.
    Global::RefreshActiveForm(false);
    return ok;
}

} // namespace OverheadsGlobal
