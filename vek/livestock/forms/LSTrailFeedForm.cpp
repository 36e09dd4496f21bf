/*
 * Turns a chosen feed and a ration into feed-out times. The combo box is filled before the dialog
 * is shown; the OK button then builds a query for the chosen feed and hands it to the data
 * browser. Minutes and seconds do not come from the SQL: they are calculated fields, worked out
 * row by row from the ration in the edit. The dialog owns the query and the query's handlers call
 * back into the dialog, so both have to last while the rows are browsed.
 */
#include "vek/livestock/forms/LSTrailFeedForm.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSTrailFeeding.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

TTrailFeedForm::TTrailFeedForm(QWidget *Parent)
    : TLSDialog(QStringLiteral("Livestock Feeding "), QStringLiteral("Trail Feeding Report"), 0, Parent)
{
    setObjectName(QStringLiteral("TTrailFeedForm"));
    cb = new QComboBox(this);
    cb->setObjectName(QStringLiteral("cb"));
    cb->setMinimumWidth(220);
    AddRow(QStringLiteral("Select Feed "), cb);
    eKilos = new TRightEdit(this);
    eKilos->setObjectName(QStringLiteral("eKilos"));
    eKilos->SetedtType(edtFloat);
    eKilos->SetedtAlign(edtRight);
    eKilos->SetPrecision(2);
    eKilos->SetNegs(false);
    eKilos->SetValue(0);
    eKilos->setMaximumWidth(90);
    AddRow(QStringLiteral("Kgs per Livestock Unit"), eKilos);

    rgGrouping = new QGroupBox(QStringLiteral("Group Data By: "), this);
    rgGrouping->setObjectName(QStringLiteral("rgGrouping"));
    auto *radios = new QVBoxLayout(rgGrouping);
    rbPaddock = new QRadioButton(QStringLiteral("Paddock"), rgGrouping);
    rbPaddockMob = new QRadioButton(QStringLiteral("Paddock / Mob Code"), rgGrouping);
    rbPaddock->setChecked(true);
    radios->addWidget(rbPaddock);
    radios->addWidget(rbPaddockMob);
    Body->addWidget(rgGrouping);
    Body->addStretch();

    btOK()->setText(QStringLiteral("Show Trail Times..."));
    btCancel()->setText(QStringLiteral("Close"));
    // Drops any connection the base class made from this button to the dialog, so that a click
    // runs ShowTrailTimes alone. It has to stand before the connect below, which it would
    // otherwise undo as well.
    btOK()->disconnect(this);
    connect(btOK(), &QPushButton::clicked, this,
            [this] { LSDialogs::Guarded(QStringLiteral("TTrailFeedForm.btOKClick()"), [this] { ShowTrailTimes(); }); });
    resize(420, 260);
    FormResize();
}

TTrailFeedForm::~TTrailFeedForm() = default;

void TTrailFeedForm::resizeEvent(QResizeEvent *Event)
{
    TLSDialog::resizeEvent(Event);
    // The button's caption is longer than the bar's standard width.
    const QRect cancel = btCancel()->geometry();
    // Cancel keeps its place and the wider button is set 7 pixels to its left: with Cancel at 320
    // it runs from 193 to 313. The geometry is read after the base class has handled the resize,
    // so the current position counts.
    btOK()->setGeometry(cancel.left() - 7 - 120, cancel.top(), 120, cancel.height());
}

void TTrailFeedForm::FillFeeds()
{
    cb->clear();
    // The feed dataset belongs to the shared lists, so it is closed again only if it was closed
    // before. Without those lists the combo box stays empty.
    TovQuery *feeds = ::Lists ? ::Lists->SuppFeeds() : nullptr;
    if (!feeds)
        return;
    const bool wasActive = feeds->Active();
    dbUtil::SafeOpenDataset(feeds);
    for (feeds->First(); !feeds->Eof(); feeds->Next())
        cb->addItem(feeds->FieldByName(QStringLiteral("Consumable"))->AsString(),
                    feeds->FieldByName(QStringLiteral("ConID"))->AsInteger());
    if (!wasActive)
        feeds->Close();
    // A combo box selects the first item added to it when empty; clearing that makes the user
    // choose, and ShowTrailTimes tests for the -1.
    cb->setCurrentIndex(-1);
}

void TTrailFeedForm::ShowTrailTimes()
{
    if (cb->currentIndex() < 0 || cb->currentText().isEmpty()) {
        LSDialogs::Note(windowTitle(), QStringLiteral("Please select a Feed before proceeding."));
        return;
    }
    const bool byMob = rbPaddockMob->isChecked();
    // Destroys the query of the previous click, so a pointer taken earlier from FeedTimes() is not
    // valid past this line.
    FFeedTimes = std::make_unique<TovQuery>();
    FFeedTimes->SetName(QStringLiteral("FeedTimes"));
    FFeedTimes->SetDatabaseName(dbUtil::CurrentDataAlias);
    FFeedTimes->SetRequestLive(false);
    FFeedTimes->SetSQL(LSTrailFeeding::FeedTimesSQL(byMob));
    FFeedTimes->ParamByName(QStringLiteral("AConID")).SetAsInteger(cb->currentData().toInt());
    // CalcFields looks these two up by name, so they are attached before the query goes to the
    // browser.
    for (const char *name : {"Minutes", "Seconds"}) {
        auto *f = TField::Attach(std::make_unique<TIntegerField>(QLatin1String(name)), FFeedTimes.get());
        f->SetFieldKind(fkCalculated);
    }
    // The grouping is captured as it was at the click, while CalcFields reads the ration from the
    // edit each time it runs.
    FFeedTimes->OnCalcFields = [this](TDataSet *DataSet) { CalcFields(DataSet); };
    FFeedTimes->AfterOpen = [this, byMob](TDataSet *DataSet) { SetFieldLooks(DataSet, byMob); };
    BrowseView::BrowseDataset(QStringLiteral("Trail Feeding Times for Mobs"), FFeedTimes.get(), {0, 4, 7});
}

void TTrailFeedForm::CalcFields(TDataSet *DataSet)
{
    // Whole seconds are split for display: 200 seconds give 3 minutes and 20 seconds.
    const int seconds =
        LSTrailFeeding::FeedOutSeconds(DataSet->FieldByName(QStringLiteral("TotalDSE"))->AsFloat(), eKilos->Value(),
                                       DataSet->FieldByName(QStringLiteral("KgsPerSec"))->AsFloat());
    DataSet->FieldByName(QStringLiteral("Minutes"))->SetAsInteger(seconds / 60);
    DataSet->FieldByName(QStringLiteral("Seconds"))->SetAsInteger(seconds % 60);
}

void TTrailFeedForm::SetFieldLooks(TDataSet *DataSet, bool ByMob)
{
    const struct {
        const char *Name, *Label, *Format;
        int Width;
    } looks[] = {
        {"Farm", "Farm ", nullptr, 12},
        {"Pdk", "Paddock", nullptr, 12},
        {"TotalDSE", "Total Livestock Units", "#####", 10},
        {"Type", nullptr, nullptr, 0},
        {"Consumable", "Feed", nullptr, 12},
        {"KgsPerSec", "Kgs / Sec", "###.0", 8},
        {"ConId", nullptr, nullptr, 0},
        {"Minutes", "Minutes ", "##", 8},
        {"Seconds", "Seconds ", "##", 8},
        {"MobCode", "Mob Code", nullptr, 14},
    };
    for (const auto &l : looks) {
        TField *f = DataSet->FindField(QLatin1String(l.Name));
        if (!f)
            continue;
        // An entry without a label is a column to hide. The mob code is shown only when grouping
        // by mob, and a column the query does not have was skipped above.
        f->SetVisible(l.Label && (ByMob || QLatin1String(l.Name) != QLatin1String("MobCode")));
        if (l.Label)
            f->SetDisplayLabel(QLatin1String(l.Label));
        if (l.Width)
            f->SetDisplayWidth(l.Width);
        if (l.Format)
            f->SetDisplayFormat(QLatin1String(l.Format));
    }
}

namespace LSTrailFeed {

void ShowTrailFeedingTimes()
{
    TTrailFeedForm form;
    form.FillFeeds();
    KeyForms::ShowModal(&form);
}

} // namespace LSTrailFeed
