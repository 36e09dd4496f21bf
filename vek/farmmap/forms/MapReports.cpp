/*
 * Runs a chosen map query and shows its values in a list and on the farm map. RunSource takes the
 * SQL text of a named query from MapSQLs, runs it in a query of its own and turns the rows into
 * report lines, filtered by year. The dialog's Show passes it the chosen name and the year text,
 * fills the list, then gives the same lines to the map view if one is open. MapID links a line to
 * its map object, so a row without one is dropped.
 */
#include "vek/farmmap/forms/MapReports.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapStore.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/db/MapSQLs.h"
#include "vek/farmmap/forms/FarmMapView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace MapReports {

QList<TSource> Sources()
{
    // The first text of a pair is the name RunSource looks up in MapSQLs, the second is what the
    // user reads. Their order is the order in the dialog, and the first is selected when it opens.
    return {{"CroppedAreas", "Crop Yields"},
            {"PdkCropYields", "Paddock Crop Yields"},
            {"CropsGM", "Crop Gross Margins"},
            {"Fertilisers", "Fertiliser Rates"},
            {"NutrientApplications", "Nutrients Applied"},
            {"Chemicals", "Chemical Rates"},
            {"Sundries", "Sundries"},
            {"MachineOperations", "Machinery Operations"},
            {"ManualTasks", "Manual Tasks"},
            {"Irrigation", "Irrigation"},
            {"AvgSoilTestResults", "Soil Test Results"},
            {"AvgLeafTestResults", "Leaf Test Results"},
            {"CurrentStockRates", "Current Stocking Rates (L.U. / Ha)"},
            {"CurrentHaRates", "Current Stocking Rates (Ha / L.U.)"}};
}

QList<TReportLine> RunSource(const QString &Query, const QString &Year)
{
    // Throws when MapSQLs is not set or does not know the name. The source only lends its SQL
    // text: the rows are read through a separate query, so the source's own position is not moved
    // by the loop below.
    TovQuery *source = MapSQLs ? MapSQLs->QueryByName(Query) : nullptr;
    if (!source)
        throw Exception(QStringLiteral("The map report source \"%1\" is not open.").arg(Query));
    TovQuery query;
    query.SetDatabaseName(QStringLiteral("VekLocal"));
    query.SetSQL(source->SQLText());
    query.Open();
    // Gives the first field found among several spellings, or null when the query has none of
    // them.
    const auto field = [&query](std::initializer_list<const char *> Names) -> TField * {
        for (const char *name : Names)
            if (TField *f = query.FindField(QString::fromLatin1(name)))
                return f;
        return nullptr;
    };
    TField *mapID = field({"MapID", "MapId", "ZoneMapID"});
    TField *hits = field({"Hits"});
    // The map object and its value are required; the units, farm, paddock, year and date fields
    // are optional and are tested for null before use.
    if (!mapID || !hits)
        throw Exception(QStringLiteral("The map report source \"%1\" gives no map values.").arg(Query));
    TField *units = field({"Units"}), *farm = field({"Farm"}), *pdk = field({"Pdk"});
    TField *year = field({"Year"}), *date = field({"TheDate"});
    const QString wanted = Year.trimmed();
    QList<TReportLine> lines;
    for (query.First(); !query.Eof(); query.Next()) {
        if (mapID->IsNull() || mapID->AsInteger() <= 0)
            continue;
        // A year column decides when there is one, and the date column is used only without it.
        // Years are compared as whole texts, so "2023" does not match "2023/24". For a date of 14
        // March 2023 the text compared is "2023". With neither column the row is kept.
        if (!wanted.isEmpty()) {
            if (year && year->AsString().trimmed() != wanted)
                continue;
            if (!year && date && QString::number(SysUtils::YearOf(date->AsDateTime())) != wanted)
                continue;
        }
        TReportLine line;
        line.MapID = mapID->AsInteger();
        line.Value = hits->AsFloat();
        line.Units = units ? units->AsString() : QString();
        line.Farm = farm ? farm->AsString() : QString();
        line.Paddock = pdk ? pdk->AsString() : QString();
        lines << line;
    }
    return lines;
}

namespace {

QString ValueText(const TReportLine &Line)
{
    // At most two decimals, then the unit after a space: 12.5 with "kg/ha" gives "12.5 kg/ha".
    // Without a unit there is no trailing space.
    return SysUtils::FormatFloat(QStringLiteral("#########0.##"), Line.Value) +
           (Line.Units.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + Line.Units.trimmed());
}

// The dialog's lists and buttons. It stays open after a Show, so several reports can be run one
// after another.
class TMapReportsForm : public QDialog {
public:
    explicit TMapReportsForm(QWidget *Parent) : QDialog(Parent ? Parent : QApplication::activeWindow())
    {
        setObjectName(QStringLiteral("MapReports"));
        setWindowTitle(QStringLiteral("Reports"));
        resize(560, 520);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Report on:"), this));
        FSources = new QListWidget(this);
        FSources->setObjectName(QStringLiteral("lbSources"));
        for (const TSource &source : Sources()) {
            auto *item = new QListWidgetItem(QString::fromLatin1(source.Caption), FSources);
            // The query name travels with the item as user data, so Show does not have to find it
            // again from the caption.
            item->setData(Qt::UserRole, QString::fromLatin1(source.Query));
        }
        // Selecting a row now means that Show has a source from the start.
        FSources->setCurrentRow(0);
        layout->addWidget(FSources, 1);
        auto *options = new QHBoxLayout;
        options->addWidget(new QLabel(QStringLiteral("Year:"), this));
        FYear = new QLineEdit(QString::number(SysUtils::YearOf(SysUtils::ProgramNow())), this);
        FYear->setObjectName(QStringLiteral("edYear"));
        FYear->setMaxLength(10);
        options->addWidget(FYear);
        FTitle = new QCheckBox(QStringLiteral("Show Report Title"), this);
        FTitle->setObjectName(QStringLiteral("cbShowTitle"));
        FTitle->setChecked(true);
        options->addWidget(FTitle);
        options->addStretch(1);
        layout->addLayout(options);
        FResults = new QTreeWidget(this);
        FResults->setObjectName(QStringLiteral("tvResults"));
        FResults->setRootIsDecorated(false);
        FResults->setHeaderLabels({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Value")});
        layout->addWidget(FResults, 2);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *show = new QPushButton(QStringLiteral("&Show"), this);
        show->setObjectName(QStringLiteral("btShow"));
        auto *close = new QPushButton(QStringLiteral("&Close"), this);
        close->setObjectName(QStringLiteral("btClose"));
        buttons->addWidget(show);
        buttons->addWidget(close);
        layout->addLayout(buttons);
        // RunSource throws for a source that is missing or has no map values, so the click calls
        // Show through Guarded and not directly.
        connect(show, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { Show(); }); });
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
    }

private:
    void Show()
    {
        QListWidgetItem *chosen = FSources->currentItem();
        if (!chosen)
            return;
        // The query runs before the list is cleared. If it throws, the results of the previous
        // report stay on screen.
        const QList<TReportLine> lines = RunSource(chosen->data(Qt::UserRole).toString(), FYear->text());
        FResults->clear();
        for (const TReportLine &line : lines)
            new QTreeWidgetItem(FResults, {line.Farm, line.Paddock, ValueText(line)});
        // The year is added only when one was typed: "Crop Yields" with 2024 gives "Crop Yields
        // 2024".
        const QString title = chosen->text() + (FYear->text().trimmed().isEmpty()
                                                    ? QString()
                                                    : QStringLiteral(" ") + FYear->text().trimmed());
        // The list is already empty here, and returning now leaves the map view as it was.
        if (lines.isEmpty()) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("There are no values to show for \"%1\".").arg(title),
                                       VekMessage::mkNote, VekMessage::taCenter);
            return;
        }
        // The farm map window, when open, shows the objects reported on.
        TFarmMapViewForm *map = FarmMapView::FarmMapViewForm();
        // Both the window and its map view must exist; without them the report ends with the list.
        if (!map || !map->MapView)
            return;
        // One entry is made for each line, so a map object that has two lines is passed twice,
        // with a label for each value.
        std::vector<TMapReportObject> entries;
        for (const TReportLine &line : lines) {
            TMapReportObject entry;
            entry.ObjectID = line.MapID;
            entry.LabelText = ValueText(line);
            entries.push_back(entry);
        }
        map->MapView->ReportOnObjectIDs(entries, true);
        if (FTitle->isChecked()) {
            // The call needs variables for these two arguments; their values are not read
            // afterwards.
            int id = 0;
            TMapObject *object = nullptr;
            map->MapView->CreateReportTitle(id, object, {title}, map->MapView->MapWindow(), nullptr);
            map->MapView->InvalidateMap();
        }
    }

    // These widgets have the dialog as their Qt parent, which deletes them.
    QListWidget *FSources;
    QLineEdit *FYear;
    QCheckBox *FTitle;
    QTreeWidget *FResults;
};

} // namespace

void ShowMapReports(QWidget *Parent)
{
    // The form is on the stack and exec() blocks until it is closed. The result is ignored because
    // the dialog gives nothing back to the caller.
    TMapReportsForm form(Parent);
    form.exec();
}

} // namespace MapReports
