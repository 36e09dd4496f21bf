/*
 * Shows and stores the pasture defaults: season months, watch points, nitrogen response, and
 * twelve monthly growth rates and intakes. LoadPastureSettings fills the page from the settings
 * and two tables, and SavePastureSettings writes it all back. The grids start at the season break
 * month rather than January, so each column's calendar month is kept in the heading cell of sgPGR,
 * and reading or writing a value by month goes through ColumnMonth. FLoading keeps the change
 * handlers quiet while code fills the controls. Calculate only changes the cells, while
 * ApplyToEveryPaddock writes the growth rates to the paddocks' own table at once.
 */
#include "vek/shell/PastureSettings.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/InputRules.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/db/Country.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/base/VekMessage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

// Numbers in SQL text and in the NResponse setting always use "." as decimal point.
QString Dot(double Value)
{
    return dbUtil::FormatFloatSQL(QStringLiteral("0.0"), Value);
}

// Text for the screen, with one decimal in the user's number format. Use Dot for anything that is
// stored or put into SQL.
QString Shown(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("0.0"), Value);
}

// A missing cell, an empty one and text that is no number all count as 0.
double CellNumber(const QTableWidgetItem *Item)
{
    return Item ? SysUtils::StrToFloatDef(Item->text().trimmed(), 0) : 0;
}

QTableWidgetItem *Cell(const QString &Text)
{
    auto *item = new QTableWidgetItem(Text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QSpinBox *WatchPoint(QWidget *Parent)
{
    auto *s = new QSpinBox(Parent);
    s->setRange(0, 100000);
    return s;
}

void SelectMonth(QComboBox *Combo, int Month)
{
    // A month that is not in the list gives index -1, which leaves the combo box with nothing
    // selected; SelectedMonth then falls back to its default.
    const int index = Combo->findData(Month);
    Combo->setCurrentIndex(index);
}

int SelectedMonth(const QComboBox *Combo, int Default)
{
    bool ok = false;
    // With nothing selected the data is invalid, the conversion fails and the default is returned,
    // so callers get a month from 1 to 12 as long as their default is one.
    const int month = Combo->currentData().toInt(&ok);
    return ok && month >= 1 && month <= 12 ? month : Default;
}

} // namespace

TPastureSettingsPage::TPastureSettingsPage(QWidget *Parent) : QWidget(Parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    cbSeasonBreak = new QComboBox(this);
    cbGSEnd = new QComboBox(this);
    seFOOAtBreak = WatchPoint(this);
    seFOOLow = WatchPoint(this);
    seFOOHigh = WatchPoint(this);
    seFOOResidual = WatchPoint(this);
    edNResponse = new QLineEdit(this);
    seNResponsePeriod = new QSpinBox(this);
    seNResponsePeriod->setRange(0, 12);
    // The labels are created without text because the wording depends on the country;
    // LoadPastureSettings sets it.
    for (auto [label, field] : {std::pair{&laSeasonBreak, static_cast<QWidget *>(cbSeasonBreak)},
                                std::pair{&laGSEnd, static_cast<QWidget *>(cbGSEnd)},
                                std::pair{&laFOOAtBreak, static_cast<QWidget *>(seFOOAtBreak)},
                                std::pair{&laFOOLow, static_cast<QWidget *>(seFOOLow)},
                                std::pair{&laFOOHigh, static_cast<QWidget *>(seFOOHigh)},
                                std::pair{&laFOOResidual, static_cast<QWidget *>(seFOOResidual)}}) {
        *label = new QLabel(this);
        form->addRow(*label, field);
    }

    paDefaultPGR = new QWidget(this);
    auto *grids = new QVBoxLayout(paDefaultPGR);
    grids->addWidget(new QLabel(QStringLiteral("Default Pasture Growth Rates"), paDefaultPGR));
    sgPGR = new QTableWidget(2, 12, paDefaultPGR);
    laIntake = new QLabel(paDefaultPGR);
    sgIntake = new QTableWidget(1, 12, paDefaultPGR);
    for (QTableWidget *grid : {sgPGR, sgIntake}) {
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setDefaultSectionSize(44);
        grid->setFixedHeight(grid->rowCount() * 24 + 4);
        grid->verticalHeader()->setDefaultSectionSize(24);
    }
    auto *nitrogen = new QFormLayout;
    nitrogen->addRow(QStringLiteral("Default PGR response to 1 Kg of Nitrogen"), edNResponse);
    nitrogen->addRow(QStringLiteral("Nitrogen PGR response period (Months)"), seNResponsePeriod);
    auto *buttons = new QHBoxLayout;
    btCalculate = new QPushButton(QStringLiteral("Calculate"), paDefaultPGR);
    btApplyAll = new QPushButton(QStringLiteral("Apply to every Paddock"), paDefaultPGR);
    buttons->addWidget(btCalculate);
    buttons->addWidget(btApplyAll);
    buttons->addStretch();
    grids->addWidget(sgPGR);
    grids->addLayout(buttons);
    grids->addWidget(laIntake);
    grids->addWidget(sgIntake);
    grids->addLayout(nitrogen);
    layout->addWidget(paDefaultPGR);
    layout->addStretch();

    // The cells must exist before the handlers below are connected and before GrowthRate, Intake
    // or ColumnMonth is called, since the code writes into existing items and does not create them
    // later.
    for (int col = 0; col < 12; ++col) {
        sgPGR->setItem(0, col, Cell(QString()));
        // Heading cells are enabled but neither editable nor selectable, so the user can't
        // overwrite a month name.
        sgPGR->item(0, col)->setFlags(Qt::ItemIsEnabled);
        sgPGR->setItem(1, col, Cell(Shown(0)));
        sgIntake->setItem(0, col, Cell(Shown(0)));
    }

    // A new season break moves the months to other columns and takes the typed values along. The
    // change signals raised while the page loads are ignored.
    connect(cbSeasonBreak, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            ArrangeMonths(true);
    });
    // A rate or an intake typed is one its column may hold, refused when the cell is left.
    NumberBoxes::RuleCells(sgPGR, InputRules::ForColumn(QStringLiteral("PGRDefaults"), QStringLiteral("PGR")),
                           QStringLiteral("Default Pasture Growth Rate"));
    NumberBoxes::RuleCells(sgIntake, InputRules::ForColumn(QStringLiteral("IntakeDefaults"), QStringLiteral("InTake")),
                           QStringLiteral("Default Daily Intake"));
    // An edited value shows as a number with one decimal (0.0 when it is none).
    for (QTableWidget *grid : {sgPGR, sgIntake})
        connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem *Item) {
            // Row 0 of sgPGR holds month names, which would otherwise be turned into "0.0".
            if (FLoading || (grid == sgPGR && Item->row() == 0))
                return;
            // Typing 2 turns the cell into "2.0". Setting the text raises itemChanged again, and
            // the comparison ends that second pass because the text already matches.
            const QString text = Shown(CellNumber(Item));
            if (Item->text() != text)
                Item->setText(text);
        });
    connect(btCalculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(btApplyAll, &QPushButton::clicked, this, [this] { ApplyToEveryPaddock(); });
}

// The month a column stands for, read from the heading's user data and not from its displayed
// name. It holds for both grids, as sgIntake has no heading row. Before ArrangeMonths has run for
// the first time the result is 0.
int TPastureSettingsPage::ColumnMonth(int Col) const
{
    return sgPGR->item(0, Col)->data(Qt::UserRole).toInt();
}

double TPastureSettingsPage::GrowthRate(int Col) const
{
    return CellNumber(sgPGR->item(1, Col));
}

double TPastureSettingsPage::Intake(int Col) const
{
    return CellNumber(sgIntake->item(0, Col));
}

// The order matters: the month lists are filled first, then the season break is selected, then
// ArrangeMonths assigns months to columns, and only then can the monthly values be placed.
void TPastureSettingsPage::LoadPastureSettings(bool Livestock, bool Admin)
{
    FLoading = true;
    const TCountry *country = Country::CountryObject();
    // Chooses between the "Pasture Cover" and "Food On Offer" wording; the settings behind the
    // labels are the same either way.
    const bool cover = country && country->IsCountry(1);
    laFOOAtBreak->setText(cover ? QStringLiteral("Optimum Pasture Cover at Start of Season")
                                : QStringLiteral("Optimum Food On Offer at Break of Season Before Grazing (Kg DM/Ha)"));
    laFOOLow->setText(cover ? QStringLiteral("Pasture Cover - Low Watch Point")
                            : QStringLiteral("Food On Offer - Low Watch Point (Kg DM/Ha)"));
    laFOOHigh->setText(cover ? QStringLiteral("Pasture Cover - High Watch Point")
                             : QStringLiteral("Food On Offer - High Watch Point (Kg DM/Ha)"));
    laFOOResidual->setText(cover
                               ? QStringLiteral("Optimum Residual Pasture Cover at the End of the Season")
                               : QStringLiteral("Optimum Residual Food On Offer at the End of the Season (Kg DM/Ha)"));
    laSeasonBreak->setText(cover ? QStringLiteral("Start of Season Month") : QStringLiteral("\"Season Break\" month"));
    laGSEnd->setText(cover ? QStringLiteral("End of Season Month") : QStringLiteral("End of Growing Season Month"));

    Global::FillObjectWithMonthNames(cbSeasonBreak, true);
    Global::FillObjectWithMonthNames(cbGSEnd, true);
    // The fallback months 4 and 10 are repeated in SavePastureSettings for an empty selection, so
    // change both places together.
    SelectMonth(cbSeasonBreak, ConfigFiler::GetConfigInteger(3, QStringLiteral("SeasonBreak"), 4));
    SelectMonth(cbGSEnd, ConfigFiler::GetConfigInteger(3, QStringLiteral("GSEnd"), 10));
    seFOOAtBreak->setValue(ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOAtBreak"), 500));
    seFOOLow->setValue(ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOLow"), 500));
    seFOOHigh->setValue(ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOHigh"), 2500));
    seFOOResidual->setValue(ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOResidual"), 2000));

    // The cells hold no loaded values yet, so nothing is carried over; this only sets the headings
    // that ColumnMonth reads below.
    ArrangeMonths(false);
    const struct {
        const char *SQL;
        QTableWidget *Grid;
        int Row;
        // The value shown for a month without a row in the table: 0.0 for growth, 1.9 for intake.
        double Missing;
    } tables[] = {{"SELECT TheMonth, PGR FROM PGRDefaults ORDER BY TheMonth", sgPGR, 1, 0.0},
                  {"SELECT TheMonth, Intake FROM IntakeDefaults ORDER BY TheMonth", sgIntake, 0, 1.9}};
    for (const auto &t : tables) {
        // Indexed directly by month, so element 0 stays unused. The optional tells a stored 0 from
        // a month without a row: a stored intake of 0 shows as 0.0, a missing one as 1.9.
        std::array<std::optional<double>, 13> values;
        auto query = dbUtil::OpenQuery(QString::fromLatin1(t.SQL), dbUtil::ooReRaise);
        for (query->First(); !query->Eof(); query->Next()) {
            const int month = query->Field(0)->AsInteger();
            // Rows with a month outside 1 to 12 are passed over, which also keeps the array index
            // in range. If a month occurs twice, the row read last counts.
            if (month >= 1 && month <= 12)
                values[month] = query->Field(1)->AsFloat();
        }
        for (int col = 0; col < 12; ++col)
            t.Grid->item(t.Row, col)->setText(Shown(values[ColumnMonth(col)].value_or(t.Missing)));
    }

    // Stored with "." as decimal point whatever the user's formats.
    double response = 0;
    // A setting that can't be read as a number gives 0, while a setting that does not exist gives
    // 19.
    if (!SysUtils::TryStrToFloat(ConfigFiler::GetConfigString(3, QStringLiteral("NResponse"), QStringLiteral("19")),
                                 response, TFormatSettings::Australian()))
        response = 0;
    edNResponse->setText(Shown(response));
    seNResponsePeriod->setValue(ConfigFiler::GetConfigInteger(3, QStringLiteral("NResponsePeriod"), 2));

    laIntake->setText(QStringLiteral("Default Daily Intake of 1 ") + Global::LivestockUnitLabel());
    laIntake->setEnabled(Admin);
    // Hides the grids, both buttons and the nitrogen fields together. The hidden controls are
    // still filled here, and SavePastureSettings still writes them.
    paDefaultPGR->setVisible(Livestock);
    FLoading = false;
}

// Gives the twelve columns their months, beginning with the season break. With Keep, the values
// follow their month to its new column; without it only the headings change.
void TPastureSettingsPage::ArrangeMonths(bool Keep)
{
    std::array<double, 13> growth{}, intake{};
    if (Keep)
        for (int col = 0; col < 12; ++col) {
            // The values are collected by month while the headings still show the old order; once
            // the headings are rewritten, the link between column and month is lost.
            const int month = ColumnMonth(col);
            if (month >= 1 && month <= 12) {
                growth[month] = GrowthRate(col);
                intake[month] = Intake(col);
            }
        }
    // The former state is restored at the end instead of being set to false, because
    // LoadPastureSettings calls this while its own loading is still under way.
    const bool loading = FLoading;
    FLoading = true;
    const int start = SelectedMonth(cbSeasonBreak, 4);
    for (int col = 0; col < 12; ++col) {
        // Counts on from the start month and wraps after December. With a start of 4, column 0
        // gives 4, column 8 gives (3 + 8) % 12 + 1 = 12, and column 9 gives 12 % 12 + 1 = 1.
        const int month = (start - 1 + col) % 12 + 1;
        QTableWidgetItem *head = sgPGR->item(0, col);
        head->setText(SysUtils::FormatSettings().ShortMonthNames[month - 1]);
        head->setData(Qt::UserRole, month);
        if (Keep) {
            sgPGR->item(1, col)->setText(Shown(growth[month]));
            sgIntake->item(0, col)->setText(Shown(intake[month]));
        }
    }
    FLoading = loading;
}

// Replaces the growth rates with the average of the recorded rates per calendar month, all years
// taken together. April records of 10 and 20 give 15.0 in the April column. Nothing is stored
// until SavePastureSettings or ApplyToEveryPaddock runs.
void TPastureSettingsPage::Calculate()
{
    std::array<std::optional<double>, 13> averages;
    auto query =
        dbUtil::OpenQuery(QStringLiteral("SELECT Month([TheDate]) AS TheMonth, Avg(PGR) AS AvePGR\r\n"
                                         "FROM PastureRecs GROUP BY Month([TheDate]) ORDER BY Month([TheDate])"),
                          dbUtil::ooReRaise);
    for (query->First(); !query->Eof(); query->Next()) {
        const int month = query->Field(0)->AsInteger();
        if (month >= 1 && month <= 12)
            averages[month] = query->Field(1)->AsFloat();
    }
    for (int col = 0; col < 12; ++col) {
        // A month without records counts as an average of 0, which overwrites the cell with 0.0
        // unless the cell holds a negative rate; that one is kept.
        const double average = averages[ColumnMonth(col)].value_or(0);
        if (average == 0 && GrowthRate(col) < 0)
            continue;
        sgPGR->item(1, col)->setText(Shown(average));
    }
}

void TPastureSettingsPage::ApplyToEveryPaddock()
{
    // Any answer but Yes leaves the paddocks' rates untouched.
    if (VekMessage::AskYesNoCancel(window()->windowTitle(), QStringLiteral("Pasture Growth"),
                                   QStringLiteral("Do you want to apply this value to all paddocks? + \n\nNOTE: This "
                                                  "will override any previous values"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Global::BeginBusyCursor();
    // The destructor ends the busy cursor on every way out, including an exception from one of the
    // statements below.
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    // The delete covers all paddocks, but new rows are written only for those with IsCurrent set,
    // so afterwards only current paddocks have rates in this table.
    dbUtil::RunSQL(QStringLiteral("DELETE FROM PdkGrowthRates"));
    QList<int> paddocks;
    {
        // The IDs are collected first, and the query goes out of scope before the inserts begin.
        auto query =
            dbUtil::OpenQuery(QStringLiteral("SELECT PdkID FROM PdkStats WHERE (IsCurrent <> 0)"), dbUtil::ooReRaise);
        for (query->First(); !query->Eof(); query->Next())
            paddocks << query->Field(0)->AsInteger();
    }
    // Writes twelve rows per paddock, so 50 paddocks take 600 inserts. The rates come from the
    // grid as it stands, whether or not they were saved as defaults.
    for (int paddock : paddocks)
        for (int col = 0; col < 12; ++col)
            dbUtil::RunSQL(QStringLiteral("INSERT INTO PdkGrowthRates (PdkID,TheMonth,PGR) VALUES (%1,%2,%3)")
                               .arg(paddock)
                               .arg(ColumnMonth(col))
                               .arg(Dot(GrowthRate(col))));
}

// Writes back what LoadPastureSettings reads, under the same setting names and in the same tables.
// A setting added to one of the two methods needs its counterpart in the other.
void TPastureSettingsPage::SavePastureSettings()
{
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SeasonBreak"), SelectedMonth(cbSeasonBreak, 4));
    ConfigFiler::SetConfigInteger(3, QStringLiteral("GSEnd"), SelectedMonth(cbGSEnd, 10));
    ConfigFiler::SetConfigInteger(3, QStringLiteral("FOOAtBreak"), seFOOAtBreak->value());
    ConfigFiler::SetConfigInteger(3, QStringLiteral("FOOLow"), seFOOLow->value());
    ConfigFiler::SetConfigInteger(3, QStringLiteral("FOOHigh"), seFOOHigh->value());
    ConfigFiler::SetConfigInteger(3, QStringLiteral("FOOResidual"), seFOOResidual->value());
    // The text is read in the user's number format and stored with a point: where the comma is the
    // decimal sign, "19,5" becomes "19.5", which is the form the loading code expects. Text that
    // is no number is stored as 0.0.
    ConfigFiler::SetConfigString(3, QStringLiteral("NResponse"),
                                 Dot(SysUtils::StrToFloatDef(edNResponse->text().trimmed(), 0)));
    ConfigFiler::SetConfigInteger(3, QStringLiteral("NResponsePeriod"), seNResponsePeriod->value());
    // The table is emptied and rewritten with one row per month. Each row carries its calendar
    // month and not the column number, so a later change of the season break does not shift the
    // stored rates.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM PGRDefaults"));
    for (int col = 0; col < 12; ++col)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO PGRDefaults (TheMonth,PGR) VALUES (%1,%2)")
                            .arg(ColumnMonth(col))
                            .arg(Dot(GrowthRate(col))));
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM IntakeDefaults"));
    for (int col = 0; col < 12; ++col)
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth,Intake) VALUES (%1,%2)")
                            .arg(ColumnMonth(col))
                            .arg(Dot(Intake(col))));
}
