/*
 * Adds and edits rows of the ClientBudget register, called clients or, in enterprise mode,
 * business units. AddClientRec and EditClientRec create the form, call SetupForAdd or
 * SetupForEdit, show it modally and drop what was not posted. The setup opens the register,
 * arranges panels and options for the edition, puts the row into insert or edit state and loads
 * controls and options; btnOKClick goes the opposite way. Adding posts the row inside btnOKClick
 * and, outside enterprise mode, then builds a database for the client, while editing leaves the
 * post to EditClientRec. FAdding and FClientID carry the difference between the two and have to be
 * set before the panels are arranged.
 */
#include "vek/clients/forms/fmClientAdd.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Country.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/base/VekMessage.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself when the form is deleted, so nobody has to reset it and
// frmClientAdd() cannot return a dangling pointer.
QPointer<TfrmClientAdd> &Current()
{
    static QPointer<TfrmClientAdd> form;
    return form;
}

// These captions also identify the options: load, save and OptionItem compare the item text with
// them. Use the constants in such comparisons, so that a change of wording cannot separate them.
const QString kActive = QStringLiteral("Business Unit Is Active?");
const QString kCopyLists = QStringLiteral("Copy Configuration Lists from Main dataset?");
const QString kCorvalume = QStringLiteral("Enable Corvalume for Chemical Master List?");
const QString kNameKeys = QStringLiteral("\";./:*?\\|<>");

// Item data roles: the Config domain, the default value and whether the value is kept per unit.
// They count up from Qt::UserRole.
enum TOptionRole { roKey = Qt::UserRole, roDefault, roPerUnit };

bool Enterprise()
{
    return MultiClient::EnterpriseMode();
}

// Decides on the panel of account fields and asks for enterprise mode. The option of the same name
// in ArrangeClientPanels does not, so it can be listed while this panel is hidden.
bool CorvalumeShown()
{
    const TCountry *country = Country::CountryObject();
    return Enterprise() && fmClientAdd::InHouseAcceptanceMode() && country && country->IsCountry(3);
}

// Where this holds, the region list takes the place of the post code edit; both are bound to the
// PostCode field.
bool RegionShown()
{
    return Enterprise() && (CompanySettings::IsQuvo() || Global::VitOnly());
}

} // namespace

namespace fmClientAdd {

// Returns a reference, so callers set the mode through the same function. It is read when the
// panels are arranged, and a later change does not alter a form that is already set up.
bool &InHouseAcceptanceMode()
{
    static bool value = false;
    return value;
}

// Serves as the default of the Corvalume option, for a client without a stored value.
bool &UseCorvalume()
{
    static bool value = false;
    return value;
}

// The strings go into TWording by position, so both lists must keep the same order as its members.
// The mode is asked at each call and not remembered.
TWording Wording()
{
    if (Enterprise())
        return {QStringLiteral("Please contact your System Administrator to add additional Business Units."),
                QStringLiteral("Error creating your new Business Unit"), QStringLiteral("Add new Business Unit"),
                QStringLiteral("Creating new Business Unit"), QStringLiteral("Creating new Business Unit Dataset"),
                QStringLiteral("Business Unit Name")};
    return {QStringLiteral("Please contact your System Administrator to add additional Clients."),
            QStringLiteral("Error creating your new Client"), QStringLiteral("Add new Client"),
            QStringLiteral("Creating new Client"), QStringLiteral("Creating new Client Dataset"),
            QStringLiteral("Client Name")};
}

TfrmClientAdd *frmClientAdd()
{
    return Current().data();
}

} // namespace fmClientAdd

// Creates the complete set of panels, whatever the edition; ArrangeClientPanels hides those that
// do not apply. The query is configured here but opened by the setup methods.
TfrmClientAdd::TfrmClientAdd(QWidget *Parent) : T_KeyForm(Parent), FClients(std::make_unique<TovQuery>())
{
    setObjectName(QStringLiteral("frmClientAdd"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpContext(13003);
    // Business units are rows of the current database, while clients are listed in a register
    // database of their own.
    FClients->SetDatabaseName(Enterprise() ? dbUtil::CurrentDataAlias : QStringLiteral("VEKCBLocal"));
    // The form appends and edits through this query, so it asks for a result that can be written
    // to.
    FClients->SetRequestLive(true);
    FClients->SetSQL(QStringLiteral("SELECT * FROM ClientBudget ORDER BY ID"));
    // Hooked to the dataset and not to the OK button, so that the post in EditClientRec fills a
    // missing GUID too.
    FClients->BeforePost = [this](TDataSet *) { ClientsBeforePost(); };

    auto *outer = new QVBoxLayout(this);
    FDetails = new QGroupBox(this);
    FDetails->setObjectName(QStringLiteral("gbDetails"));
    auto *details = new QVBoxLayout(FDetails);
    details->setSpacing(2);
    // Panel and PanelShown find panels by this object name; a renamed panel would fall through to
    // the default there and be shown.
    auto panel = [this, details](const char *name) {
        auto *p = new QWidget(FDetails);
        p->setObjectName(QString::fromLatin1(name));
        auto *form = new QFormLayout(p);
        form->setContentsMargins(4, 2, 4, 2);
        form->setLabelAlignment(Qt::AlignRight);
        details->addWidget(p);
        FPanels << p;
        return form;
    };
    // Recording the control in FBound is what makes LoadControls and StoreControls handle it. A
    // maxLength of 0 sets no limit.
    auto edit = [this](QFormLayout *form, const QString &caption, const QString &field, int maxLength = 0) {
        auto *e = new QLineEdit(form->parentWidget());
        e->setObjectName(QStringLiteral("edt") + field);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        form->addRow(caption, e);
        FBound << TBound{e, field};
        return e;
    };
    // Makes a list to choose from, with a button beside it that opens the editor of that list. The
    // button is returned so that the caller can connect it.
    auto combo = [this](QFormLayout *form, const QString &caption, const QString &field, const char *name,
                        const char *button, QComboBox *&target) {
        auto *row = new QWidget(form->parentWidget());
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        target = new QComboBox(row);
        target->setObjectName(QString::fromLatin1(name));
        target->setEditable(false);
        auto *b = new QPushButton(QStringLiteral("New..."), row);
        b->setObjectName(QString::fromLatin1(button));
        // With auto-default off, Enter goes to the OK button and not to this one when it has the
        // focus. Cancel and Help are treated alike.
        b->setAutoDefault(false);
        h->addWidget(target, 1);
        h->addWidget(b);
        form->addRow(caption, row);
        FBound << TBound{target, field};
        return b;
    };

    QFormLayout *f = panel("pnlTradingName");
    FChildName = edit(f, QStringLiteral("Client Trading Name"), QStringLiteral("ChildName"), 60);
    // The name keeps to characters a file and folder name can hold (typed or pasted).
    auto *names = new TPictureValidator(QString(), kNameKeys, FChildName);
    // Every letter of any script is kept ("O'Brien S\u00F8n"); only the characters above are refused.
    names->SetLatinOnly(false);
    FChildName->setValidator(names);
    edit(f, QStringLiteral("Customer #"), QStringLiteral("CustomerNum"));
    f = panel("pnlCompany");
    QPushButton *newCompany = combo(f, QStringLiteral("Company Name "), QStringLiteral("CompanyName"),
                                    "cbCompanyName", "btNewCompanyName", FCompany);
    f = panel("pnlName");
    edit(f, QStringLiteral("First Name"), QStringLiteral("ContactFirstName"));
    edit(f, QStringLiteral("Last Name"), QStringLiteral("ContactLastName"));
    edit(f, QStringLiteral("Quality Assurance  #"), QStringLiteral("QANum"));
    f = panel("pnlAddress");
    edit(f, QStringLiteral("Address"), QStringLiteral("Address1"));
    edit(f, QString(), QStringLiteral("Address2"));
    edit(f, QStringLiteral("Phone"), QStringLiteral("Phone"));
    edit(f, QStringLiteral("Mobile"), QStringLiteral("Mobile"));
    edit(f, QStringLiteral("Fax"), QStringLiteral("Fax"));
    edit(f, QStringLiteral("County / Province / State"), QStringLiteral("State"));
    edit(f, QStringLiteral("Post / Zip Code"), QStringLiteral("PostCode"));
    f = panel("pnlRegion");
    // A second control on PostCode, beside the edit on the address panel. LoadControls fills both,
    // but StoreControls writes from visible controls alone, so the hidden one cannot overwrite the
    // value.
    QPushButton *newRegion =
        combo(f, QStringLiteral("Region"), QStringLiteral("PostCode"), "cbRegion", "btNewRegion", FRegion);
    f = panel("pnlEMail");
    edit(f, QStringLiteral("EMail"), QStringLiteral("EMail"));
    f = panel("pnlNearestTown");
    edit(f, QStringLiteral("Nearest Town"), QStringLiteral("NearestTown"));
    f = panel("pnlGroup");
    edit(f, QStringLiteral("Group Name"), QStringLiteral("GroupName"));
    edit(f, QStringLiteral("Longitude"), QStringLiteral("GeoLocLong"));
    edit(f, QStringLiteral("Latitude"), QStringLiteral("GeoLocLat"));
    f = panel("pnlAgistmentCode");
    edit(f, QStringLiteral("Code for Agisted Mobs"), QStringLiteral("InternalAgistmentCode"));
    f = panel("pnlCorvalume");
    // These edits get no FBound entry, so loading and storing pass them by.
    auto unbound = [](QFormLayout *form, const QString &caption, const char *name) {
        auto *e = new QLineEdit(form->parentWidget());
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, e);
        return e;
    };
    unbound(f, QStringLiteral("Corvalume Client ID: "), "edtCorvalumeClientID");
    // Not stored anywhere, but a password all the same: it is never shown on screen.
    FCorvalumePassword = unbound(f, QStringLiteral("Corvalume Password: "), "edtCorvalumePassword");
    FCorvalumePassword->setEchoMode(QLineEdit::Password);
    unbound(f, QStringLiteral("Corvalume Username: "), "edtCorvalumeUsername");
    f = panel("pnlSDStartDate");
    edit(f, QStringLiteral("Spray Diary Start Date: "), QStringLiteral("SDStartDate"));
    f = panel("pnlOptions");
    FOptions = new QListWidget(f->parentWidget());
    FOptions->setObjectName(QStringLiteral("clbOptions"));
    FOptions->setMaximumHeight(120);
    f->addRow(FOptions);
    outer->addWidget(FDetails);
    // One column of captions across the panels.
    int captionWidth = 0;
    const auto captions = FDetails->findChildren<QLabel *>();
    for (QLabel *l : captions)
        captionWidth = qMax(captionWidth, l->sizeHint().width());
    for (QLabel *l : captions)
        l->setMinimumWidth(captionWidth);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FOK = new QPushButton(QStringLiteral("&OK"), this);
    FOK->setObjectName(QStringLiteral("btnOK"));
    FOK->setDefault(true);
    FCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FCancel->setAutoDefault(false);
    FHelp = new QPushButton(QStringLiteral("&Help"), this);
    FHelp->setObjectName(QStringLiteral("btnHelp"));
    FHelp->setAutoDefault(false);
    buttons->addWidget(FOK);
    buttons->addWidget(FCancel);
    buttons->addWidget(FHelp);
    outer->addLayout(buttons);

    // btnOKClick reports a blank name by throwing, and Qt does not support exceptions that leave a
    // slot, hence the Guarded wrapper. The two buttons for new list values are wrapped for the
    // same reason.
    connect(FOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnOKClick(); }); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(FHelp, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(FAdding ? 13003 : 103); });
    connect(newRegion, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btNewRegionClick(); }); });
    connect(newCompany, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btNewCompanyNameClick(); }); });
    resize(460, 300);
}

TfrmClientAdd::~TfrmClientAdd()
{
    FConfigLookup.reset();
}

QWidget *TfrmClientAdd::Panel(const QString &Name) const
{
    for (QWidget *p : FPanels)
        if (p->objectName() == Name)
            return p;
    return nullptr;
}

// Looks for a bound field name first, in any letter case, then for an object name. The region list
// is skipped in the first search, so "postcode" gives the address edit; the list itself is reached
// as "cbRegion".
QWidget *TfrmClientAdd::Control(const QString &Name) const
{
    for (const TBound &b : FBound)
        if (b.Field.compare(Name, Qt::CaseInsensitive) == 0 && b.Control != FRegion)
            return b.Control;
    return findChild<QWidget *>(Name);
}

// Gives nullptr when the option is not listed in the current edition or mode, so callers must test
// the result.
QListWidgetItem *TfrmClientAdd::OptionItem(const QString &Caption) const
{
    const auto found = FOptions->findItems(Caption, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Names without a rule here, such as pnlTradingName or pnlAddress, are shown. The answer for
// pnlOptions depends on the number of listed options, so FOptions must be filled before it is
// asked.
bool TfrmClientAdd::PanelShown(const QString &Name) const
{
    const Version::TVersionFlags &v = Version::Flags();
    const bool ent = Enterprise();
    if (Name == QStringLiteral("pnlCompany"))
        return v.UseEnterprise;
    if (Name == QStringLiteral("pnlRegion"))
        return RegionShown();
    if (Name == QStringLiteral("pnlNearestTown") || Name == QStringLiteral("pnlGroup"))
        return !ent;
    if (Name == QStringLiteral("pnlAgistmentCode"))
        return ent && CompanySettings::IsQuvo();
    if (Name == QStringLiteral("pnlCorvalume"))
        return CorvalumeShown();
    // The panel stays hidden in every edition, so StoreControls leaves the SDStartDate field as it
    // is.
    if (Name == QStringLiteral("pnlSDStartDate"))
        return false;
    if (Name == QStringLiteral("pnlOptions"))
        return FOptions->count() > 0;
    return true;
}

// Fills the option list first, as the visibility of its panel depends on it, then shows or hides
// the panels. FAdding and FOfferListCopy must be set beforehand because they decide whether the
// copy option is offered.
void TfrmClientAdd::ArrangeClientPanels()
{
    const Version::TVersionFlags &v = Version::Flags();
    const bool ent = Enterprise();
    FOptions->clear();
    // An empty Key marks an option that has no Config value and is handled by its caption instead.
    // PerUnit tells whether the value belongs to the business unit's own Config rows or goes
    // through ConfigFiler.
    struct TOption {
        QString Caption;
        bool Listed;
        QString Key;
        bool Default;
        bool PerUnit;
    };
    // The options listed under v.UseEnterprise are also kept per unit under that flag, while those
    // listed under the enterprise mode follow the mode. Keep the two tests apart when adding an
    // option.
    const bool perUnitEnt = v.UseEnterprise;
    // The order of the entries is the order on screen. Default applies when no value is stored; it
    // does not force one.
    const TOption options[] = {
        {kActive, ent, QString(), true, false},
        {QStringLiteral("Enable Livestock features?"), v.UseEnterprise, QStringLiteral("Livestock"), v.UseLivestock,
         perUnitEnt},
        {QStringLiteral("Enable Individual Animal Recording features?"), ent && v.UseLivestock,
         QStringLiteral("UseIAR"), v.UseSA, ent},
        {QStringLiteral("Enable Viticulture Specific features?"), v.UseEnterprise, QStringLiteral("VitOnly"),
         v.UseViticulture, perUnitEnt},
        {QStringLiteral("Enable Horticulture features?"), v.UseEnterprise, QStringLiteral("UseHorticulture"),
         v.UseTalmerend, perUnitEnt},
        {QStringLiteral("Enable Precision Data Processor features?"), ent, QStringLiteral("UsePDP"),
         v.UsePrecisionMaps, ent},
        {QStringLiteral("Business Unit is a Feedlot?"), ent && CompanySettings::IsQuvo(), QStringLiteral("IsFeedLot"), false, ent},
        {QStringLiteral("Estimated Deaths Required for EOM Signoff?"), ent && CompanySettings::IsQuvo(),
         QStringLiteral("EstDeathsRequired"), false, ent},
        {kCopyLists, !ent && v.UseMultiClient && FAdding && FOfferListCopy, QString(), true, false},
        {kCorvalume, fmClientAdd::InHouseAcceptanceMode() && Country::CountryObject() &&
                         Country::CountryObject()->IsCountry(3),
         QStringLiteral("UseCorvalume"), fmClientAdd::UseCorvalume(), ent},
    };
    for (const TOption &o : options) {
        if (!o.Listed)
            continue;
        auto *item = new QListWidgetItem(o.Caption, FOptions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A first state only: LoadClientOptions runs later in both setup methods and sets the
        // final one.
        item->setCheckState(o.Caption == kActive && FAdding ? Qt::Checked : Qt::Unchecked);
        item->setData(roKey, o.Key);
        item->setData(roDefault, o.Default);
        item->setData(roPerUnit, o.PerUnit);
    }
    for (QWidget *p : FPanels)
        p->setVisible(PanelShown(p->objectName()));
    // The region list is bound to the same field as the post code edit, so the edit disappears
    // together with its caption. Hiding it also takes it out of StoreControls.
    if (ent && RegionShown())
        if (QWidget *post = Control(QStringLiteral("PostCode"))) {
            post->hide();
            if (auto *form = qobject_cast<QFormLayout *>(Panel(QStringLiteral("pnlAddress"))->layout()))
                if (QWidget *label = form->labelForField(post))
                    label->hide();
        }
    if (!TGlobalPermission::IsAdmin()) {
        for (QWidget *p : FPanels)
            if (p->isVisible())
                Global::DisableChildControls(p, true);
        if (PanelShown(QStringLiteral("pnlCorvalume")) && TGlobalPermission::IsReadWriteUser()) {
            Global::DisableChildControls(Panel(QStringLiteral("pnlCorvalume")), false);
            Global::DisableChildControls(Panel(QStringLiteral("pnlOptions")), false);
        }
    }
    adjustSize();
    Global::TrySetFocus(FChildName);
}

// Must run before LoadControls, which can select a stored value only if the list already holds it.
void TfrmClientAdd::FillRegionAndCompany()
{
    if (RegionShown())
        dBLists::FillTypeValues(FRegion, QStringLiteral("Region"));
    if (Version::Flags().UseEnterprise)
        dBLists::FillTypeValues(FCompany, QStringLiteral("CompanyName"));
}

// A bound field that the table lacks loads as blank. Text that is not in a list gives findText's
// -1, which leaves the list without a selection.
void TfrmClientAdd::LoadControls()
{
    for (const TBound &b : FBound) {
        TField *field = FClients->FindField(b.Field);
        const QString text = field ? field->AsString() : QString();
        if (auto *e = qobject_cast<QLineEdit *>(b.Control)) {
            e->setText(text);
            // btnOKClick asks isModified to learn whether the user touched the name, so loading
            // must not count as a change.
            e->setModified(false);
        } else if (auto *c = qobject_cast<QComboBox *>(b.Control)) {
            c->setCurrentIndex(c->findText(text));
        }
    }
}

// Visibility is asked relative to the form, which gives the right answer even while the form
// itself is not on screen. Fields missing from the table are passed over.
void TfrmClientAdd::StoreControls()
{
    for (const TBound &b : FBound) {
        // Hidden panels keep their fields as they are.
        if (!b.Control->isVisibleTo(this))
            continue;
        TField *field = FClients->FindField(b.Field);
        if (!field)
            continue;
        QString text;
        if (auto *e = qobject_cast<QLineEdit *>(b.Control))
            text = e->text();
        else if (auto *c = qobject_cast<QComboBox *>(b.Control))
            text = c->currentText();
        // Writing equal text would still mark the record as modified, and EditClientRec uses that
        // mark to decide whether follow-up work is due.
        if (text == field->AsString())
            continue;
        // An emptied control stores null and not an empty string.
        if (text.isEmpty())
            field->Clear();
        else
            field->SetAsString(text);
    }
}

// Gives a row its GUID at the first post that finds none; an existing one is kept, so the identity
// of a client survives later edits.
void TfrmClientAdd::ClientsBeforePost()
{
    TField *guid = FClients->FindField(QStringLiteral("GUID"));
    if (guid && guid->AsString().isEmpty())
        guid->SetAsString(MultiClient::CreateGUIDString());
}

// The flags come first, because ArrangeClientPanels and LoadClientOptions read them. The appended
// row stays unposted until OK; after Cancel, AddClientRec discards it. An FClientID of -1 tells
// btnOKClick to assign a new ID.
void TfrmClientAdd::SetupForAdd()
{
    FLoading = true;
    FAdding = true;
    FOfferListCopy = true;
    FClientID = -1;
    setWindowTitle(QStringLiteral("Add a %1").arg(Enterprise() ? QStringLiteral("Business Unit") : QStringLiteral("Client")));
    FillRegionAndCompany();
    FClients->Open();
    ArrangeClientPanels();
    FClients->Append();
    LoadControls();
    // For -1 no Config lookup is opened, so the options kept per unit show their defaults.
    LoadClientOptions(-1);
    FLoading = false;
}

// Returns false when the register has no row with this ID, and EditClientRec then gives up without
// showing the form. On success the row is left in edit state for btnOKClick to write into.
bool TfrmClientAdd::SetupForEdit(int ClientID)
{
    FLoading = true;
    FAdding = false;
    FClientID = ClientID;
    setWindowTitle(QStringLiteral("Edit a %1").arg(Enterprise() ? QStringLiteral("Business Unit") : QStringLiteral("Client")));
    FillRegionAndCompany();
    FClients->Open();
    if (!FClients->Locate(QStringLiteral("ID"), ClientID))
        return false;
    ArrangeClientPanels();
    FClients->Edit();
    LoadControls();
    if (FChildName->isEnabled())
        Global::TrySetFocus(FChildName);
    LoadClientOptions(ClientID);
    FLoading = false;
    return true;
}

// Opens the Config rows of one client, so that a loop over the options needs one query and not one
// per option. An ID of 0 or less leaves the lookup empty. A failure is shown and has the same
// effect: reading falls back to the defaults and writing per unit does nothing.
void TfrmClientAdd::SetConfigLookupDataset(int ClientID)
{
    FConfigLookup.reset();
    if (ClientID <= 0)
        return;
    try {
        FConfigLookup = std::make_unique<TovQuery>();
        FConfigLookup->SetDatabaseName(dbUtil::CurrentDataAlias);
        FConfigLookup->SetRequestLive(true);
        FConfigLookup->SetSQL(QStringLiteral("SELECT * FROM Config WHERE ClientID = ") + QString::number(ClientID));
        FConfigLookup->Open();
    } catch (...) {
        FConfigLookup.reset();
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmClientAdd.SetConfigLookupDataset()"));
    }
}

// Reads Value1 as a number: "1" gives true, while "0" or text that is no number gives false. A
// missing row or a null value gives the default.
bool TfrmClientAdd::LocalGetConfigBooleanOptionWithDefault(bool PerUnit, const QString &Domain, bool Default)
{
    try {
        // The first argument must be the same 4 that the setter uses, or stored values would not
        // be found again.
        if (!PerUnit)
            return ConfigFiler::GetConfigBoolean(4, Domain, Default);
        if (FConfigLookup && FConfigLookup->Active() &&
            FConfigLookup->Locate(QStringLiteral("Domain"), Domain, TLocateOptions{loCaseInsensitive})) {
            TField *value = FConfigLookup->FindField(QStringLiteral("Value1"));
            if (value && !value->IsNull())
                return value->AsString().trimmed().toInt() != 0;
        }
        return Default;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("TfrmClientAdd.LocalGetConfigBooleanOptionWithDefault()"));
        return Default;
    }
}

// Changes the row of the domain or appends one, so that a domain does not gain a second row.
// Without an open lookup it returns quietly, so SetConfigLookupDataset has to run first for values
// kept per unit.
void TfrmClientAdd::LocalSetConfigBooleanOptionWithDefault(bool PerUnit, int ClientID, const QString &Domain,
                                                           bool Value)
{
    try {
        if (!PerUnit) {
            ConfigFiler::SetConfigBoolean(4, Domain, Value);
            return;
        }
        if (!FConfigLookup || !FConfigLookup->Active() || !FConfigLookup->FindField(QStringLiteral("Value1")) ||
            !FConfigLookup->FindField(QStringLiteral("ClientID")))
            return;
        if (FConfigLookup->Locate(QStringLiteral("Domain"), Domain, TLocateOptions{loCaseInsensitive})) {
            FConfigLookup->Edit();
        } else {
            FConfigLookup->Append();
            FConfigLookup->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(ClientID);
            FConfigLookup->FieldByName(QStringLiteral("Domain"))->SetAsString(Domain);
        }
        FConfigLookup->FieldByName(QStringLiteral("Value1"))->SetAsString(Value ? QStringLiteral("1") : QStringLiteral("0"));
        FConfigLookup->Post();
    } catch (...) {
        // Drops the half-written row, so that the next option finds the lookup in browse state.
        // The error is shown and not passed on, and the remaining options are still saved.
        Global::CancelIfEditing(FConfigLookup.get());
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("TfrmClientAdd.LocalSetConfigBooleanOptionWithDefault()"));
    }
}

// Opens the lookup, ticks the items and releases the lookup again on both ways out.
void TfrmClientAdd::LoadClientOptions(int ClientID)
{
    SetConfigLookupDataset(ClientID);
    try {
        for (int i = 0; i < FOptions->count(); ++i) {
            QListWidgetItem *item = FOptions->item(i);
            bool checked;
            // The copy and the active option have no key, so they are handled by caption before
            // the general branch would look for an empty domain.
            if (item->text() == kCopyLists)
                checked = FAdding;
            else if (item->text() == kActive) {
                TField *active = FClients->FindField(QStringLiteral("IsActive"));
                checked = FAdding || (active && active->AsBoolean());
            } else
                checked = LocalGetConfigBooleanOptionWithDefault(item->data(roPerUnit).toBool(),
                                                                  item->data(roKey).toString(),
                                                                  item->data(roDefault).toBool());
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        }
    } catch (...) {
        FConfigLookup.reset();
        throw;
    }
    FConfigLookup.reset();
}

// IsActive is written into the current register row, so FClients must be in edit or insert state
// and the caller still has to post it. The other options are posted to their own store right here.
void TfrmClientAdd::SaveClientOptions(int ClientID)
{
    SetConfigLookupDataset(ClientID);
    const Version::TVersionFlags &v = Version::Flags();
    try {
        for (int i = 0; i < FOptions->count(); ++i) {
            QListWidgetItem *item = FOptions->item(i);
            const bool checked = item->checkState() == Qt::Checked;
            if (item->text() == kActive) {
                if (TField *active = FClients->FindField(QStringLiteral("IsActive")))
                    active->SetAsBoolean(checked);
            } else if (Enterprise() && item->text() != kCopyLists && item->text() != kCorvalume) {
                // Reached in enterprise mode only. The copy choice is not stored, because it
                // matters just for the creation of the client, and the Corvalume option has its
                // own step below.
                LocalSetConfigBooleanOptionWithDefault(item->data(roPerUnit).toBool(), ClientID,
                                                       item->data(roKey).toString(), checked);
            }
        }
        // Comes after the loop so that these values are the ones that stay: a ticked Livestock
        // option ends as false if v.UseLivestock is false.
        if (v.UseKZQ) {
            // The mid-tier edition's modules decide these three, whatever was ticked.
            LocalSetConfigBooleanOptionWithDefault(v.UseEnterprise, ClientID, QStringLiteral("Livestock"),
                                                   v.UseLivestock);
            LocalSetConfigBooleanOptionWithDefault(v.UseEnterprise, ClientID, QStringLiteral("VitOnly"),
                                                   v.UseViticulture);
            LocalSetConfigBooleanOptionWithDefault(v.UseEnterprise, ClientID, QStringLiteral("UseHorticulture"),
                                                   v.UseViticulture || v.UseTalmerend);
        }
        // Stored in both modes, as the option can be listed outside enterprise mode; the loop
        // above would miss it there.
        if (QListWidgetItem *corvalume = OptionItem(kCorvalume))
            LocalSetConfigBooleanOptionWithDefault(Enterprise(), ClientID, QStringLiteral("UseCorvalume"),
                                                   corvalume->checkState() == Qt::Checked);
    } catch (...) {
        FConfigLookup.reset();
        throw;
    }
    FConfigLookup.reset();
}

// Editing checks the name, fills the record and closes, leaving the post to EditClientRec. Adding
// checks name and duplicates, posts the row and its options and then, for clients, creates the
// database before the form closes. A refused name leaves the form open.
void TfrmClientAdd::btnOKClick()
{
    const fmClientAdd::TWording w = fmClientAdd::Wording();
    if (!FAdding) {
        // The check below reads the record and not the edit, so the controls have to be stored
        // first.
        StoreControls();
        if (FClients->FieldByName(QStringLiteral("ChildName"))->AsString().trimmed().isEmpty()) {
            Global::TrySetFocus(FChildName);
            throw Exception(QStringLiteral("Please specify the %1 before proceeding.").arg(w.NameTerm));
        }
        // A name the user did not touch is not validated again, so other details of an existing
        // client can be changed without that check.
        if (FChildName->isModified()) {
            MultiClient::ValidateClientName(FClients.get());
            FClients->FieldByName(QStringLiteral("ChildName"))
                ->SetAsString(FClients->FieldByName(QStringLiteral("ChildName"))->AsString().trimmed());
        }
        SaveClientOptions(FClients->FieldByName(QStringLiteral("ID"))->AsInteger());
        // Read before EditClientRec posts, since posting resets the dataset's own mark. It comes
        // after SaveClientOptions so that a changed IsActive counts too.
        FModified = FClients->Modified();
        done(1);
        return;
    }

    const QString name = FChildName->text().trimmed();
    if (name.isEmpty()) {
        Global::TrySetFocus(FChildName);
        throw Exception(QStringLiteral("Please specify the %1 before proceeding.").arg(w.NameTerm));
    }
    // Compares the trimmed name. The message is given here and the method simply returns, so the
    // entries stay for another try.
    if (MultiClient::ClientNameExists(name)) {
        Global::TrySetFocus(FChildName);
        VekMessage::ShowMessageBox(w.AddCaption, QStringLiteral("Please Note"),
                                   QStringLiteral("%1 \"%2\" already exists").arg(w.NameTerm, name) +
                                       QStringLiteral("\n\n") +
                                       QStringLiteral("Please specify another %1 before proceeding.").arg(w.NameTerm),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    FNewName = name;
    StoreControls();
    // StoreControls has put the text in as typed; this replaces it with the trimmed form, so "
    // Hill " is stored as "Hill".
    FClients->FieldByName(QStringLiteral("ChildName"))->SetAsString(name);
    // The ID is asked for at this point and not when the form opens, so a cancelled dialog
    // requests none.
    if (FClientID < 1) {
        FClients->FieldByName(QStringLiteral("ID"))->SetAsInteger(MultiClient::GetNextClientID());
        if (TField *parent = FClients->FindField(QStringLiteral("ParentMDB")))
            parent->SetAsString(QStringLiteral("VEK.MDB"));
        if (TField *type = FClients->FindField(QStringLiteral("ChildType")))
            type->SetAsString(QStringLiteral("CLIENT"));
    }
    // The row has to exist under its ID before options and database are made for it. The record is
    // then opened a second time, because SaveClientOptions writes IsActive into it.
    FClients->Post();
    FNewClientID = FClients->FieldByName(QStringLiteral("ID"))->AsInteger();
    FClients->Edit();
    SaveClientOptions(FNewClientID);
    FClients->Post();

    // Hidden but not yet closed: CreateNewClientDataset still reads the option list and uses
    // FClients of this form.
    hide();
    Global::RefreshActiveForm(false);
    bool created = false;
    if (!Enterprise()) {
        Global::BeginBusyCursor();
        // The callback reports trouble through its bool argument and lets no standard exception
        // out.
        created = ProgressForm::RunWithProgress([this](bool &c) { CreateNewClientDataset(c); }, w.AddCaption,
                                                w.ProgressTitle,
                                                w.ProgressOperation + QStringLiteral(" : '") + name + QLatin1Char('\''),
                                                true);
        Global::EndBusyCursor();
    } else {
        // Business units share the main database: nothing to create beyond the row and its options.
        created = true;
    }
    Global::ResetBusyCursor();
    if (created) {
        done(1);
        return;
    }
    // The code 2 makes AddClientRec answer -1, although NewClientID is already set. The clean-up
    // below still runs, as done() does not leave this method.
    done(2);
    // Back to client 1 and the new client gone again; nothing here may stop the clean-up.
    try {
        FClients->Close();
    } catch (...) {
    }
    try {
        ClientScreenSwitch::SwitchToClient(1, {}, {}, nullptr);
    } catch (...) {
    }
    // Limited to a client that this run has numbered and posted. The register query was closed and
    // the program switched away from the client first, so that its database is no longer the
    // current one.
    if (FClientID < 1 && FNewClientID > 0) {
        try {
            MultiClient::DeleteClientDataset(FNewClientID);
        } catch (...) {
        }
    }
}

// Creates the database, switches to it without the system data updates, fills the configuration
// lists and switches again with the updates forced. Cancelled works both ways: it is tested
// between the steps and is set when a step fails, which is the only sign of failure the caller
// gets.
void TfrmClientAdd::CreateNewClientDataset(bool &Cancelled)
{
    const fmClientAdd::TWording w = fmClientAdd::Wording();
    try {
        if (Cancelled)
            return;
        ProgressForm::UpdateProgressWindow(0, QString(), Cancelled);
        if (Cancelled)
            return;
        QString path;
        MultiClient::CreateNewClientDB(FNewClientID, path);
        // An empty path is how a database that was not created shows itself.
        if (path.isEmpty()) {
            Cancelled = true;
            return;
        }
        QListWidgetItem *copy = OptionItem(kCopyLists);
        // Without the option in the list, copyAll is false and FillNewClientDatasetWithConfigLists
        // takes the always-kept tables alone.
        const bool copyAll = copy && copy->checkState() == Qt::Checked;
        ProgressForm::UpdateProgressWindow(0, QString(), Cancelled);
        if (Cancelled)
            return;
        // Stays null when there is no progress window; both switches below receive it as it is.
        TProgress *progress = ProgressForm::fmProgress() ? ProgressForm::fmProgress()->Progress() : nullptr;
        // A switch that reports failure has told the user why; the new client must not count as created.
        if (!ClientScreenSwitch::SwitchToClient(
                FNewClientID,
                {soBypassWriteFeatures, soBypassRefreshFarmFilter, soBypassRefreshActiveActivities,
                 soBypassSetMainFormCaption, soBypassRefreshUnits},
                {vdForceDDF, vdBypassSystemDataUpdates, vdBypassPreDDFRoutines}, progress)) {
            Cancelled = true;
            return;
        }
        ProgressForm::UpdateProgressWindow(0, QString(), Cancelled);
        if (Cancelled)
            return;
        // These calls must come after the switch, as the list copy empties tables of the current
        // database before it fills them. Formulae gets its default record here because the copy
        // leaves that table out.
        Formulae::CreateDefaultFormulaeRecordOn(dbUtil::CurrentDataAlias);
        fmClientAdd::FillNewClientDatasetWithConfigLists(copyAll);
        Formulae::UpdateFormulaePrimaryIDWithMaxIDNumber();
        ProgressForm::UpdateProgressWindow(0, QString(), Cancelled);
        if (Cancelled)
            return;
        // The second switch drops the bypass options of the first and comes after the lists are
        // filled, so the forced updates find the copied rows.
        if (!ClientScreenSwitch::SwitchToClient(FNewClientID, {}, {vdForceDataUpdates}, progress)) {
            Cancelled = true;
            return;
        }
        ProgressForm::UpdateProgressWindow(0, QString(), Cancelled);
        if (Cancelled)
            return;
        Global::SetLoggedOutState(false, true);
        if (MultiClient::PrivateDataMode()) {
            // The client's own database keeps its register row (as client 1 of that database).
            FClients->Close();
            FClients->Open();
            if (FClients->Locate(QStringLiteral("ID"), FNewClientID)) {
                const QString name = FClients->FieldByName(QStringLiteral("ChildName"))->AsString();
                TField *company = FClients->FindField(QStringLiteral("CompanyName"));
                // Clears the way for the row appended below, so that there are not two rows with
                // ID 1. A client with ID 7 thus appears as 7 in the register and as 1 in its own
                // database.
                dbUtil::RunSQL(QStringLiteral("DELETE FROM ClientBudget WHERE ID = 1"));
                auto target = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ClientBudget WHERE ID = 1"), 1);
                target->Append();
                target->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
                target->FieldByName(QStringLiteral("ChildName"))->SetAsString(name);
                if (company && target->FindField(QStringLiteral("CompanyName")))
                    target->FieldByName(QStringLiteral("CompanyName"))->SetAsString(company->AsString());
                target->Post();
            }
        }
    } catch (const EAbort &) {
        // An EAbort is a silent stop: creation counts as cancelled, but no message appears, unlike
        // in the handler below.
        Cancelled = true;
    } catch (const std::exception &e) {
        Cancelled = true;
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   w.ErrorPrefix + QStringLiteral("...\n\n") + QString::fromUtf8(e.what()),
                                   VekMessage::mkError, VekMessage::taCenter);
    }
}

// Without a registered editor, or when it answers false, the list and the current choice stay
// untouched.
void TfrmClientAdd::btNewRegionClick()
{
    const auto &edit = Registry::Entry<fmClientAdd::TTypeListEditor>().EditTypeCodes;
    if (!edit || !edit(QStringLiteral("Region"), QStringLiteral("Regions List"), QStringLiteral("DisplayValue"),
                       QStringLiteral("Regions"), 50, 1))
        return;
    dBLists::FillTypeValues(FRegion, QStringLiteral("Region"));
    // The edited list may no longer hold the former region, so the selection and the field are
    // both cleared and the user chooses anew.
    FRegion->setCurrentIndex(-1);
    if (TField *f = FClients->FindField(QStringLiteral("PostCode")))
        f->Clear();
}

// Works like btNewRegionClick, for the company names and the CompanyName field.
void TfrmClientAdd::btNewCompanyNameClick()
{
    const auto &edit = Registry::Entry<fmClientAdd::TTypeListEditor>().EditTypeCodes;
    if (!edit || !edit(QStringLiteral("CompanyName"), QStringLiteral("Company Names List"),
                       QStringLiteral("DisplayValue"), QStringLiteral("Company Name"), 50, 1))
        return;
    dBLists::FillTypeValues(FCompany, QStringLiteral("CompanyName"));
    FCompany->setCurrentIndex(-1);
    if (TField *f = FClients->FindField(QStringLiteral("CompanyName")))
        f->Clear();
}

namespace fmClientAdd {

// Returns the new ID, or -1 when adding is not permitted, the user cancels or the creation fails.
// In the last case NewClientID is set already, which is why the modal result is tested too.
int AddClientRec()
{
    const TWording w = Wording();
    if (!MultiClient::CanCreateClients()) {
        VekMessage::ShowMessageBox(w.AddCaption, QStringLiteral("Please Note"), w.Refusal, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return -1;
    }
    auto *form = new TfrmClientAdd(QApplication::activeWindow());
    Current() = form;
    int result = -1;
    try {
        form->SetupForAdd();
        const int modal = KeyForms::ShowModal(form);
        if (modal == 1 && form->NewClientID() > 0)
            result = form->NewClientID();
        // After Cancel the appended row is still in insert state; it is discarded here, before the
        // form and its query are deleted. The handler below does the same when an exception passes
        // through.
        Global::CancelIfEditing(form->qryClients());
    } catch (...) {
        Global::CancelIfEditing(form->qryClients());
        delete form;
        throw;
    }
    delete form;
    Global::ResetBusyCursor();
    Global::RefreshActiveForm(true);
    return result;
}

// Returns true once OK was pressed and the row posted, even if nothing was changed. ClientRec may
// be null and is filled only if the record was modified, so a caller must not expect fresh values
// in it after a plain OK.
bool EditClientRec(int ClientID, TIF_ClientRec *ClientRec)
{
    if (ClientID <= 0)
        return false;
    auto *form = new TfrmClientAdd(QApplication::activeWindow());
    Current() = form;
    // Deletes the form on every way out, including the early returns and an EAbort that is thrown
    // on.
    std::unique_ptr<TfrmClientAdd> owner(form);
    if (!form->SetupForEdit(ClientID))
        return false;
    TovQuery *q = form->qryClients();
    if (KeyForms::ShowModal(form) != 1) {
        Global::CancelIfEditing(q);
        return false;
    }
    try {
        // btnOKClick leaves the record in edit state, and this is where the edit is really stored.
        // GUID filling happens in this post through ClientsBeforePost.
        if (q->State() == dsEdit || q->State() == dsInsert)
            q->Post();
        if (form->Modified()) {
            if (ClientRec) {
                ClientRec->ClientID = q->FieldByName(QStringLiteral("ID"))->AsInteger();
                // Gives empty text for a column that the register does not have.
                auto text = [q](const char *f) {
                    TField *field = q->FindField(QString::fromLatin1(f));
                    return field ? field->AsString() : QString();
                };
                ClientRec->ParentMDB = text("ParentMDB");
                ClientRec->ChildMDB = text("ChildMDB");
                ClientRec->ChildType = text("ChildType");
                ClientRec->ChildName = text("ChildName");
                ClientRec->Flag3 = false;
            }
            // A longer name is cut for the paddocks alone, not in the register: "Riverside Grazing
            // Company" has 25 characters and becomes "Riverside Grazing Co".
            if (Enterprise() && Version::Flags().UseLivestock) {
                // The unit's agistment paddocks carry its name (cut to the paddock name's 20 characters) and its
                // active state.
                const QString name = SysUtils::LeftChars(q->FieldByName(QStringLiteral("ChildName"))->AsString(), 20);
                const bool active = q->FieldByName(QStringLiteral("IsActive"))->AsBoolean();
                // Both values go into one arg call, which replaces the markers in a single pass.
                // With two chained calls a name containing "%2" would have that part replaced by
                // the client ID. The quoting takes care of apostrophes in names.
                dbUtil::RunSQL(QStringLiteral("UPDATE PdkStats SET Pdk = %1 WHERE AgistedToClientID = %2")
                                   .arg(dbUtil::QuoteSQLString(name), QString::number(ClientID)));
                dbUtil::RunSQL(QStringLiteral("UPDATE PdkStats SET IsCurrent = %1 WHERE AgistedToClientID = %2")
                                   .arg(active ? 1 : 0)
                                   .arg(ClientID));
            }
        }
        return true;
    } catch (const EDatabaseError &) {
        // The handlers each cancel the edit first, so the row does not stay open. Database errors
        // are shown together with the dataset, an EAbort goes on to the caller, and other errors
        // are shown and end in false.
        Global::CancelIfEditing(q);
        Errors::ShowErrorTrapDataSet(std::current_exception(), q, QStringLiteral("fmClientAdd.EditClientRec()"));
    } catch (const EAbort &) {
        Global::CancelIfEditing(q);
        throw;
    } catch (const std::exception &) {
        Global::CancelIfEditing(q);
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("fmClientAdd.EditClientRec()"));
    }
    return false;
}

// Picks the configuration tables, then empties each one in the current database and refills it
// from the database of client 1. The new client must therefore be the current one when this is
// called; with client 1 current, source and target would be the same.
void FillNewClientDatasetWithConfigLists(bool CopyAll)
{
    Global::BeginBusyCursor();
    try {
        const QString mainPath = MultiClient::GetDBPathForClientID(1);
        TStringList existingList;
        dbUtil::MainDatabaseObject()->GetTableNames(existingList, false);
        // Table names are put in lower case here and below, because contains and IndexOf are used
        // to match them.
        QStringList existing;
        for (int i = 0; i < existingList.Count(); ++i)
            existing << existingList[i].toLower();

        TStringList copyList;
        {
            auto tables = dbUtil::OpenQueriesQuery(
                QStringLiteral("SELECT * FROM TableList WHERE (IsConfigTable <> 0) AND (IsAddClientNeverKeep = 0)"));
            for (tables->First(); !tables->Eof(); tables->Next()) {
                // Without CopyAll just the tables marked as always kept are taken; with it, every
                // configuration table the query delivers.
                if (!CopyAll && !tables->FieldByName(QStringLiteral("IsAddClientAlwaysKeep"))->AsBoolean())
                    continue;
                const QString name = tables->FieldByName(QStringLiteral("TableName"))->AsString().toLower();
                // Skips tables that the current database lacks and names that are listed twice.
                if (existing.contains(name) && copyList.IndexOf(name) < 0)
                    copyList.Add(name);
            }
        }
        // The list is copied out and back because RemoveUnlistedTables is given a QStringList and
        // RemoveListItemsInArray a TStringList.
        QStringList names;
        for (int i = 0; i < copyList.Count(); ++i)
            names << copyList[i];
        dbUtil::RemoveUnlistedTables(names, false);
        copyList.Clear();
        for (const QString &n : names)
            copyList.Add(n);
        const QVariant never = Global::GetTableListArray(QStringLiteral("IsAddClientNeverKeep <> 0"));
        // A null answer means there is nothing to take out, so the list is left as it is.
        if (!never.isNull())
            Global::RemoveListItemsInArray(copyList, never.toList(), false, false);

        bool cancelled = false;
        ProgressForm::UpdateProgressWindow(0, QString(), cancelled);
        ProgressForm::SetProgressBar(0, copyList.Count());
        for (int i = 0; i < copyList.Count(); ++i) {
            const QString table = copyList[i];
            // Its default record was made by CreateNewClientDataset just before; the emptying
            // below would remove it.
            if (table.compare(QStringLiteral("Formulae"), Qt::CaseInsensitive) == 0)
                continue;
            try {
                // The IN clause names the database file to read from, so the same table name can
                // stand for target and source. SELECT * needs the two tables to have matching
                // columns.
                QString sql = QStringLiteral("INSERT INTO [") + table + QStringLiteral("] SELECT * FROM [") + table +
                              QStringLiteral("] IN ") + dbUtil::Quote(mainPath);
                // Without CopyAll the units defined by users of client 1 stay behind and the
                // standard ones are copied.
                if (!CopyAll && table.compare(QStringLiteral("Units"), Qt::CaseInsensitive) == 0)
                    dbUtil::InsertSQLWhere(sql, QStringLiteral("(UserDefined = 0)"));
                // Both ends are included: operations 0 to 12 are copied, and 13 is not.
                if (!CopyAll && table.compare(QStringLiteral("MachOps"), Qt::CaseInsensitive) == 0)
                    dbUtil::InsertSQLWhere(sql, QStringLiteral("(MachOpID >= 0) AND (MachOpID <= 12)"));
                // The emptying and the copy stand or fall together.
                dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
                    dbUtil::RunSQL(QStringLiteral("DELETE FROM [") + table + QStringLiteral("]"));
                    dbUtil::RunSQL(sql);
                });
                ProgressForm::SetProgressBar(1, i + 1);
            } catch (const EAbort &) {
                // An EAbort ends the whole copy. Another error is shown with the table's name and
                // the loop goes on to the next table, while the transaction leaves the failed one
                // as it was.
                throw;
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(),
                                      QStringLiteral("FillNewClientDatasetWithConfigLists() - \"") + table +
                                          QLatin1Char('"'));
            }
        }
    } catch (const EAbort &) {
        // The busy cursor is ended separately on the three ways out, so that its begin and end
        // calls stay paired.
        Global::EndBusyCursor();
        throw;
    } catch (...) {
        Global::EndBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("FillNewClientDatasetWithConfigLists()"));
        return;
    }
    Global::EndBusyCursor();
}

} // namespace fmClientAdd
