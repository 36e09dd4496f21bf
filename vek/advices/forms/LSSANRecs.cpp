/*
 * Shows one livestock notice for a job, with its transport and charge rows, and saves or undoes it
 * as a whole. ShowSANForJobEx runs Prepare, which finds or creates the notice in the database,
 * opens the detail queries and fills the controls, and then exec(). Because the notice exists from
 * the start and some actions post rows early, Cancel has to undo work: it restores snapshots of an
 * existing notice or deletes a new one. Loading marks changes made by the code itself, Modified
 * those made by the user. The wizard data is shared with the rest of the job and carries the
 * re-used number.
 */
#include "vek/advices/forms/LSSANRecs.h"

#include "vek/advices/forms/AdvicesForms.h"
#include "vek/advices/forms/CancelledSANList.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/backup/KVSStations.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/livestock/LSAgistment.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/clients/MultiClient.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The SQL must select the text first and the integer ID second, since the columns are read by
// position. A failing query raises, and an empty one gives an empty list.
QList<TDBGrid::TPickItem> PickItems(const QString &SQL)
{
    QList<TDBGrid::TPickItem> items;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        items.append({q->Field(0)->AsString(), q->Field(1)->AsInteger()});
    return items;
}

// The contact lists exist as a routine that fills a combo, so a temporary combo is filled and its
// rows are copied out as text and ID. Kinds is a set of bits: callers pass 1, 4, 8 or 1 | 2.
QList<TDBGrid::TPickItem> ContactItems(int Kinds, bool CurrentOnly)
{
    TwwDBComboBox combo;
    dBLists::FillLivestockSuppliers(&combo, Kinds, CurrentOnly ? 1 : 0);
    QList<TDBGrid::TPickItem> items;
    for (int i = 0; i < combo.count(); ++i)
        items.append({combo.itemText(i), combo.MappedValue(i).toInt()});
    return items;
}

// Rebuilds the list without losing the user's choice: the value is noted before the clear and set
// again afterwards. Each entry is passed as text, tab, ID, for example "North Yard", a tab and 12,
// which is the form the mapped list splits into what is shown and what Value() returns.
void FillCombo(TwwDBComboBox *Combo, const QList<TDBGrid::TPickItem> &Items)
{
    const QString keep = Combo->Value();
    Combo->clear();
    Combo->SetMapList(true);
    for (const auto &i : Items)
        Combo->AddItem(i.Text + QLatin1Char('\t') + i.Value.toString());
    Combo->ApplyList();
    if (!keep.isEmpty())
        Combo->SetValue(keep);
}

// MaxLength caps typed and assigned text alike. For edTime (8) and edOtherSMA (10) it equals the
// cut made in PostNotice, so the limits should be changed together.
QLineEdit *NewEdit(QWidget *Parent, const char *Name, int MaxLength)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(MaxLength);
    return e;
}

// Setting that remembers the station of the last new notice. SaveClick writes it and Prepare reads
// it, both outside client-company mode only.
const char *const kLastStation = "LSLastSANStn";

} // namespace

// Builds the controls and their connections but reads no data. Captions left blank here, and which
// controls are visible, depend on the notice type and are settled in Prepare.
Tls_SANRecs::Tls_SANRecs(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("ls_SANRecs"));
    setWindowTitle(QStringLiteral("Livestock Transaction Advice"));
    auto *main = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblTitle->setFont(bold);
    lblCancelled = new QLabel(QStringLiteral(" CANCELLED "), this);
    lblCancelled->setObjectName(QStringLiteral("lblCancelled"));
    lblCancelled->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblCancelled->hide();
    lblSANNo = new QLabel(this);
    lblSANNo->setObjectName(QStringLiteral("lblSANNo"));
    lblSANNo->setFrameShape(QFrame::Panel);
    head->addWidget(lblTitle, 1);
    head->addWidget(lblCancelled);
    head->addWidget(lblSANNo);
    main->addLayout(head);

    pcSAN = new QTabWidget(this);
    pcSAN->setObjectName(QStringLiteral("pcSAN"));
    main->addWidget(pcSAN, 1);
    auto *general = new QWidget(pcSAN);
    general->setObjectName(QStringLiteral("tsGeneral"));
    auto *form = new QFormLayout(general);
    cbStation = new QComboBox(general);
    cbStation->setObjectName(QStringLiteral("cbStation"));
    edStation = new QLineEdit(general);
    edStation->setObjectName(QStringLiteral("edStation"));
    edStation->setReadOnly(true);
    // Both station controls share the row, and Prepare hides one of them: the combo in
    // client-company mode, the read-only edit otherwise.
    auto *stationRow = new QHBoxLayout;
    stationRow->addWidget(cbStation, 1);
    stationRow->addWidget(edStation, 1);
    form->addRow(QStringLiteral("Station :"), stationRow);
    lblDate = new QLabel(general);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    edTime = NewEdit(general, "edTime", 8);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(lblDate, 1);
    dateRow->addWidget(new QLabel(QStringLiteral("Time :"), general));
    dateRow->addWidget(edTime);
    form->addRow(QStringLiteral("Date :"), dateRow);
    lblConsignee = new QLabel(general);
    cbConsignee = new TwwDBComboBox(general);
    cbConsignee->setObjectName(QStringLiteral("cbConsignee"));
    form->addRow(lblConsignee, cbConsignee);
    lblAgent = new QLabel(QStringLiteral("Agent :"), general);
    cbAgent = new TwwDBComboBox(general);
    cbAgent->setObjectName(QStringLiteral("cbAgent"));
    form->addRow(lblAgent, cbAgent);
    edWaybill = NewEdit(general, "edWaybill", 50);
    form->addRow(QStringLiteral("Waybill / Permit No :"), edWaybill);
    edVendorDEC = NewEdit(general, "edVendorDEC", 50);
    form->addRow(QStringLiteral("Vendor Dec No :"), edVendorDEC);
    lblNLN = new QLabel(general);
    edNLN = NewEdit(general, "edNLN", 50);
    form->addRow(lblNLN, edNLN);
    lblOtherSMA = new QLabel(general);
    edOtherSMA = NewEdit(general, "edOtherSMA", 10);
    form->addRow(lblOtherSMA, edOtherSMA);
    lblTotalDOA = new QLabel(QStringLiteral("Total DOA :"), general);
    edTotalDOA = NewEdit(general, "edTotalDOA", 5);
    form->addRow(lblTotalDOA, edTotalDOA);
    chkTravelledWell = new QCheckBox(QStringLiteral("Stock travelled well"), general);
    chkTravelledWell->setObjectName(QStringLiteral("chkTravelledWell"));
    form->addRow(QString(), chkTravelledWell);
    nbDetails = new QStackedWidget(general);
    auto *stock = new QWidget(nbDetails);
    auto *stockForm = new QFormLayout(stock);
    edPregTested = NewEdit(stock, "edPregTested", 9);
    edSpeyed = NewEdit(stock, "edSpeyed", 9);
    edHorned = NewEdit(stock, "edHorned", 9);
    edEntires = NewEdit(stock, "edEntires", 9);
    stockForm->addRow(QStringLiteral("Number Pregnancy Tested :"), edPregTested);
    stockForm->addRow(QStringLiteral("Number Speyed :"), edSpeyed);
    stockForm->addRow(QStringLiteral("Number Horned :"), edHorned);
    stockForm->addRow(QStringLiteral("Number Entires :"), edEntires);
    auto *brands = new QWidget(nbDetails);
    auto *brandsForm = new QFormLayout(brands);
    edBrands = NewEdit(brands, "edBrands", 50);
    edOtherBrands = NewEdit(brands, "edOtherBrands", 50);
    edStrangers = NewEdit(brands, "edStrangers", 50);
    brandsForm->addRow(QStringLiteral("Company Brands :"), edBrands);
    brandsForm->addRow(QStringLiteral("Other Brands :"), edOtherBrands);
    brandsForm->addRow(QStringLiteral("Details of Strangers :"), edStrangers);
    // The order of these two pages matters, as Prepare selects them by index: 0 for the stock
    // counts, 1 for the brands in client-company mode.
    nbDetails->addWidget(stock);
    nbDetails->addWidget(brands);
    form->addRow(nbDetails);
    lblNotes = new QLabel(QStringLiteral("Corrective Action or Comments :"), general);
    edNotes = new QPlainTextEdit(general);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->setMaximumHeight(60);
    form->addRow(lblNotes, edNotes);
    pcSAN->addTab(general, QStringLiteral("General"));

    auto *transport = new QWidget(pcSAN);
    transport->setObjectName(QStringLiteral("tsTransport"));
    auto *tl = new QVBoxLayout(transport);
    grdTransport = new TDBGrid(transport);
    grdTransport->setObjectName(QStringLiteral("grdTransport"));
    tl->addWidget(grdTransport);
    pcSAN->addTab(transport, QStringLiteral("Transport"));
    auto *charges = new QWidget(pcSAN);
    charges->setObjectName(QStringLiteral("tsCharges"));
    auto *cl = new QVBoxLayout(charges);
    grdCharges = new TDBGrid(charges);
    grdCharges->setObjectName(QStringLiteral("grdCharges"));
    cl->addWidget(grdCharges);
    pcSAN->addTab(charges, QStringLiteral("Other Charges"));

    auto *buttons = new QHBoxLayout;
    btUpdateLists = new QPushButton(QStringLiteral("&Update Lists"), this);
    btUpdateLists->setObjectName(QStringLiteral("btUpdateLists"));
    pmUpdateLists = new QMenu(btUpdateLists);
    const char *const items[] = {"Maintain Transport Modes, Yards and Other Charges...",
                                 "Maintain Vendors, Customers and Carriers...", "Maintain Categories...",
                                 "Maintain Agistment Destinations...", "New Agistment Destination..."};
    const char *const names[] = {"miTransportLists", "miContacts", "miCategories", "miAgistDestinations",
                                 "miNewAgistDestination"};
    // The position in these arrays is the action's identity. UpdateListsClick switches on it and
    // Prepare shows or hides actions 2, 3 and 4 by it, so a new item in the middle means changing
    // all three places.
    for (int i = 0; i < 5; ++i) {
        QAction *a = pmUpdateLists->addAction(QLatin1String(items[i]));
        a->setObjectName(QLatin1String(names[i]));
        connect(a, &QAction::triggered, this, [this, i] {
            AdvicesForms::Guarded(QStringLiteral("Tls_SANRecs.UpdateListsClick()"), [&] { UpdateListsClick(i); });
        });
    }
    btUpdateLists->setMenu(pmUpdateLists);
    btSave = new QPushButton(QStringLiteral("&Save"), this);
    btSave->setObjectName(QStringLiteral("btSave"));
    btCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btReUse = new QPushButton(this);
    btReUse->setObjectName(QStringLiteral("btReUse"));
    btReUse->hide();
    connect(btReUse, &QPushButton::clicked, this,
            [this] { AdvicesForms::Guarded(QStringLiteral("Tls_SANRecs.btReUseClick()"), [this] { ReUseClick(); }); });
    buttons->addWidget(btUpdateLists);
    buttons->addWidget(btReUse);
    buttons->addStretch();
    buttons->addWidget(btSave);
    buttons->addWidget(btCancel);
    main->addLayout(buttons);
    resize(640, 560);

    connect(btSave, &QPushButton::clicked, this, [this] {
        // Guarded swallows the exception, so ok keeps its false when SaveClick fails and the
        // window stays open. FDone is set before closing to stop a later reject() from undoing
        // what was just saved.
        bool ok = false;
        AdvicesForms::Guarded(QStringLiteral("Tls_SANRecs.btSaveClick()"), [&] { ok = SaveClick(); });
        if (ok) {
            FDone = true;
            done(1);
        }
    });
    // Goes through reject() like Escape and the window's close button, so that each of these ways
    // out undoes the work in the same place.
    connect(btCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cbConsignee, &QComboBox::currentIndexChanged, this, [this] {
        AdvicesForms::Guarded(QStringLiteral("Tls_SANRecs.cbConsigneeChange()"), [this] { ConsigneeChanged(); });
    });
    // Loading has to be checked because the notes' textChanged also fires when LoadNotice sets the
    // text. The edits use textEdited and the combos activated, which Qt sends for user actions
    // only.
    auto modified = [this] {
        if (!Loading)
            Modified = true;
    };
    // Finds the edits by type, so this loop must stay after the creation of the last one.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, modified);
    connect(edNotes, &QPlainTextEdit::textChanged, this, modified);
    connect(chkTravelledWell, &QCheckBox::clicked, this, modified);
    connect(cbAgent, &QComboBox::activated, this, modified);
    connect(cbConsignee, &QComboBox::activated, this, modified);
    connect(cbStation, &QComboBox::activated, this, modified);
}

// The grids are child widgets and outlive the data sources and queries held as members, so they
// are detached first.
Tls_SANRecs::~Tls_SANRecs()
{
    grdTransport->SetDataSource(nullptr);
    grdCharges->SetDataSource(nullptr);
}

// The station's ID is kept as a property of the edit in client-company mode and as the item data
// of the combo otherwise. With nothing selected in the combo the result is 0.
int Tls_SANRecs::StationID() const
{
    if (ClientCompany)
        return edStation->property("StationID").toInt();
    return cbStation->currentIndex() < 0 ? 0 : cbStation->currentData().toInt();
}

// Call it once per form and before exec(): it appends to the station list and connects a handler,
// so a second call would double both. The order of the steps matters throughout, as the lists need
// the notice number, the grids need the open queries, and LoadNotice needs the filled lists to
// select from.
void Tls_SANRecs::Prepare(int AJobNo, int ASANType, TDateTime AJobDate)
{
    Global::BeginBusyCursor();
    const auto busyEnd = qScopeGuard([] { Global::EndBusyCursor(); });
    // Stays raised until the last line, so that filling the controls neither counts as a user
    // change nor triggers the consignee lookup.
    Loading = true;
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    JobNo = AJobNo;
    SANType = ASANType;
    JobDate = AJobDate;
    pcSAN->setCurrentIndex(0);
    // A job without a usable number gets a fresh one, which is also put into the wizard data so
    // that the wizard and this notice speak of the same job.
    if (!LSJobServices::IsValidRecordID(JobNo)) {
        JobNo = Formulae::GetNextPrimaryID();
        w.JobNo = JobNo;
    }
    WizardRunning = ovWizard::WizardForm != nullptr;
    ClientCompany = LSSettings::IsQuvoClient();
    const CompanySettings::TLivestockTerms &terms = CompanySettings::LivestockTerms();
    setWindowTitle(terms.LSLongSAN);
    lblOtherSMA->setText(QStringLiteral("Other %1").arg(terms.LSShortSAN) + QStringLiteral(" :"));
    // Everything that depends on the type is hidden first and shown again as needed outside
    // client-company mode. Type 1 gets the DOA total, the travelled-well box and the PIC; type 2
    // gets the first two and the other notice number; the remaining types get none of them.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{lblTotalDOA, edTotalDOA, lblOtherSMA, edOtherSMA, chkTravelledWell})
        hidden->hide();
    lblAgent->setVisible(!ClientCompany);
    cbAgent->setVisible(!ClientCompany);
    lblNotes->setVisible(!ClientCompany);
    edNotes->setVisible(!ClientCompany);
    lblNLN->setText(QString());
    if (!ClientCompany) {
        const bool arriving = SANType == 1 || SANType == 2;
        lblTotalDOA->setVisible(arriving);
        edTotalDOA->setVisible(arriving);
        chkTravelledWell->setVisible(arriving);
        lblOtherSMA->setVisible(SANType == 2);
        edOtherSMA->setVisible(SANType == 2);
        lblNLN->setVisible(SANType == 1);
        edNLN->setVisible(SANType == 1);
        if (SANType == 1)
            lblNLN->setText(QStringLiteral("PIC :"));
    }
    // setText() moves the cursor to the end, so its position is noted and put back; otherwise
    // typing in the middle of the text would jump. setText() does not send textEdited, so the
    // handler does not call itself.
    connect(edNLN, &QLineEdit::textEdited, this, [this](const QString &Text) {
        const int at = edNLN->cursorPosition();
        edNLN->setText(Text.toUpper());
        edNLN->setCursorPosition(at);
    });

    // The issuing station.
    std::unique_ptr<TovQuery> stations = dbUtil::OpenQuery(SANRecs::StationsSQL(), dbUtil::ooReRaise);
    int first = -1;
    // The combo is filled even in client-company mode, where it is hidden, because LoadNotice
    // looks up a station's name in it by ID. first takes the ID of the first row and stays -1 when
    // there is none.
    for (stations->First(); !stations->Eof(); stations->Next()) {
        cbStation->addItem(stations->Field(0)->AsString(), stations->Field(1)->AsInteger());
        if (first == -1 && cbStation->count() == 1)
            first = stations->Field(1)->AsInteger();
    }
    int station = 0;
    if (ClientCompany) {
        cbStation->hide();
        // When the current station's number is 99, the first listed station is used as the issuing
        // station instead.
        station = KVSStations::GetCurrentStationID();
        if (station != 99)
            edStation->setText(KVSStations::GetCurrentStationName());
        else
            station = first;
        edStation->setProperty("StationID", station);
    } else {
        edStation->hide();
        // The remembered station counts only if it is a number and still in the list. With
        // stations 3 and 12, a stored "12" selects 12, while a stored "7" or an empty setting
        // falls back to 3. With no stations at all the combo has no selection.
        bool ok = false;
        const int last = ConfigFiler::GetConfigString(1, QLatin1String(kLastStation), QString()).toInt(&ok);
        const int index = ok ? cbStation->findData(last) : -1;
        if (index >= 0)
            station = last;
        else if (first > 0)
            station = first;
        cbStation->setCurrentIndex(cbStation->findData(station));
    }

    // Assumed for the first fill, because whether the notice is new is known only after
    // OpenOrCreateNotice. With true the lists also hold entries that are no longer current.
    Existing = true;
    FillLists();
    bool created = false;
    SANID = SANRecs::OpenOrCreateNotice(JobNo, SANType, JobDate, station, created);
    Existing = !created;
    // The herds once more, now that the notice's number names the job's stock.
    if (SANType == 6 || SANType == 7)
        FillLists();

    ViewMode = !LSEditRecs::LSLivestockWrite();
    lblConsignee->setText(SANRecs::ConsigneeCaption(SANType, windowTitle()));
    // The number comes from the wizard data, as LoadNotice does not read it from the notice.
    // Loading keeps ConsigneeChanged from replacing it when the consignee is selected.
    if (SANType == 1)
        edNLN->setText(w.NationalLivestockNumber);
    lblTitle->setText(TLSData::GetSANTypeText(SANType));

    Modified = false;
    // The three detail queries are always handled together: opened here, posted on save and
    // re-use, and closed on cancel. Decl has no grid on this form but follows the same steps.
    for (auto *q : {&Transport, &Charges, &Decl}) {
        *q = std::make_unique<TovQuery>();
        (*q)->SetDatabaseName(dbUtil::CurrentDataAlias);
        (*q)->SetRequestLive(true);
    }
    Transport->SetSQL(QStringLiteral("select * from QV_Transport Where (SANID = :ASANID)"));
    Charges->SetSQL(QStringLiteral("select * from QV_SANOtherCharges Where (SANID = :ASANID)"));
    Decl->SetSQL(QStringLiteral("select * from QV_ManagerDecl Where (SANID = :ASANID)"));
    const bool stationPays = SANRecs::StationPaysByDefault(SANType);
    // A row added in the grid must carry the notice number, or the query's own condition would not
    // find it again. The handler reads SANID when the row is made, while the default payer is
    // fixed here from the notice type.
    Transport->OnNewRecord = [this, stationPays](TDataSet *D) {
        D->FieldByName(QStringLiteral("SANID"))->SetAsInteger(SANID);
        D->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
        D->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
        D->FieldByName(QStringLiteral("StationPaysCosts"))->SetAsBoolean(stationPays);
        D->FieldByName(QStringLiteral("Decks"))->SetAsFloat(0);
    };
    Charges->OnNewRecord = [this, stationPays](TDataSet *D) {
        D->FieldByName(QStringLiteral("SANID"))->SetAsInteger(SANID);
        D->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
        D->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
        D->FieldByName(QStringLiteral("IsCostPerHead"))->SetAsBoolean(false);
        D->FieldByName(QStringLiteral("StationPaysCosts"))->SetAsBoolean(stationPays);
    };
    // The supplier's name goes with its ID, so that the printed notice, which joins through the ID, shows it.
    Charges->BeforePost = [this](TDataSet *D) {
        // The name is looked up in the grid's pick list and cut to 50 characters. With ID 0 or an
        // ID that is not listed it becomes empty, which includes client-company mode, where that
        // list has no entries.
        const int id = D->FieldByName(QStringLiteral("OCSupplierID"))->AsInteger();
        QString name;
        for (const auto &item : grdCharges->PickList(QStringLiteral("OCSupplierID")))
            if (item.Value.toInt() == id && id != 0)
                name = item.Text;
        D->FieldByName(QStringLiteral("OCSupplier"))->SetAsString(name.left(50));
    };
    // The parameter has to be bound before the open. AfterPost lets changes made in the grids
    // count as Modified, just as typing in the edits does.
    for (TovQuery *q : {Transport.get(), Charges.get(), Decl.get()}) {
        q->ParamByName(QStringLiteral("ASANID")).SetValue(SANID);
        q->AfterPost = [this](TDataSet *) {
            if (!Loading)
                Modified = true;
        };
        dbUtil::SafeOpenDataset(q, dbUtil::ooReRaise);
    }
    // Taken before the user can change anything, since CancelClick writes these rows back. A new
    // notice needs none, as cancelling deletes it.
    if (Existing)
        FSnapshots = SANRecs::TakeSnapshots(SANID);
    // The re-use window may change the wizard's number while this form is open, so the number
    // found on entry is kept for CancelClick to put back.
    PrevWizardSANID = w.SANID;
    SetupGrids();
    LoadNotice();

    // Save turns into a plain close button. The tab bar and the stacks are left enabled so that
    // the other tabs can still be opened and read.
    if (ViewMode) {
        btSave->setText(QStringLiteral("Close View Mode"));
        btCancel->hide();
        btUpdateLists->hide();
        for (QWidget *c : pcSAN->findChildren<QWidget *>())
            if (!qobject_cast<QLabel *>(c) && !qobject_cast<QTabBar *>(c) && !qobject_cast<QStackedWidget *>(c) &&
                c->parent() != pcSAN)
                c->setEnabled(false);
    }
    // Must come before the visibility of btReUse is worked out below, which asks whether
    // cbConsignee is enabled.
    SetConsigneesEnabled();
    btReUse->setText(QStringLiteral("Re-Use Cancelled %1").arg(terms.LSShortSAN) + QStringLiteral("..."));
    btReUse->setToolTip(btReUse->text());
    btReUse->setVisible(ClientCompany && !ViewMode && !lblCancelled->isVisible() && cbConsignee->isEnabled());
    // Categories can be maintained from the notice types whose consignee is a herd, 6 and 7, and
    // the two agistment items belong to type 7 alone.
    pmUpdateLists->actions()[2]->setVisible(SANType == 6 || SANType == 7);
    pmUpdateLists->actions()[3]->setVisible(SANType == 7);
    pmUpdateLists->actions()[4]->setVisible(SANType == 7);
    ShowSANNumber();
    nbDetails->setCurrentIndex(ClientCompany ? 1 : 0);
    pcSAN->setCurrentIndex(0);
    Loading = false;
}

// Fills the combos and the grids' pick lists for the notice type, and can be called again at any
// time, as FillCombo keeps the choices. A new notice is offered current entries only; an existing
// one gets the others too, so that a station or carrier since retired still shows its name.
void Tls_SANRecs::FillLists()
{
    const bool currentOnly = !Existing;
    const QString current = currentOnly ? QStringLiteral(" where (iscurrent <> 0)") : QString();
    // The former value is put back rather than false, because Prepare calls this while it is
    // loading itself and must stay in that state. Without the flag, clearing cbConsignee would set
    // off ConsigneeChanged.
    const bool loading = Loading;
    Loading = true;
    const auto restore = qScopeGuard([this, loading] { Loading = loading; });
    // What a consignee is depends on the type: a station for 2 and 3, a herd for 6 and 7, a
    // contact of kind 1 or 2 for the rest. The ID is later stored in the column that
    // SANRecs::ConsigneeColumn names for that type.
    if (SANType == 2 || SANType == 3) {
        FillCombo(cbConsignee, PickItems(QStringLiteral("SELECT Station, StationID FROM QV_Stations") + current +
                                         QStringLiteral(" ORDER BY Station")));
    } else if (SANType == 6 || SANType == 7) {
        QList<TDBGrid::TPickItem> herds =
            PickItems(QStringLiteral("SELECT Category, CatID FROM LS_Categories ORDER BY Category"));
        // In client-company mode the stock's own herd is not offered.
        const QString own = GetCurrentHerdID();
        // The IDs are compared as text. GetCurrentHerdID gives an empty string when the herd
        // cannot be determined, and then the full list is offered.
        if (ClientCompany && !own.isEmpty())
            herds.removeIf([&own](const TDBGrid::TPickItem &I) { return I.Value.toString() == own; });
        FillCombo(cbConsignee, herds);
    } else {
        FillCombo(cbConsignee, ContactItems(1 | 2, currentOnly));
    }
    // Types 8 to 11 and 13 fill the agent list with contacts of kind 1, the others with kind 4.
    const bool vendors = (SANType >= 8 && SANType <= 11) || SANType == 13;
    FillCombo(cbAgent, ContactItems(vendors ? 1 : 4, currentOnly));
    // The first calls from Prepare come before the detail queries exist, when there may be no grid
    // to serve yet. SetupGrids calls again once the grids are bound.
    if (!grdTransport->model() && !Transport)
        return;
    const QList<TDBGrid::TPickItem> yards =
        PickItems(QStringLiteral("SELECT Yard, YardID FROM QV_Yards") + current + QStringLiteral(" ORDER BY Yard"));
    grdTransport->SetPickList(QStringLiteral("TransportModeID"),
                              PickItems(QStringLiteral("SELECT Mode, ModeID FROM QV_TransportModes") + current +
                                        QStringLiteral(" ORDER BY Mode")));
    grdTransport->SetPickList(QStringLiteral("SourceYardID"), yards);
    grdTransport->SetPickList(QStringLiteral("DestinationYardID"), yards);
    grdTransport->SetPickList(QStringLiteral("CarrierID"), ContactItems(8, currentOnly));
    grdCharges->SetPickList(QStringLiteral("OtherChargeID"),
                            PickItems(QStringLiteral("SELECT OtherCharges, OtherChargesID FROM QV_OtherCharges") +
                                      current + QStringLiteral(" ORDER BY OtherCharges")));
    // In client-company mode the charge supplier list stays empty.
    grdCharges->SetPickList(QStringLiteral("OCSupplierID"),
                            ClientCompany ? QList<TDBGrid::TPickItem>() : ContactItems(1, currentOnly));
}

// Chooses the visible fields, binds both grids and fills their pick lists. The queries must be
// open, and titles and visibility must be set before SetGridColumnsFromFields, which builds the
// columns from the fields.
void Tls_SANRecs::SetupGrids()
{
    struct TCol {
        const char *Name;
        const char *Title;
    };
    // Hides every field first, so that a column not named in the list, such as the notice or
    // client number, never reaches the grid. A name the query does not have is passed over.
    auto setup = [](TovQuery *Q, std::initializer_list<TCol> Columns) {
        for (int i = 0; i < Q->Fields().Count(); ++i)
            Q->Fields()[i]->SetVisible(false);
        for (const TCol &c : Columns)
            if (TField *f = Q->FindField(QLatin1String(c.Name))) {
                f->SetVisible(true);
                f->SetDisplayLabel(QLatin1String(c.Title));
            }
    };
    setup(Transport.get(), {{"TransportModeID", "Transport Mode"},
                            {"CarrierID", "Carrier / Drover"},
                            {"SourceYardID", "Origin Yards"},
                            {"DestinationYardID", "Destination Yards"},
                            {"Decks", "No. of Decks"},
                            {"InvoiceNumber", "Invoice Number"},
                            {"StationPaysCosts", "Station Pays?"}});
    Transport->FieldByName(QStringLiteral("Decks"))->SetDisplayFormat(QStringLiteral("#########.#"));
    // Overrides the list above by mode: client-company mode shows who pays, the other mode shows
    // the invoice number.
    Transport->FieldByName(QStringLiteral("InvoiceNumber"))->SetVisible(!ClientCompany);
    Transport->FieldByName(QStringLiteral("StationPaysCosts"))->SetVisible(ClientCompany);
    setup(Charges.get(), {{"OtherChargeID", "Charge"},
                          {"OCSupplierID", "Supplier"},
                          {"OCCost", "Cost"},
                          {"IsCostPerHead", "Cost Per Head?"},
                          {"StationPaysCosts", "Station Pays?"}});
    Charges->FieldByName(QStringLiteral("StationPaysCosts"))->SetVisible(ClientCompany);
    FTransportSource = std::make_unique<TDataSource>(Transport.get());
    FChargesSource = std::make_unique<TDataSource>(Charges.get());
    grdTransport->CheckBoxFields = {QStringLiteral("StationPaysCosts")};
    grdCharges->CheckBoxFields = {QStringLiteral("StationPaysCosts"), QStringLiteral("IsCostPerHead")};
    grdTransport->SetDataSource(FTransportSource.get());
    grdCharges->SetDataSource(FChargesSource.get());
    Global::SetGridColumnsFromFields(Transport.get(), grdTransport);
    Global::SetGridColumnsFromFields(Charges.get(), grdCharges);
    FillLists();
}

// Copies the notice's row into the controls, on opening and again after a re-use. The caller must
// have raised Loading, because setting the notes and the combos sends the same signals as a change
// by the user.
void Tls_SANRecs::LoadNotice()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM QV_san WHERE SANID = :san"),
                                                         {{QStringLiteral("san"), SANID}});
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Unable to locate existing SAN : ") + QString::number(SANID));
    auto text = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
    // Null becomes an empty text, while a stored 0 shows as "0". PostNotice turns an empty text
    // back into null, so an untouched field is saved as it was read.
    auto number = [&q](const char *Name) {
        TField *f = q->FieldByName(QLatin1String(Name));
        return f->IsNull() ? QString() : QString::number(f->AsInteger());
    };
    const int station = q->FieldByName(QStringLiteral("StationID"))->AsInteger();
    // In client-company mode the notice's own station replaces the current one only when it is set
    // and different; its name then comes from the hidden combo, or is empty if the ID is not
    // listed.
    if (!ClientCompany)
        cbStation->setCurrentIndex(cbStation->findData(station));
    else if (station > 0 && station != edStation->property("StationID").toInt()) {
        edStation->setProperty("StationID", station);
        const int index = cbStation->findData(station);
        edStation->setText(index >= 0 ? cbStation->itemText(index) : QString());
    }
    lblDate->setText(SysUtils::FormatDateTime(QStringLiteral("ddd. d mmmm yyyy"),
                                              q->FieldByName(QStringLiteral("TheDate"))->AsDateTime()));
    edTime->setText(text("TheTime"));
    const QString consignee = number(SANRecs::ConsigneeColumn(SANType).toLatin1().constData());
    // An ID that is not in the list, or none, clears the selection. Otherwise a reload after a
    // re-use could leave the former consignee showing.
    if (!cbConsignee->SetValue(consignee))
        cbConsignee->setCurrentIndex(-1);
    if (!cbAgent->SetValue(number("AgentID")))
        cbAgent->setCurrentIndex(-1);
    edWaybill->setText(text("Waybill"));
    edVendorDEC->setText(text("VendorDEC"));
    edOtherSMA->setText(text("OtherSMA"));
    edTotalDOA->setText(number("TotalDOA"));
    const bool fresh = !Existing;
    // A new notice does not take the stored value: the box starts ticked for type 2 outside
    // client-company mode and unticked in the other cases.
    chkTravelledWell->setChecked(fresh ? (!ClientCompany && SANType == 2)
                                       : q->FieldByName(QStringLiteral("TravelledWell"))->AsBoolean());
    edNotes->setPlainText(text("Notes"));
    edPregTested->setText(number("NumPregnancyTested"));
    edSpeyed->setText(number("NumSpeyed"));
    edHorned->setText(number("NumHorned"));
    edEntires->setText(number("NumEntires"));
    edBrands->setText(text("Brands"));
    edOtherBrands->setText(text("OtherBrands"));
    edStrangers->setText(text("Strangers"));
    lblCancelled->setVisible(q->FieldByName(QStringLiteral("Cancelled"))->AsBoolean());
    // 0 stands for a notice that has not been sent. SaveClick relies on this to decide whether to
    // warn about changes.
    FEmailDate = q->FieldByName(QStringLiteral("EmailDate"))->IsNull()
                     ? 0
                     : q->FieldByName(QStringLiteral("EmailDate"))->AsDateTime();
}

// A positive number in the wizard data means a re-used one. With 95 there and notice 120 open,
// client-company mode shows 95 as being reused; with -1 or 0 it shows 120.
void Tls_SANRecs::ShowSANNumber()
{
    const CompanySettings::TLivestockTerms &terms = CompanySettings::LivestockTerms();
    const int reuse = LSJobServices::LSWizardData().SANID;
    if (ClientCompany && reuse > 0)
        lblSANNo->setText(QStringLiteral("Reusing %1 Number").arg(terms.LSShortSAN) + QStringLiteral(" : ") +
                          SANRecs::NumberText(reuse) + QStringLiteral("  "));
    else
        lblSANNo->setText(terms.LSShortSAN + QStringLiteral(" ") + QStringLiteral("Number") + QStringLiteral(" : ") +
                          SANRecs::NumberText(SANID) + QStringLiteral("  "));
}

// Stores the form's present state, lets the user pick a cancelled notice, then reads everything
// back. SANID itself does not change: the copy goes into the open notice, and the chosen number is
// passed on through the wizard data.
void Tls_SANRecs::ReUseClick()
{
    // Runs on every way out, including an exception, so the number shown always agrees with what
    // the wizard data then holds.
    const auto always = qScopeGuard([this] {
        SetConsigneesEnabled();
        ShowSANNumber();
    });
    // The copy works on the database, so what is typed but not yet saved has to be there first.
    // One transaction keeps the notice and its detail rows together: if one post fails, none of
    // them is kept.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [this] {
        PostNotice();
        for (TovQuery *q : {Transport.get(), Charges.get(), Decl.get()})
            if (q->Active() && (q->State() == dsEdit || q->State() == dsInsert))
                q->Post();
    });
    CancelledSANList::ShowReUseCancelledSANList(SANID, JobNo, SANType, JobDate);
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT SANID FROM QV_san WHERE SANID = :san"),
                                                         {{QStringLiteral("san"), SANID}});
    // The notice is looked up once more before the reload. If it is gone, the re-use number is
    // withdrawn before the error is raised, so that the wizard does not go on with it.
    if (q->IsEmpty()) {
        LSJobServices::LSWizardData().SANID = -1;
        throw Exception(QStringLiteral("Unable to locate existing SAN : ") + QString::number(SANID));
    }
    const bool loading = Loading;
    Loading = true;
    const auto restore = qScopeGuard([this, loading] { Loading = loading; });
    LoadNotice();
    // The queries still hold the rows from before the copy; closing and opening them brings in the
    // new ones.
    for (TovQuery *d : {Transport.get(), Charges.get(), Decl.get()}) {
        d->Close();
        d->Open();
    }
}

// Finds the herd of the stock on this job by taking one mob and asking for its CatID. In a running
// wizard the mob comes from the work table of selections, otherwise from the saved job rows: mobid
// for type 7, newmobid for type 6. Failure is reported but not passed on, and the empty result
// merely leaves the herd list unfiltered.
QString Tls_SANRecs::GetCurrentHerdID()
{
    if (!ClientCompany || (SANType != 6 && SANType != 7))
        return QString();
    try {
        std::unique_ptr<TovQuery> q =
            WizardRunning
                ? dbUtil::OpenWorkQueryEx(
                      QStringLiteral("select first(mobid) as amid from lsmobselections where (mobid <> -1)"),
                      dbUtil::ooReRaise)
                : dbUtil::OpenBoundQuery(QStringLiteral("select first(%1) as amid from ls_mobstats where (jobno = "
                                                        ":job) and (SANID = :san)")
                                             .arg(SANType == 7 ? QStringLiteral("mobid") : QStringLiteral("newmobid")),
                                         {{QStringLiteral("job"), JobNo}, {QStringLiteral("san"), SANID}});
        if (q->IsEmpty() || q->Field(0)->IsNull())
            return QString();
        return LSPickLists::GetMobField(q->Field(0)->AsInteger(), QStringLiteral("CatID"));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("GetCurrentHerdID()"));
        return QString();
    }
}

// For types 6 and 7 the herd can be chosen only inside a running wizard that may write. For the
// other types the combo is left as it is, so a combo disabled by view mode is not enabled again
// here.
void Tls_SANRecs::SetConsigneesEnabled()
{
    if (SANType != 6 && SANType != 7)
        return;
    cbConsignee->setEnabled(LSJobServices::LSWizardData().CanWrite && !ViewMode && WizardRunning &&
                            !lblCancelled->isVisible());
}

// For type 1, choosing another supplier replaces the PIC with that supplier's number, even if one
// had been typed. With no valid ID selected the text is left alone.
void Tls_SANRecs::ConsigneeChanged()
{
    if (Loading || SANType != 1)
        return;
    bool ok = false;
    const int id = cbConsignee->Value().toInt(&ok);
    if (ok)
        edNLN->setText(LSPageSupport::GetSupplierNationalLivestockNumber(id));
}

// Writes all the notice's fields in one UPDATE. It opens no transaction and does not post the
// detail rows; both are up to the caller, as ReUseClick shows.
void Tls_SANRecs::PostNotice()
{
    // Text that is not a whole number is stored as null rather than 0: " 12 " gives 12, while ""
    // and "12a" give null.
    auto intOrNull = [](const QLineEdit *E) {
        bool ok = false;
        const int v = E->text().trimmed().toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    };
    // A combo without a selection has no numeric value and is stored as null, which LoadNotice
    // shows as no selection again.
    auto idOrNull = [](const TwwDBComboBox *C) {
        bool ok = false;
        const int v = C->Value().toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    };
    dbUtil::TBoundValues v{{QStringLiteral("stn"), StationID()},
                           {QStringLiteral("tm"), edTime->text().left(8)},
                           {QStringLiteral("agent"), idOrNull(cbAgent)},
                           {QStringLiteral("wb"), edWaybill->text()},
                           {QStringLiteral("vd"), edVendorDEC->text()},
                           {QStringLiteral("br"), edBrands->text()},
                           {QStringLiteral("ob"), edOtherBrands->text()},
                           {QStringLiteral("st"), edStrangers->text()},
                           {QStringLiteral("np"), intOrNull(edPregTested)},
                           {QStringLiteral("ns"), intOrNull(edSpeyed)},
                           {QStringLiteral("nh"), intOrNull(edHorned)},
                           {QStringLiteral("ne"), intOrNull(edEntires)},
                           {QStringLiteral("osma"), edOtherSMA->text().left(10)},
                           {QStringLiteral("doa"), intOrNull(edTotalDOA)},
                           {QStringLiteral("tw"), chkTravelledWell->isChecked() ? -1 : 0},
                           {QStringLiteral("notes"), edNotes->toPlainText()},
                           {QStringLiteral("owned"), ClientCompany ? 0 : -1},
                           {QStringLiteral("cons"), idOrNull(cbConsignee)},
                           {QStringLiteral("email"), FEmailDate > 0 ? QVariant(double(FEmailDate)) : QVariant()},
                           {QStringLiteral("san"), SANID}};
    QString purchase;
    // The column and its value must be added under the same condition, or the statement and its
    // parameters would not match. It is written only for a new notice outside client-company mode,
    // and with the time dropped: a job date of 45000.75 is stored as 45000.
    if (!Existing && !ClientCompany) {
        purchase = QStringLiteral(", MostRecentPurchaseDate = :mrp");
        v.append({QStringLiteral("mrp"), double(SysUtils::DateOf(JobDate))});
    }
    // Column names cannot be bound as parameters, so the consignee column is put into the text.
    // The second placeholder follows :email directly, which is why the added part starts with a
    // comma; for other notices it is empty. A FEmailDate of 0 writes null and so marks the notice
    // as unsent.
    dbUtil::ExecBoundSQL(
        QStringLiteral(
            "UPDATE QV_san SET StationID = :stn, TheTime = :tm, AgentID = :agent, Waybill = :wb, VendorDEC "
            "= :vd, Brands = :br, OtherBrands = :ob, Strangers = :st, NumPregnancyTested = :np, NumSpeyed = "
            ":ns, NumHorned = :nh, NumEntires = :ne, OtherSMA = :osma, TotalDOA = :doa, TravelledWell = :tw, "
            "Notes = :notes, AllOwnedByTarrowind = :owned, %1 = :cons, EmailDate = :email%2 WHERE SANID = "
            ":san")
            .arg(SANRecs::ConsigneeColumn(SANType), purchase),
        v);
}

// Returns true when the window may close. The checks and questions all come before the first
// write, so a refusal leaves the database untouched and the user back in the form.
bool Tls_SANRecs::SaveClick()
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    if (ViewMode) {
        // View mode stores nothing: a half-made edit in a grid is dropped and the window closes as
        // if saved.
        Global::CancelIfEditing(Transport.get());
        Global::CancelIfEditing(Charges.get());
        return true;
    }
    // An empty text means the check passed. The station is checked first, and the travelled-well
    // rule is asked only when the station is fine, so one message at most is shown.
    const QString refused = [this] {
        const QString station = SANRecs::StationCheck(StationID(), ClientCompany);
        return station.isEmpty() ? SANRecs::TravelledWellCheck(SANType, chkTravelledWell->isChecked(),
                                                               edNotes->toPlainText(), ClientCompany)
                                 : station;
    }();
    if (!refused.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), refused, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return false;
    }
    // The questions name the number the user sees, which is the re-used one if there is one. The
    // database work below still goes by SANID.
    const int shown = w.SANID > 0 ? w.SANID : SANID;
    if (ClientCompany) {
        if (Modified && FEmailDate > 0) {
            const int answer = VekMessage::AskYesNoCancelNoDefault(
                windowTitle(), QStringLiteral("Please Note"),
                QStringLiteral("You have just modified SAN %1 and this SAN has already been sent to KVS.\n\nIf you "
                               "proceed with these changes, this SAN's \"Sent\" status will be reset to \"UnSent\"")
                        .arg(shown) +
                    QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?"),
                VekMessage::mkQuestion, VekMessage::taCenter);
            if (answer != VekMessage::mrYes)
                return false;
            // PostNotice writes this as null, which resets the sent status promised in the
            // question.
            FEmailDate = 0;
        }
        if (!Existing) {
            const int last = ConfigFiler::GetConfigInteger(3, QStringLiteral("LastSNCDate"), 0);
            // Compares whole days, and only for new notices. With a last date of 45000, a job at
            // 44999.6 counts as 44999 and asks, while one at 45000.2 counts as 45000 and does not.
            // A missing setting reads as 0 and never asks.
            if (int(SysUtils::DateOf(JobDate)) < last) {
                const QString fmt = QStringLiteral("ddd. d mmmm yyyy");
                const int answer = VekMessage::AskYesNoCancelNoDefault(
                    windowTitle(), QStringLiteral("Confirmation"),
                    QStringLiteral("You have already sent Stock Number Changes as at the %1\n\nAre you sure wish to "
                                   "record SAN %2 for the %3?")
                        .arg(SysUtils::FormatDateTime(fmt, TDateTime(last)))
                        .arg(shown)
                        .arg(SysUtils::FormatDateTime(fmt, JobDate)),
                    VekMessage::mkQuestion, VekMessage::taCenter);
                if (answer != VekMessage::mrYes)
                    return false;
            }
        }
    }
    SANRecs::TMobStatsUpdate update;
    update.SANType = SANType;
    update.SANID = SANID;
    update.JobNo = JobNo;
    // The chosen ID goes into one of these two fields, depending on which column the type uses,
    // and the other stays 0. Having no selection also gives 0.
    update.ConsigneeID =
        SANRecs::ConsigneeColumn(SANType) == QLatin1String("ConsigneeID") ? cbConsignee->Value().toInt() : 0;
    update.ConsignedToID =
        SANRecs::ConsigneeColumn(SANType) == QLatin1String("ConsignedToID") ? cbConsignee->Value().toInt() : 0;
    update.NationalLivestockNumber = edNLN->text().trimmed();
    update.WizardRunning = WizardRunning;
    try {
        // The writing of the form is handed over as a step, so that SaveNotice runs it together
        // with its own update of the job's stock rows. The supplier it returns is passed to the
        // wizard.
        w.SupplierID = SANRecs::SaveNotice(
            [this] {
                PostNotice();
                for (TovQuery *q : {Transport.get(), Charges.get(), Decl.get()})
                    if (q->Active() && (q->State() == dsEdit || q->State() == dsInsert))
                        q->Post();
            },
            update);
    } catch (const EAbort &) {
        // An EAbort is a quiet stop: no message, and the window stays open.
        return false;
    } catch (...) {
        // A step that failed may have left the busy cursor on, so it is reset before the message
        // appears.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrapDataSet(std::current_exception(), Transport.get(),
                                     QStringLiteral("Update Mob stats - Supplier and SANID Information"));
        // The datasets come back as the database now holds them.
        for (TovQuery *q : {Transport.get(), Charges.get(), Decl.get()}) {
            // Edits are cancelled before the close so that the failing row is not posted again.
            // Only the grids are reloaded; the text typed on the first tab stays for another
            // attempt.
            Global::CancelIfEditing(q);
            q->Close();
            q->Open();
        }
        return false;
    }
    // Remembered for new notices only, so that opening an old one does not change the station
    // suggested next time.
    if (!ClientCompany && !Existing && StationID() > 0)
        ConfigFiler::SetConfigString(1, QLatin1String(kLastStation), QString::number(StationID()));
    NationalLivestockNumber = edNLN->text().trimmed();
    return true;
}

// Undoes everything done since Prepare. The queries are closed first, with open edits dropped, so
// that no pending row is written after the undo.
void Tls_SANRecs::CancelClick()
{
    // The null test covers a form whose Prepare ended before the queries were made.
    for (TovQuery *q : {Transport.get(), Charges.get(), Decl.get()})
        if (q) {
            Global::CancelIfEditing(q);
            q->Close();
        }
    LSJobServices::LSWizardData().SANID = PrevWizardSANID;
    if (ViewMode)
        return;
    // Closing the queries is not enough for an existing notice, because ReUseClick and
    // UpdateListsClick may already have posted changes. The snapshots bring the earlier rows back,
    // while a new notice is removed by its job number.
    if (Existing)
        SANRecs::RestoreSnapshots(FSnapshots, SANID);
    else
        SANRecs::DeleteNewNotice(JobNo);
}

void Tls_SANRecs::reject()
{
    // FDone keeps the undo from running after a save or a second time. An error in it is reported
    // by Guarded and does not keep the window from closing.
    if (!FDone)
        AdvicesForms::Guarded(QStringLiteral("Tls_SANRecs.btCancelClick()"), [this] { CancelClick(); });
    FDone = true;
    T_KeyForm::reject();
}

// Item is the position in the menu built by the constructor. Items that open a list go on to the
// refresh below.
void Tls_SANRecs::UpdateListsClick(int Item)
{
    switch (Item) {
    case 0:
        ScafoldCommands::OpenScreenFor(QStringLiteral("Transport Modes, Yards and Other Charges"),
                                       ScafoldCommands::Screen<"ShowTransportAndChargesLists">(), {3},
                                       QStringLiteral("Tls_SANRecs.UpdateListsClick()"));
        break;
    case 1:
        ScafoldCommands::OpenScreenFor(QStringLiteral("Contacts"), ScafoldCommands::Screen<"ShowContacts">(), {0, 0},
                                       QStringLiteral("Tls_SANRecs.UpdateListsClick()"));
        break;
    case 2:
        ScafoldCommands::OpenScreenFor(QStringLiteral("Categories"),
                                       ScafoldCommands::Screen<"ShowLivestockCategoriesMaintenance">(),
                                       {cbConsignee->currentText()}, QStringLiteral("Tls_SANRecs.UpdateListsClick()"));
        break;
    case 3:
        PaddockServices::ShowFarmsAndPaddocksList(0);
        break;
    case 4: {
        QString name;
        // A cancelled prompt, a blank name or a failure to make the farm or paddock leaves at
        // once, as there is then nothing new to refresh.
        if (!Inputs::AskForNewText(QStringLiteral("New Agistment Paddock"), name, 20) || name.trimmed().isEmpty())
            return;
        int pdk = 0;
        if (!LSAgistment::MakeAgistmentFarm() ||
            !LSAgistment::MakeAgistmentPdkUsingQuvoStation(name.trimmed(), pdk, true, -1))
            return;
        break;
    }
    default:
        return;
    }
    // Entries may have been added or renamed, so the lists are read again, with the combos keeping
    // their choices. The grids' rows are posted before the close, so a half-typed row is not lost;
    // Cancel can still undo it.
    FillLists();
    for (TovQuery *q : {Transport.get(), Charges.get()})
        if (q->Active()) {
            Global::PostIfEditing(q);
            q->Close();
            q->Open();
        }
    if (Item == 2)
        cbConsignee->setFocus();
}

namespace LSSANRecs {

// Returns true if the form closed with result 1, which includes closing it from view mode.
// NationalLivestockNumber is written only in that case, so after a cancel the caller's text is
// unchanged.
bool ShowSANForJobEx(int JobNo, int SANType, QString &NationalLivestockNumber, TDateTime JobDate)
{
    Tls_SANRecs form(QApplication::activeWindow());
    form.Prepare(JobNo, SANType, JobDate);
    const bool saved = form.exec() == 1;
    if (saved)
        NationalLivestockNumber = form.NationalLivestockNumber;
    return saved;
}

// For callers that have no use for the livestock number: it is received in a local text and
// dropped.
bool ShowSANForJob(int JobNo, int SANType, TDateTime JobDate)
{
    QString nln;
    return ShowSANForJobEx(JobNo, SANType, nln, JobDate);
}

} // namespace LSSANRecs
