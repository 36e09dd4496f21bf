/*
 * Runs two modal windows that share one way of choosing data: a season list refills a planting
 * list, and the chosen planting's area object supplies the paddock and crop for the queries. The
 * plan window keeps a live query behind a grid and reopens it on each change of choice, with its
 * key fields filled in just before a row is posted. The chart window only reads, and redraws its
 * six series from the readings and plans tables. Both fill lists with signals blocked and then
 * load explicitly, so one choice causes one load. Each form frees the area objects in its planting
 * list.
 */
#include "vek/vineyard/forms/SoilMoistureForms.h"

#include "lib/ovdata/ovData.h"
#include "platform/charts/Chart.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/records/AreaInfo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Null when nothing is selected. The cast is valid only for a list whose item objects are
// TAreaInfo, as FillPerennials leaves them here.
TAreaInfo *Planting(const QComboBox *Combo)
{
    const int index = Combo->currentIndex();
    return index >= 0 ? static_cast<TAreaInfo *>(Global::ItemObject(Combo, index)) : nullptr;
}

// Wraps the work of signal handlers, so that no exception reaches Qt's event loop. EAbort ends the
// work silently, which is how qryBeforePost drops an incomplete row without a message; anything
// else is reported, after the busy cursor is reset so it does not stay on over the error.
void Guarded(const QString &Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (const EAbort &) {
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Plans

TfmSoilMoisturePlan::TfmSoilMoisturePlan(QWidget *Parent)
    : T_KeyForm(Parent), FQuery(std::make_unique<TovQuery>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("fmSoilMoisturePlan"));
    setWindowTitle(QStringLiteral("Soil Moisture Plans"));
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Soil Moisture Plans"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Enter Soil Moisture Levels for your user defined strategy..."), this));
    auto *top = new QGridLayout;
    cbSeasons = new QComboBox(this);
    cbSeasons->setObjectName(QStringLiteral("cbSeasons"));
    cbCrops = new QComboBox(this);
    cbCrops->setObjectName(QStringLiteral("cbCrops"));
    top->addWidget(new QLabel(QStringLiteral("Season :"), this), 0, 0);
    top->addWidget(cbSeasons, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Paddock / Crop :"), this), 1, 0);
    top->addWidget(cbCrops, 1, 1);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    // The three parameters are filled by cbSeasonsChange just before each Open, so the query stays
    // closed until a season and planting are chosen.
    FQuery->SetName(QStringLiteral("qry"));
    FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    FQuery->SetRequestLive(true);
    FQuery->SetSQL(QStringLiteral("Select * from SoilMoisturePlans \nWhere ([Year] = :AYear) and (PdkID = :APdkID) and "
                                  "(CropCode = :ACropCode)\nOrder By TheDate,GrowthID"));
    FQuery->BeforePost = [this](TDataSet *) { qryBeforePost(); };
    // The select returns every column, so all fields are hidden first and only the three that the
    // grower edits are shown again. It hangs on AfterOpen because the query is closed and reopened
    // with each choice. The key columns kept hidden are filled by qryBeforePost.
    FQuery->AfterOpen = [](TDataSet *Set) {
        for (int i = 0; i < Set->FieldCount(); ++i) {
            TField *f = Set->Fields()[i];
            const QString name = f->FieldName();
            f->SetVisible(false);
            if (name.compare(QLatin1String("GrowthID"), Qt::CaseInsensitive) == 0) {
                f->SetVisible(true);
                f->SetDisplayLabel(QStringLiteral("Phenology"));
                f->SetDisplayWidth(24);
            } else if (name.compare(QLatin1String("TheDate"), Qt::CaseInsensitive) == 0) {
                f->SetVisible(true);
                f->SetDisplayLabel(QStringLiteral("Estimated Date"));
                f->SetDisplayWidth(14);
            } else if (name.compare(QLatin1String("Tension"), Qt::CaseInsensitive) == 0) {
                f->SetVisible(true);
                f->SetDisplayLabel(QStringLiteral("Tension"));
                f->SetDisplayWidth(8);
            }
        }
    };
    // The grid is not attached to the source yet; cbSeasonsChange does that once the query is
    // open.
    FSource->SetDataSet(FQuery.get());
    grd = new TDBGrid(this);
    grd->setObjectName(QStringLiteral("grd"));
    layout->addWidget(grd, 1);

    auto *buttons = new QHBoxLayout;
    const QList<QPair<QString, QString>> nav = {{"|<", "nbFirst"},  {"<", "nbPrior"},   {">", "nbNext"},
                                                {">|", "nbLast"},   {"+", "nbInsert"},  {"-", "nbDelete"},
                                                {"Post", "nbPost"}, {"Cancel", "nbCancel"}};
    for (const auto &[caption, name] : nav) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // One or two characters mark the symbol buttons; "Post" and "Cancel" keep their natural
        // width.
        if (caption.size() <= 2)
            b->setFixedWidth(32);
        // The name is captured by value, since the loop variable is gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, name] {
            Guarded(QStringLiteral("TfmSoilMoisturePlan.navSoilMoisturePlansClick"), [&] { NavigatorClick(name); });
        });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TfmSoilMoisturePlan::~TfmSoilMoisturePlan()
{
    // The members FSource and FQuery are destroyed before the base class deletes the child
    // widgets, so the grid must let go of the source first. The handlers are cleared before Close
    // so that nothing calls back into a form being destroyed.
    grd->SetDataSource(nullptr);
    FQuery->BeforePost = nullptr;
    FQuery->AfterOpen = nullptr;
    FQuery->Close();
    dBLists::FreeAreaInfoObjects(cbCrops);
}

// Call before showing the form. It may be called again: FAttached keeps the two handlers from
// being connected twice.
void TfmSoilMoisturePlan::Prepare()
{
    FQuery->Close();
    Formulae::FillYears(cbSeasons);
    // A temporary list serves only to obtain the stages. Their texts and IDs are copied into the
    // grid's pick list, so the column offers names for the numeric GrowthID.
    QComboBox phenology;
    dBLists::FillGrowthStages(&phenology, -999);
    QList<TDBGrid::TPickItem> stages;
    for (int i = 0; i < phenology.count(); ++i)
        stages << TDBGrid::TPickItem{phenology.itemText(i), Global::SlotID(Global::ItemObject(&phenology, i))};
    grd->SetPickList(QStringLiteral("GrowthID"), stages);
    if (cbSeasons->count() > 0)
        cbSeasons->setCurrentIndex(0);
    // Connected after the first index is set, so on the first call the choice above loads nothing;
    // the explicit call at the end does the loading.
    if (!FAttached) {
        connect(cbSeasons, &QComboBox::currentIndexChanged, this, [this] {
            Guarded(QStringLiteral("TfmSoilMoisturePlan.cbSeasonsChange"), [this] { cbSeasonsChange(true); });
        });
        connect(cbCrops, &QComboBox::currentIndexChanged, this, [this] {
            Guarded(QStringLiteral("TfmSoilMoisturePlan.cbSeasonsChange"), [this] { cbSeasonsChange(false); });
        });
        FAttached = true;
    }
    cbSeasonsChange(true);
}

// Reloads the grid for the current choice. With SeasonChanged the planting list is rebuilt first;
// otherwise only the planting has changed. Without a season or planting the query stays closed and
// the grid detached, and NavigatorClick then ignores its buttons.
void TfmSoilMoisturePlan::cbSeasonsChange(bool SeasonChanged)
{
    grd->SetDataSource(nullptr);
    FQuery->Close();
    if (SeasonChanged) {
        // Without the block, clearing and refilling would re-enter this method through the
        // planting list's own handler. The area objects are freed before clear, while the items
        // still lead to them.
        const QSignalBlocker block(cbCrops);
        dBLists::FreeAreaInfoObjects(cbCrops);
        cbCrops->clear();
        dBLists::FillPerennials(cbCrops, 0, cbSeasons->currentText(), 1, 0, QString(), QString());
        cbCrops->setCurrentIndex(cbCrops->count() > 0 ? 0 : -1);
    }
    TAreaInfo *area = Planting(cbCrops);
    if (cbSeasons->currentIndex() < 0 || !area)
        return;
    FQuery->ParamByName(QStringLiteral("AYear")).SetAsString(cbSeasons->currentText());
    FQuery->ParamByName(QStringLiteral("APdkID")).SetAsInteger(area->PdkID);
    FQuery->ParamByName(QStringLiteral("ACropCode")).SetAsString(area->CropCode);
    FQuery->Open();
    grd->SetDataSource(FSource.get());
}

// Stamps the row with the season and planting chosen above the grid, as their columns are hidden
// from the grower. A row that still lacks a key is discarded: if only a tension of 30 was typed,
// GrowthID is null, Cancel drops the row and Abort stops the post that was under way.
void TfmSoilMoisturePlan::qryBeforePost()
{
    TDataSet *r = FQuery.get();
    if (cbSeasons->currentIndex() >= 0)
        r->FieldByName(QStringLiteral("Year"))->SetAsString(cbSeasons->currentText());
    if (TAreaInfo *area = Planting(cbCrops)) {
        r->FieldByName(QStringLiteral("PdkId"))->SetAsInteger(area->PdkID);
        r->FieldByName(QStringLiteral("CropCode"))->SetAsString(area->CropCode);
    }
    for (const char *key : {"PdkId", "Year", "CropCode", "GrowthID", "TheDate"})
        if (r->FieldByName(QLatin1String(key))->IsNull()) {
            r->Cancel();
            Abort();
        }
}

void TfmSoilMoisturePlan::NavigatorClick(const QString &Button)
{
    if (!FQuery->Active())
        return;
    if (Button == QLatin1String("nbFirst"))
        FQuery->First();
    else if (Button == QLatin1String("nbPrior"))
        FQuery->Prior();
    else if (Button == QLatin1String("nbNext"))
        FQuery->Next();
    else if (Button == QLatin1String("nbLast"))
        FQuery->Last();
    else if (Button == QLatin1String("nbInsert"))
        FQuery->Append();
    else if (Button == QLatin1String("nbDelete")) {
        // There is no row to delete, so the result is read again and the grid repainted.
        if (FQuery->IsEmpty()) {
            FQuery->Close();
            FQuery->Open();
            grd->viewport()->update();
        } else {
            FQuery->Delete();
        }
    } else if (Button == QLatin1String("nbPost")) {
        // Only a row being edited or inserted can be posted or cancelled; in other states the
        // click does nothing.
        if (FQuery->State() == dsEdit || FQuery->State() == dsInsert)
            FQuery->Post();
    } else if (Button == QLatin1String("nbCancel")) {
        if (FQuery->State() == dsEdit || FQuery->State() == dsInsert)
            FQuery->Cancel();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Chart

TgraMeradoSoilMoisture::TgraMeradoSoilMoisture(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("graMeradoSoilMoisture"));
    setWindowTitle(QStringLiteral("Soil Moisture and Vine Growth - Water Management Chart"));
    auto *bar = new QHBoxLayout;
    YearList = new QComboBox(this);
    YearList->setObjectName(QStringLiteral("YearList"));
    CropList = new QComboBox(this);
    CropList->setObjectName(QStringLiteral("CropList"));
    CropList->setMinimumWidth(260);
    bar->addWidget(new QLabel(QStringLiteral("Season"), this));
    bar->addWidget(YearList);
    bar->addWidget(new QLabel(QStringLiteral("Crop"), this));
    bar->addWidget(CropList);
    bar->addStretch();
    // The lists go above whatever the base form has laid out, provided its layout is a box layout.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertLayout(0, bar);

    TChart &chart = Chart();
    chart.Title = {QStringLiteral("Water Management"), QString()};
    chart.Chart3DPercent = 3;
    TChartAxis &bottom = chart.BottomAxis();
    bottom.Scale = asDateTime;
    bottom.DateFormat = QStringLiteral("d MMM");
    bottom.LabelAngle = 90;
    chart.LeftAxis().Title = QStringLiteral("Tension at Depth (kPa)  and  Avg. Shoot Length (mm)");
    // Fixed at -25 to 25, the extremes that AppearanceValue returns from its table, so the scale
    // stays the same from planting to planting.
    TChartAxis &right = chart.RightAxis();
    right.Visible = true;
    right.AutomaticMinimum = right.AutomaticMaximum = false;
    right.Minimum = -25;
    right.Maximum = 25;
    right.Title = QStringLiteral("Appearance Index and User Strategy (kPa)");
    // The names do not follow the depths: depths 1, 2 and 3 are Series1, Series4 and Series5.
    // Tensions, shoot length and the strategy are drawn against the left axis, the appearance
    // index alone against the right.
    const auto line = [&chart](const char *Name, const char *Title, TAxisPlace Axis, const QColor &Color) {
        auto *series = chart.Add<TLineSeries>(QLatin1String(Name));
        series->Title = QLatin1String(Title);
        series->VerticalAxis = Axis;
        series->Color = Color;
        series->PointersVisible = true;
        series->PointerSize = 2;
        return series;
    };
    Series1 = line("Series1", "Tension at Depth 1", apLeft, QColor(255, 128, 128));
    Series4 = line("Series4", "Tension at Depth 2", apLeft, QColor(0, 128, 128));
    Series5 = line("Series5", "Tension at Depth 3", apLeft, QColor(0, 128, 192));
    Series2 = line("Series2", "Appearance Index", apRight, QColor(128, 128, 0));
    Series3 = line("Series3", "Avg. Shoot Length", apLeft, QColor(128, 128, 192));
    Series6 = line("Series6", "User Strategy", apLeft, QColor());
}

TgraMeradoSoilMoisture::~TgraMeradoSoilMoisture()
{
    dBLists::FreeAreaInfoObjects(CropList);
}

// Call once per form and before showing it, since each call connects the handlers.
bool TgraMeradoSoilMoisture::Prepare(const QString &Season)
{
    // Only seasons that have readings are listed, in descending order, so index 0 is the highest.
    dBLists::FillObjectFromSQLEx(YearList,
                                 QStringLiteral("SELECT SoilMoistureRecs.[Year] AS AYear FROM SoilMoistureRecs GROUP BY "
                                                "SoilMoistureRecs.[Year] ORDER BY SoilMoistureRecs.[Year] Desc"),
                                 QStringLiteral("AYear"), QStringLiteral("AYear"), 0);
    if (YearList->count() == 0)
        return false;
    // An empty or unlisted season falls back to the first. With 2003, 2002 and 2001 listed, "2002"
    // selects index 1, while "1999" is not found and selects 2003.
    const int index = YearList->findText(Season);
    {
        const QSignalBlocker block(YearList);
        YearList->setCurrentIndex(Season.isEmpty() || index < 0 ? 0 : index);
    }
    connect(YearList, &QComboBox::currentIndexChanged, this, [this] {
        Guarded(QStringLiteral("TgraMeradoSoilMoisture.YearListChange"), [this] { YearListChange(); });
    });
    connect(CropList, &QComboBox::currentIndexChanged, this, [this] {
        Guarded(QStringLiteral("TgraMeradoSoilMoisture.CropListChange"), [this] { CropListChange(); });
    });
    YearListChange();
    Chart().Chart3DPercent = 3;
    return true;
}

void TgraMeradoSoilMoisture::YearListChange()
{
    if (YearList->currentIndex() < 0)
        return;
    // Blocked until the method returns, so selecting the first planting does not draw by itself;
    // the direct call below draws once.
    const QSignalBlocker block(CropList);
    dBLists::FreeAreaInfoObjects(CropList);
    CropList->clear();
    dBLists::FillPerennials(CropList, 0, YearList->currentText(), 1, 0, QString(), QString());
    if (CropList->count() > 0) {
        CropList->setCurrentIndex(0);
        CropListChange();
    }
}

void TgraMeradoSoilMoisture::CropListChange()
{
    // Cleared before the planting is looked up, so that without one the chart is blank rather than
    // showing the previous curves.
    for (TLineSeries *s : {Series1, Series2, Series3, Series4, Series5, Series6})
        s->Clear();
    TAreaInfo *area = Planting(CropList);
    if (!area) {
        Chart1->update();
        return;
    }
    Chart().Title = {QStringLiteral("Water Management"), CropList->currentText() + QLatin1Char(' ') + YearList->currentText()};
    const QString season = YearList->currentText();
    // Both tables are filtered by the same paddock, season and crop. Sorting by date makes the
    // lines run from left to right, and a failing query raises its error on to the caller.
    const auto rows = [&](const QString &Table) {
        return dbUtil::OpenQuery(QStringLiteral("Select * from %1  WHERE").arg(Table) +
                                     Global::GetPdkYearCropWhereClause(area->PdkID, season, area->CropCode, false, Table) +
                                     QStringLiteral(" Order by TheDate"),
                                 dbUtil::ooReRaise);
    };
    // A null counts as 0, so a reading that lacks a tension or shoot length is drawn at zero, not
    // left out.
    const auto value = [](TDataSet *Row, const char *Name) {
        TField *f = Row->FieldByName(QLatin1String(Name));
        return f->IsNull() ? 0.0 : f->AsFloat();
    };
    {
        // The inner block releases the readings query before the plans query is opened.
        std::unique_ptr<TovQuery> readings = rows(QStringLiteral("SoilMoistureRecs"));
        for (; !readings->Eof(); readings->Next()) {
            // The time of day is cut off, 37500.75 becoming 37500, so readings and plans of the
            // same day share one position on the axis.
            const double x = std::floor(value(readings.get(), "TheDate"));
            const double appearance =
                SoilMoistureForms::AppearanceValue(readings->FieldByName(QStringLiteral("AppearanceIndex"))->AsInteger());
            if (appearance != 0)
                Series2->AddXY(x, appearance);
            Series1->AddXY(x, value(readings.get(), "TensionAtDepth1"));
            Series4->AddXY(x, value(readings.get(), "TensionAtDepth2"));
            Series5->AddXY(x, value(readings.get(), "TensionAtDepth3"));
            Series3->AddXY(x, value(readings.get(), "AverageShootLength"));
        }
    }
    std::unique_ptr<TovQuery> plans = rows(QStringLiteral("SoilMoisturePlans"));
    for (; !plans->Eof(); plans->Next())
        Series6->AddXY(std::floor(value(plans.get(), "TheDate")), value(plans.get(), "Tension"));
    Chart1->update();
}

namespace SoilMoistureForms {

// Index 0 gives 25, index 3 gives -8 and index 6 gives -25. Index 2 gives 0, so CropListChange
// adds no point for it. An index outside 0 to 6 gives -1, which is not 0 and so is plotted.
double AppearanceValue(int Index)
{
    static const double kValues[] = {25, 8, 0, -8, -10, -12, -25};
    return Index >= 0 && Index <= 6 ? kValues[Index] : -1;
}

void ShowSoilMoisturePlans()
{
    ovData::Initialise();
    TfmSoilMoisturePlan form;
    form.Prepare();
    KeyForms::ShowModal(&form);
    // A row still being edited when the window closes is saved, however it was closed. The form is
    // still alive here, so the post passes through qryBeforePost with the chosen season and
    // planting.
    TovQuery *q = form.qry();
    if (q->Active() && (q->State() == dsEdit || q->State() == dsInsert))
        q->Post();
}

void ShowSoilMoistureChart(const QString &Season)
{
    ovData::Initialise();
    TgraMeradoSoilMoisture form;
    // Without readings in any season no window appears.
    if (!form.Prepare(Season))
        return;
    // Otherwise a busy cursor set earlier would remain while the modal window waits for the user.
    Global::ResetBusyCursor();
    KeyForms::ShowModal(&form);
}

} // namespace SoilMoistureForms
