/*
 * Prints two listings of individual animals and drives the options window of the second. Each
 * report's Show function builds its form, gives Qry its statement, opens it and previews; the
 * BeforePrint handlers set in the constructors then turn codes into words as each row prints. For
 * the events report the path runs from the ticked boxes through Statuses to AnimalEventsSQL, whose
 * sort by status is what the form's groups rest on. NoRecordsText also serves the birth group
 * report, and OneAnimalPage sets up the bloodline page.
 */
#include "vek/traits/forms/AnimalListReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Country.h"
#include "vek/db/dbUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>

namespace {

TQRLabel *Heading(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Width)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, 3, Width);
    QFont bold = l->Font();
    bold.setBold(true);
    l->SetFont(bold);
    return l;
}

// Reset decides what is counted: true starts again after each print, so the number belongs to one
// group; false lets it run on through the report. Autosizing is off so that the field keeps its 60
// units whatever the number.
TQRExpr *Counter(TQRCustomBand *Band, const QString &Name, int Left, bool Reset)
{
    auto *e = new TQRExpr(Band, Name);
    e->SetBounds(Left, 4, 60, 17);
    e->SetAutoSize(false);
    e->SetExpression(QStringLiteral("COUNT"));
    e->SetResetAfterPrint(Reset);
    return e;
}

// Only the bands a plain listing prints: title, column heads, details, page furniture.
void PlainBands(T_StdListingForm &Form)
{
    Form.DisableBusinessUnitGroup();
    // Summary is among the bands turned off, so a form using this has to show its total elsewhere;
    // the animal list puts it in the title.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Form.Footer, Form.PdkFooter, Form.QRGroup2,
                                                                      Form.PdkGroup, Form.ProjectHeader,
                                                                      Form.ProjectFooter, Form.Summary})
        band->SetEnabled(false);
}

// Gives an empty string both for a null value and for a field the statement does not select, so
// callers need no test of their own.
QString FieldText(TovQuery *Qry, const QString &Name)
{
    const TField *f = Qry->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

TfmSARep_AnimalList::TfmSARep_AnimalList() : T_StdListingForm(QStringLiteral("Individual Animal Report - Animal List"))
{
    QR.SetOrientation(poLandscape);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    PlainBands(*this);
    // Makes room for the count, which stands at 40, below the title text.
    Title->SetHeight(62);
    lblNumberOfAnimals = AddLabel(Title, QStringLiteral("lblNumberOfAnimals"), QStringLiteral("Number of Animals:"), 0,
                                  40, 300);

    struct TColumn {
        const char *Name, *Caption, *Field;
        int Left, Width;
    };
    // Each Left is the previous Left plus its Width plus a gap of 4: the nickname starts at 0 +
    // 100 + 4 = 104, the tattoo at 104 + 110 + 4 = 218. The positions are written out, so widening
    // a column means moving all later ones; the last now ends at 872 + 120 = 992. A null Field
    // marks a value worked out per row.
    static const TColumn columns[] = {
        {"VisualID", "Visual ID", "VisualID", 0, 100},     {"NickName", "Nickname", "NickName", 104, 110},
        {"Tattoo", "Tattoo", "Tattoo", 218, 80},            {"OtherID", "Other ID", "OtherID", 302, 90},
        {"BirthDate", "Birthdate", "BirthDate", 396, 76},  {"AgeStr", "Age (Years)", nullptr, 476, 70},
        {"SexLong", "Sex", nullptr, 550, 70},               {"MobCode", "Mob Code", "MobCode", 624, 110},
        {"Pdk", "Paddock", "Pdk", 738, 130},                {"StatusLong", "Status", nullptr, 872, 120},
    };
    for (const TColumn &c : columns) {
        const QString name = QLatin1String(c.Name);
        Heading(ColHead, QStringLiteral("lbl") + name, QLatin1String(c.Caption), c.Left, c.Width);
        if (c.Field)
            AddDBText(Details, QStringLiteral("txt") + name, QLatin1String(c.Field), c.Left, 1, c.Width);
        else {
            // The empty label is kept in the member that BeforePrint fills. The choice ends in
            // StatusLong for any name but AgeStr and SexLong, so a further computed column needs
            // its own branch, or it would take over that pointer.
            TQRLabel *l = AddLabel(Details, name, QString(), c.Left, 1, c.Width);
            (name == QLatin1String("AgeStr") ? AgeStr : name == QLatin1String("SexLong") ? SexLong : StatusLong) = l;
        }
    }
    // Sets all three labels on every row, with an empty caption for a null age; a label left alone
    // would still show the animal before. Ages are rounded to one decimal, so 3.46 prints as 3.5.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const TField *age = Qry->FindField(QStringLiteral("Age"));
        AgeStr->SetCaption(age && !age->IsNull() ? QString::asprintf("%.1f", age->AsFloat()) : QString());
        SexLong->SetCaption(AnimalCodes::SexCodeToText(FieldText(Qry, QStringLiteral("Sex"))));
        const TField *status = Qry->FindField(QStringLiteral("Status"));
        // A null or absent status is looked up as code 0.
        StatusLong->SetCaption(AnimalCodes::AnimalStatusText(status && !status->IsNull() ? status->AsInteger() : 0));
    };
}

TActivitiesByVIDRepForm::TActivitiesByVIDRepForm()
    : T_StdListingForm(QStringLiteral("Individual Animal Events by Visual ID"))
{
    QR.SetOrientation(poPortrait);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    DisableBusinessUnitGroup();
    // Unlike PlainBands this leaves PdkGroup, PdkFooter and Summary on, as they carry the event
    // type, the count per group and the count in all.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Footer, QRGroup2, ProjectHeader, ProjectFooter})
        band->SetEnabled(false);

    Heading(ColHead, QStringLiteral("lblVisualID"), QStringLiteral("Visual ID"), 0, 110);
    Heading(ColHead, QStringLiteral("lblElectronicID"), QStringLiteral("Electronic ID"), 114, 130);
    // Kept in a member because ShowAnimalEventsReport may change the heading.
    lblNLISID = Heading(ColHead, QStringLiteral("lblNLISID"), QStringLiteral("NLIS ID"), 248, 130);
    Heading(ColHead, QStringLiteral("lblDate"), QStringLiteral("Date"), 382, 80);
    Heading(ColHead, QStringLiteral("lblMobCode"), QStringLiteral("Mob Code"), 466, 120);
    Heading(ColHead, QStringLiteral("lblSex"), QStringLiteral("Sex"), 590, 90);
    AddDBText(Details, QStringLiteral("txtVisualID"), QStringLiteral("VisualID"), 0, 1, 110);
    AddDBText(Details, QStringLiteral("txtElectronicID"), QStringLiteral("ElectronicID"), 114, 1, 130);
    AddDBText(Details, QStringLiteral("txtNLISID"), QStringLiteral("NLISID"), 248, 1, 130);
    AddDBText(Details, QStringLiteral("txtStatusDate"), QStringLiteral("StatusDate"), 382, 1, 80);
    AddDBText(Details, QStringLiteral("txtMobCode"), QStringLiteral("MobCode"), 466, 1, 120);
    SexText = AddLabel(Details, QStringLiteral("SexText"), QString(), 590, 1, 90);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const QString sex = FieldText(Qry, QStringLiteral("Sex"));
        // A blank code is caught before the lookup, and a code for which the lookup gives no word
        // after it; both print as Unknown.
        const QString word = sex.trimmed().isEmpty() ? QString() : AnimalCodes::SexCodeToText(sex);
        SexText->SetCaption(word.isEmpty() ? QStringLiteral("Unknown") : word);
    };

    // One group per status.
    PdkGroup->SetExpression(QStringLiteral("Qry.Status"));
    QRLabel22->SetCaption(QStringLiteral("Event Type : "));
    QRLabel22->SetWidth(80);
    lblEventType = AddLabel(PdkGroup, QStringLiteral("lblEventType"), QString(), 84, 2, 300);
    // Reads the status of the current row, which stands for the whole group because the group
    // expression is that same field.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblEventType->SetCaption(AnimalCodes::AnimalStatusText(Qry->FieldByName(QStringLiteral("Status"))->AsInteger()));
    };
    QRLabel21->SetCaption(QStringLiteral("Count :"));
    // Starts again with each group, while ReportCount below runs through: groups of 3 and 5
    // animals print 3, 5 and at the end 8.
    GroupCount = Counter(PdkFooter, QStringLiteral("GroupCount"), 64, true);
    Total->SetCaption(QStringLiteral("Count:"));
    ReportCount = Counter(Summary, QStringLiteral("ReportCount"), 64, false);
}

TTREP_AnimalActivities::TTREP_AnimalActivities(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("TREP_AnimalActivities"));
    setWindowTitle(QStringLiteral("Individual Animal Activities Reports"));
    setMinimumSize(587, 212);
    cbReportList->addItem(QStringLiteral("List Sales by Visual ID"));

    gbActivities = new QGroupBox(QStringLiteral("Step &1 : Select Activities"), this);
    gbActivities->setObjectName(QStringLiteral("gbActivities"));
    gbActivities->setGeometry(8, 8, 280, 196);
    // The order carries the meaning: the first caption gets status code 1, the last 7, and
    // btDoItClick sends these codes to the query. A caption inserted or moved here would shift the
    // codes of those after it.
    static const char *const captions[] = {"&Agisted Away", "&Transfer Out", "&Deaths", "&Rations",
                                           "&Lost", "&Sold (Live)", "S&old (Slaughtered)"};
    int top = 20;
    int status = 1;
    for (const char *caption : captions) {
        auto *box = new QCheckBox(QLatin1String(caption), gbActivities);
        box->setObjectName(QStringLiteral("cbActivity%1").arg(status));
        // The tag takes the code to btDoItClick. The increment stands here, after the object name
        // has used the same number.
        box->setProperty("Tag", status++);
        box->setGeometry(12, top, 150, 20);
        top += 24;
        Activities << box;
    }
    btnSelectAllActivities = new QPushButton(QStringLiteral("S&elect All"), gbActivities);
    btnSelectAllActivities->setObjectName(QStringLiteral("btnSelectAllActivities"));
    btnSelectAllActivities->setGeometry(172, 20, 96, 26);
    btnSelectNoActivities = new QPushButton(QStringLiteral("Select &None"), gbActivities);
    btnSelectNoActivities->setObjectName(QStringLiteral("btnSelectNoActivities"));
    btnSelectNoActivities->setGeometry(172, 52, 96, 26);
    // One handler serves both buttons: the comparison is true for Select All, which ticks every
    // box, and false for Select None, which clears them.
    for (QPushButton *b : {btnSelectAllActivities, btnSelectNoActivities})
        connect(b, &QPushButton::clicked, this, [this, b] {
            for (QCheckBox *box : Activities)
                box->setChecked(b == btnSelectAllActivities);
        });

    gbDates = new QGroupBox(QStringLiteral("Step &2: Date Selection"), this);
    gbDates->setObjectName(QStringLiteral("gbDates"));
    gbDates->setGeometry(296, 8, 330, 196);
    // The date panel is inherited and only moved into this group. Qt hides a widget when its
    // parent changes, hence the show() below.
    DatePanel1->setParent(gbDates);
    DatePanel1->setGeometry(6, 20, 318, 150);
    DatePanel1->show();
}

void TTREP_AnimalActivities::FormShow()
{
    // The inherited handler runs first, so that the hiding and placing below have the last word.
    T_ReportSelector::FormShow();
    // Only the two steps of this window: everything else of the selector stays hidden.
    for (QWidget *w : {pnlBack, static_cast<QWidget *>(ReportTitle), static_cast<QWidget *>(TheStory),
                       static_cast<QWidget *>(btHelp)})
        w->hide();
    btDoIt->setGeometry(332, 212, 130, 28);
    btCancel->setGeometry(468, 212, 84, 28);
    // The date group ends at 296 + 330 = 626, which leaves the same margin of 8 as on the left.
    resize(634, 250);
}

void TTREP_AnimalActivities::SetupFarmSelectButton()
{
    btnSelectFarm->hide();
    btnSelectFarm->setEnabled(false);
}

void TTREP_AnimalActivities::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    // Without this a second click would add its codes to those of the first.
    Statuses.clear();
    for (QCheckBox *box : Activities)
        if (box->isChecked())
            Statuses << box->property("Tag").toInt();
    // With no box ticked no report is started; the statement would otherwise hold an empty IN (),
    // which is not valid SQL.
    if (Statuses.isEmpty())
        return;
    AnimalListReports::ShowAnimalEventsReport(Statuses, DatePanel1->FromDate(), DatePanel1->ToDate());
}

namespace AnimalListReports {

// Turns off the bands PlainBands does and the column heads too, so the caller has to put any
// captions it needs into Details.
void OneAnimalPage(T_StdListingForm &Form)
{
    Form.QR.SetOrientation(poLandscape);
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Form.DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{Form.Footer, Form.PdkFooter, Form.QRGroup2,
                                                                      Form.PdkGroup, Form.ProjectHeader,
                                                                      Form.ProjectFooter, Form.Summary, Form.ColHead})
        band->SetEnabled(false);
}

// A const at namespace scope is normally private to its source file; the extern declaration in the
// included header is what lets other reports link to this one.
const QString NoRecordsText = QStringLiteral("There were no records found using your Report Options.\n\n"
                                             "Please adjust your Report Options and try again.");

void ShowAnimalListReport(const QString &SQL, const QString &Description)
{
    auto form = T_StdListingForm::Create<TfmSARep_AnimalList>();
    {
        // The inner block ends the busy cursor once the data is there, so it does not stay on
        // during the preview. The guard ends it when Open throws as well.
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        const QString title = QStringLiteral("Individual Animal Report - Animal List (") + Description +
                              QStringLiteral(" as at ") + SysUtils::DateToStr(dbUtil::GetCurrentDateTime()) + QStringLiteral(")");
        form->SetCaption(title);
        form->QRTitle->SetCaption(title);
        form->Qry->SetSQL(SQL);
        form->Qry->Open();
        // Read after Open, since the count comes from the opened query.
        form->lblNumberOfAnimals->SetCaption(QString::asprintf("Number of Animals: %d", form->Qry->RecordCount()));
    }
    // Declared after form and therefore destroyed before it: the query is closed while the form
    // still exists, also when the preview throws.
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    form->QR.Preview();
}

// For statuses 1 and 3 the condition reads [Status] IN (1,3). Status has to lead the sort: the
// form starts a new group when the value changes, so in another order one status would print as
// several groups with separate counts. Statuses must not be empty.
QString AnimalEventsSQL(const QList<int> &Statuses, TDateTime From, TDateTime To)
{
    QStringList codes;
    for (int s : Statuses)
        codes << QString::number(s);
    return QStringLiteral("SELECT VisualID, ElectronicID, NLISID, StatusDate, Status, Sex, MobCode\n"
                          "FROM SA_AllAnimalsDetails\n") +
           QStringLiteral("WHERE ([Status] IN (%1)) AND (StatusDate BETWEEN %2 AND %3)\n")
               .arg(codes.join(QLatin1Char(',')), dbUtil::DateToSQL(From), dbUtil::DateToSQL(To)) +
           QStringLiteral("ORDER BY [Status], VisualID");
}

void ShowAnimalEventsReport(const QList<int> &Statuses, TDateTime From, TDateTime To)
{
    auto form = T_StdListingForm::Create<TActivitiesByVIDRepForm>();
    const QString title = form->Caption() + QStringLiteral(" for ") + SysUtils::DateToStr(From) +
                          QStringLiteral(" to ") + SysUtils::DateToStr(To);
    form->QRTitle->SetCaption(title);
    form->QR.SetReportTitle(title);
    // The country object may be null, and the heading then stays as built. For country 1 only the
    // heading changes; the column still prints the NLISID field.
    const TCountry *country = Country::CountryObject();
    if (country && country->IsCountry(1))
        form->lblNLISID->SetCaption(QStringLiteral("NAIT"));
    form->Qry->SetSQL(AnimalEventsSQL(Statuses, From, To));
    dbUtil::SafeOpenDataset(form->Qry);
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    // Active is tested first, so IsEmpty is not asked of a query that did not open. Either case
    // ends in the note without a preview, and the guard above covers this return too.
    if (!form->Qry->Active() || form->Qry->IsEmpty()) {
        VekMessage::ShowMessageBox(form->Caption(), QStringLiteral("Please Note"), NoRecordsText, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    form->QR.Preview();
}

void ShowAnimalActivitiesReports()
{
    auto form = T_ReportSelector::Create<TTREP_AnimalActivities>(QApplication::activeWindow());
    form->SelectorKind = 4;
    // Returns when the window closes; the report itself is started from btDoItClick while the
    // window is open.
    KeyForms::ShowModal(form.get());
}

} // namespace AnimalListReports
