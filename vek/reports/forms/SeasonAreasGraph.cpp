/*
 * Graphs one season's areas: the season list and the paddock button decide which areas are chosen,
 * and the descendant's GrabData draws them. A new season or a new paddock choice empties the area
 * list before GrabData runs. OpenSeasonQuery rebuilds the keys that QryFilterRecord tests row by
 * row, so it has to run after each change of the areas.
 */
#include "vek/reports/forms/SeasonAreasGraph.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/PdkYearGraphs.h"
#include "vek/reports/forms/PdkSelector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

TSeasonAreasGraph::TSeasonAreasGraph(bool ByPaddock, QWidget *Parent)
    : TGraphForm(Parent), Areas(std::make_unique<TAreaList>()), ByPaddock(ByPaddock)
{
    auto *bar = static_cast<QHBoxLayout *>(Panel2->layout());
    YearList = new QComboBox(Panel2);
    YearList->setObjectName(QStringLiteral("YearList"));
    YearList->setToolTip(QStringLiteral("Select Season"));
    PdksList = new QPushButton(QStringLiteral("Select Paddocks"), Panel2);
    PdksList->setObjectName(QStringLiteral("PdksList"));
    bar->insertWidget(0, YearList);
    bar->insertWidget(1, PdksList);
    bar->insertStretch(2);
    Qry = std::make_unique<TovQuery>();
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { QryFilterRecord(DataSet, Accept); };
    connect(YearList, &QComboBox::currentIndexChanged, this, Guarded([this] { YearListChange(); }));
    connect(PdksList, &QPushButton::clicked, this, Guarded([this] { PdksListClick(); }));
}

TSeasonAreasGraph::~TSeasonAreasGraph()
{
    Areas->ClearAndFree();
}

std::function<void()> TSeasonAreasGraph::Guarded(std::function<void()> Handler)
{
    return [this, Handler] {
        // Filling is read when the signal arrives, not when the handler is connected, so one
        // connection serves both states.
        if (!Filling)
            AppHooks::Guarded([&] { Handler(); });
    };
}

void TSeasonAreasGraph::YearListChange()
{
    Areas->ClearAndFree();
    PdksList->setText(QStringLiteral("Select %1 Areas").arg(YearList->currentText()));
    GrabData();
}

void TSeasonAreasGraph::PdksListClick()
{
    Areas->ClearAndFree();
    QString season = YearList->currentText();
    PdkSelector::SelectAreas(season, ByPaddock, *Areas, 0);
    GrabData();
}

void TSeasonAreasGraph::QryFilterRecord(TDataSet *DataSet, bool &Accept)
{
    if (Areas->Count() == 0)
        return;
    const auto text = [DataSet](const char *Name) {
        TField *field = DataSet->FindField(QLatin1String(Name));
        // A query without the field gives an empty text, and so a key with an empty part, instead
        // of an error.
        return field ? field->AsString() : QString();
    };
    Accept = AreaKeys.contains(PdkYearGraphs::AreaKey(ByPaddock, text("CropCode"), text("Farm"), text("Pdk")));
}

void TSeasonAreasGraph::ShowFirstSeason()
{
    // While Filling is set the list's change signal does nothing, so the data is loaded once, by
    // the direct call below, and not during the fill as well.
    Filling = true;
    Formulae::FillYears(YearList);
    if (YearList->count() > 0)
        YearList->setCurrentIndex(0);
    Filling = false;
    YearListChange();
}

void TSeasonAreasGraph::OpenSeasonQuery(const QString &SQL)
{
    // The keys must be complete before Open, because the filter looks them up as rows are read.
    // Without areas the filter stays off.
    AreaKeys.clear();
    for (int i = 0; i < Areas->Count(); ++i)
        AreaKeys << PdkYearGraphs::AreaKey(ByPaddock, Areas->Items(i)->CropCode, Areas->Items(i)->Farm,
                                           Areas->Items(i)->Pdk);
    Qry->Close();
    Qry->SetSQL(SQL);
    Qry->SetFiltered(Areas->Count() > 0);
    Qry->Open();
}

void TSeasonAreasGraph::CloseSeasonQuery()
{
    Qry->Close();
    Qry->SetFiltered(false);
}

QString TSeasonAreasGraph::AreaText() const
{
    return Areas->Count() > 0 ? QStringLiteral("%1 Selected Areas").arg(Areas->Count())
                              : QStringLiteral("ALL AREAS for the year : ");
}
