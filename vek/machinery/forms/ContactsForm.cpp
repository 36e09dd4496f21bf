/*
 * Shows one dialog with two pages, the contacts register and the storage or harvest locations; an
 * opener prepares one of them before the dialog runs. Typing on the contacts page only fills
 * widgets and sets FEditing or FAppending; PostContact writes the record, and LoadContacts then
 * builds a new query and returns to the saved contact. The locations page works alike with its own
 * two flags, but writes through SQL statements. Filtering, searching and adding first save what is
 * pending and stop when that is refused, while deleting drops it.
 */
#include "vek/machinery/forms/ContactsForm.h"

#include "vek/base/widgets/CloseGuard.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/InputRules.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Context.h"
#include "vek/db/Country.h"
#include "vek/db/Formulae.h"
#include "vek/db/ListRefresh.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/machinery/ContactLinks.h"
#include "vek/machinery/forms/ListScreenParts.h"
#include "vek/machinery/ContactsRegister.h"
#include "vek/machinery/forms/AlternateContactsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The index is the contact kind's number, used for the filter combo, for ContactsSQL and for
// GetContactKindField. The tick list leaves out entry 0, so a kind sits one row higher there:
// "Staff" is kind 4 and row 3.
const char *const kKindCaptions[] = {"No Filter", "Vendor", "Customer", "Manufacturer",
                                     "Staff",     "Contractor", "Agent", "Carrier"};

QString FormCaption()
{
    return CompanySettings::IsQuvo() ? QStringLiteral("Vendors, Customers, Carriers and Contractors...")
                                     : QStringLiteral("Vendors, Customers, Staff and Contractors");
}

// A MaxLength of 0 leaves Qt's own limit in place; the hourly rate and the expiry date use this
// because they are checked as values, not by length.
QLineEdit *AddEdit(QFormLayout *Layout, QWidget *Parent, const char *Name, const char *Caption, int MaxLength)
{
    auto *edit = new QLineEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    if (MaxLength > 0)
        edit->setMaxLength(MaxLength);
    Layout->addRow(QString::fromLatin1(Caption), edit);
    return edit;
}

QPushButton *AddButton(QHBoxLayout *Row, QWidget *Parent, const char *Name, const char *Caption)
{
    auto *button = new QPushButton(QString::fromLatin1(Caption), Parent);
    button->setObjectName(QString::fromLatin1(Name));
    Row->addWidget(button);
    return button;
}

// The fields the form shows, with the edit that shows each.
struct TBinding {
    // The database column, which must be a column of the contacts query: PostContact looks it up
    // by this name for every row of the table.
    const char *Field;
    // A pointer to the member, not to a widget, so one constant table serves each form; it is
    // applied with this->*b.Edit once the page has been built.
    QLineEdit *TfmInvLists::*Edit;
};
// One row here makes a text column load, save, turn read-only without edit rights and mark the
// record as edited. Values that need converting, such as the rate, the expiry date and the tick
// boxes, are handled one by one in ShowContact and PostContact.
const TBinding kBindings[] = {
    {"SupplierNumber", &TfmInvLists::edSupplierNumber},
    {"Supplier", &TfmInvLists::edSupplier},
    {"Contact_First_Name", &TfmInvLists::edFirstName},
    {"Contact_Surname", &TfmInvLists::edSurname},
    {"AccountNumber", &TfmInvLists::edAccountNumber},
    {"Postal_Address_Line1", &TfmInvLists::edAddress1},
    {"Postal_Address_Line2", &TfmInvLists::edAddress2},
    {"Postal_Address_Line3", &TfmInvLists::edAddress3},
    {"EMail", &TfmInvLists::edEMail},
    {"email2", &TfmInvLists::edEmail2},
    {"email3", &TfmInvLists::edEmail3},
    {"ABN", &TfmInvLists::edABN},
    {"Phone_Number", &TfmInvLists::edPhone},
    {"Phone_Number_Extra", &TfmInvLists::edPhoneExtra},
    {"Mobile_Phone", &TfmInvLists::edMobile},
    {"Fax_Number", &TfmInvLists::edFax},
    {"BToBDataAddress", &TfmInvLists::edDataAddress},
    {"NationalLivestockNumber", &TfmInvLists::edPIC},
};

} // namespace

TfmInvLists::TfmInvLists(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmInvLists"));
    setWindowTitle(QStringLiteral("Contacts"));
    SetHelpContext(15250);
    TVekPermission *p = UserCaps::Permissions();
    // Editing is open to an administrator or to a user whose global ConfigAdmin role can write.
    // Each pointer on the way is tested, so a user without permissions or roles loaded gets a
    // read-only form.
    FCanEdit = UserCaps::UserIsAdmin() || (p && p->GlobalRoles && p->GlobalRoles->ConfigAdmin &&
                                           p->GlobalRoles->ConfigAdmin->Write());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("pcPages"));
    outer->addWidget(Pages);
    // The order fixes the page numbers: contacts become page 0 and locations page 1, which the
    // Prepare methods and reject rely on.
    BuildContactsPage();
    BuildLocationsPage();
    resize(720, 520);
}

TfmInvLists::~TfmInvLists()
{
    // The data source and query are members and are destroyed before the base class deletes the
    // child widgets. The grid is a child, so it would otherwise outlive the source it points to.
    if (grdContacts)
        grdContacts->SetDataSource(nullptr);
}

void TfmInvLists::BuildContactsPage()
{
    auto *page = new QWidget(Pages);
    page->setObjectName(QStringLiteral("tsContacts"));
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    cbFilter = new QComboBox(page);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    for (const char *caption : kKindCaptions)
        cbFilter->addItem(QString::fromLatin1(caption));
    cbSort = new QComboBox(page);
    cbSort->setObjectName(QStringLiteral("cbSort"));
    // The combo's row number goes to ContactsSQL as the sort choice, so the rows must stay in the
    // order of SortItems.
    for (const ContactLinks::TSortItem &item : ContactLinks::SortItems())
        cbSort->addItem(QString::fromLatin1(item.Caption));
    edSearch = new QLineEdit(page);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    CloseGuard::NotInput(edSearch);
    edSearch->setPlaceholderText(QStringLiteral("Search Trading Name for ..."));
    edSearch->setToolTip(QStringLiteral("Search Trading Name for ..."));
    btClearSearch = new QPushButton(QStringLiteral("Clear"), page);
    btClearSearch->setObjectName(QStringLiteral("btClearSearch"));
    btClearSearch->setEnabled(false);
    auto *filterLabel = new QLabel(QStringLiteral("Fil&ter On"), page);
    bar->addWidget(filterLabel);
    bar->addWidget(cbFilter);
    auto *sortLabel = new QLabel(QStringLiteral("S&ort On"), page);
    bar->addWidget(sortLabel);
    bar->addWidget(cbSort);
    filterLabel->setBuddy(cbFilter);
    sortLabel->setBuddy(cbSort);
    bar->addWidget(edSearch, 1);
    bar->addWidget(btClearSearch);
    layout->addLayout(bar);

    pcContacts = new QTabWidget(page);
    pcContacts->setObjectName(QStringLiteral("pcContacts"));
    auto *form = new QWidget(pcContacts);
    form->setObjectName(QStringLiteral("tsForm"));
    auto *formLayout = new QVBoxLayout(form);
    auto *top = new QFormLayout;
    edSupplierNumber = AddEdit(top, form, "edSupplierNumber", "Contact Number / Code :", 20);
    edSupplier = AddEdit(top, form, "edSupplier", "Trading Name :", 100);
    edFirstName = AddEdit(top, form, "edFirstName", "First Name :", 50);
    edSurname = AddEdit(top, form, "edSurname", "Surname :", 50);
    edAccountNumber = AddEdit(top, form, "edAccountNumber", "Our Account Number :", 20);
    ccbTypes = new TCheckedComboBox(form);
    ccbTypes->setObjectName(QStringLiteral("ccbTypes"));
    // Starts at 1 because entry 0 is "No Filter", which is no kind; row kind - 1 then stands for
    // the kind.
    for (int kind = 1; kind <= 7; ++kind)
        ccbTypes->addItem(QString::fromLatin1(kKindCaptions[kind]));
    top->addRow(QStringLiteral("Contact Types :"), ccbTypes);
    cbCurrent = new QCheckBox(QStringLiteral("Include in current data entry picklists?"), form);
    cbCurrent->setObjectName(QStringLiteral("cbCurrent"));
    top->addRow(QStringLiteral("Status :"), cbCurrent);
    lbPIC = new QLabel(QStringLiteral("Property Identification Code (PIC) :"), form);
    edPIC = new QLineEdit(form);
    edPIC->setObjectName(QStringLiteral("edPIC"));
    edPIC->setMaxLength(50);
    top->addRow(lbPIC, edPIC);
    lbHarvestDestination = new QLabel(QStringLiteral("Harvest Produce Destination :"), form);
    cbHarvestDestination = new QCheckBox(form);
    cbHarvestDestination->setObjectName(QStringLiteral("cbHarvestDestination"));
    top->addRow(lbHarvestDestination, cbHarvestDestination);
    formLayout->addLayout(top);

    pcDetails = new QTabWidget(form);
    pcDetails->setObjectName(QStringLiteral("pcDetails"));
    auto *address = new QWidget(pcDetails);
    auto *addressLayout = new QFormLayout(address);
    edAddress1 = AddEdit(addressLayout, address, "edAddress1", "Postal Address :", 100);
    edAddress2 = AddEdit(addressLayout, address, "edAddress2", "", 100);
    edAddress3 = AddEdit(addressLayout, address, "edAddress3", "", 100);
    edEMail = AddEdit(addressLayout, address, "edEMail", "Primary Email :", 100);
    edEmail2 = AddEdit(addressLayout, address, "edEmail2", "Email 2 :", 100);
    edEmail3 = AddEdit(addressLayout, address, "edEmail3", "Email 3 :", 100);
    lbABN = new QLabel(QStringLiteral("ABN :"), address);
    edABN = new QLineEdit(address);
    edABN->setObjectName(QStringLiteral("edABN"));
    edABN->setMaxLength(20);
    addressLayout->addRow(lbABN, edABN);
    pcDetails->addTab(address, QStringLiteral("&1. Address Details"));
    auto *contact = new QWidget(pcDetails);
    auto *contactLayout = new QFormLayout(contact);
    edPhone = AddEdit(contactLayout, contact, "edPhone", "Telephone :", 30);
    edPhoneExtra = AddEdit(contactLayout, contact, "edPhoneExtra", "Extra Telephone :", 30);
    edMobile = AddEdit(contactLayout, contact, "edMobile", "Mobile :", 30);
    edFax = AddEdit(contactLayout, contact, "edFax", "Fax Number :", 30);
    edDataAddress = AddEdit(contactLayout, contact, "edDataAddress", "Data Address :", 50);
    pcDetails->addTab(contact, QStringLiteral("&2. Contact Details"));
    auto *staff = new QWidget(pcDetails);
    staff->setObjectName(QStringLiteral("tsStaff"));
    auto *staffLayout = new QFormLayout(staff);
    edHourlyRate = AddEdit(staffLayout, staff, "edHourlyRate", "Hourly Rate :", 0);
    cbCertified = new QCheckBox(staff);
    cbCertified->setObjectName(QStringLiteral("cbCertified"));
    staffLayout->addRow(QStringLiteral("Certified to Use Chemicals :"), cbCertified);
    edExpiry = AddEdit(staffLayout, staff, "edExpiry", "Certification Expiry Date :", 0);
    cbPermanent = new QCheckBox(staff);
    cbPermanent->setObjectName(QStringLiteral("cbPermanent"));
    staffLayout->addRow(QStringLiteral("Employee is Permanent :"), cbPermanent);
    btBackdate = new QPushButton(QStringLiteral("Backdate Costs..."), staff);
    btBackdate->setObjectName(QStringLiteral("btBackdate"));
    staffLayout->addRow(QString(), btBackdate);
    pcDetails->addTab(staff, QStringLiteral("&3. Staff And Contractor Details"));
    auto *alternates = new QWidget(pcDetails);
    auto *alternatesLayout = new QVBoxLayout(alternates);
    lbAlternates = new QListWidget(alternates);
    lbAlternates->setObjectName(QStringLiteral("lbAlternates"));
    btAlternates = new QPushButton(QStringLiteral("Select Alternates..."), alternates);
    btAlternates->setObjectName(QStringLiteral("btAlternates"));
    alternatesLayout->addWidget(lbAlternates);
    alternatesLayout->addWidget(btAlternates, 0, Qt::AlignLeft);
    pcDetails->addTab(alternates, QStringLiteral("&4. Alternate Contacts"));
    formLayout->addWidget(pcDetails, 1);
    pcContacts->addTab(form, QStringLiteral("&Form"));
    grdContacts = new TDBGrid(pcContacts);
    grdContacts->setObjectName(QStringLiteral("grdContacts"));
    grdContacts->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    pcContacts->addTab(grdContacts, QStringLiteral("&List"));
    layout->addWidget(pcContacts, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&Button, const char *Name, const char *Caption) {
        Button = AddButton(buttons, page, Name, Caption);
    };
    button(btAdd, "btAdd", "&Add");
    button(btDelete, "btDelete", "&Delete");
    button(btPost, "btPost", "&Save");
    button(btCancelEdit, "btCancelEdit", "Cance&l");
    button(btNotes, "btNotes", "&Notes");
    button(btSearch, "btSearch", "&Search");
    buttons->addStretch(1);
    button(btClose, "btClose", "&Close");
    layout->addLayout(buttons);
    Pages->addWidget(page);

    // The search waits for half a second without typing. Clearing the box with the button changes
    // its text too, so it takes the same path and brings back the full list.
    FSearchTimer = new QTimer(this);
    FSearchTimer->setSingleShot(true);
    FSearchTimer->setInterval(500);
    connect(FSearchTimer, &QTimer::timeout, this, MachineryScreens::Guarded("TfmInvLists.SearchTimer()", [this] { SearchTimerFired(); }));
    connect(edSearch, &QLineEdit::textChanged, this, [this] { FSearchTimer->start(); });
    connect(btClearSearch, &QPushButton::clicked, this, [this] { edSearch->clear(); });
    // Reloading discards what the widgets hold, so a pending edit has to be saved first. If the
    // save is refused, the list stays as it is.
    connect(cbFilter, &QComboBox::currentIndexChanged, this, MachineryScreens::Guarded("TfmInvLists.cbFilterChange()", [this] {
                if (PostIfEditing())
                    LoadContacts();
            }));
    connect(cbSort, &QComboBox::currentIndexChanged, this, MachineryScreens::Guarded("TfmInvLists.cbSortChange()", [this] {
                if (PostIfEditing())
                    LoadContacts();
            }));
    // textEdited reports typing only, not setText, so filling the form from a record does not mark
    // it as edited.
    for (const TBinding &b : kBindings)
        connect(this->*b.Edit, &QLineEdit::textEdited, this, [this] { ContactEdited(); });
    // Capitals are put in as the user types. setText sends the caret to the end, so its place is
    // saved and set again; it does not emit textEdited, so this handler does not call itself.
    connect(edPIC, &QLineEdit::textEdited, this, [this](const QString &Text) {
        const int caret = edPIC->cursorPosition();
        edPIC->setText(Text.toUpper());
        edPIC->setCursorPosition(caret);
    });
    for (QLineEdit *edit : {edHourlyRate, edExpiry})
        connect(edit, &QLineEdit::textEdited, this, [this] { ContactEdited(); });
    NumberBoxes::Rule(edHourlyRate, InputRules::Price());
    // clicked comes from the user alone; setChecked in ShowContact does not raise it.
    for (QCheckBox *box : {cbHarvestDestination, cbCertified, cbPermanent, cbCurrent})
        connect(box, &QCheckBox::clicked, this, [this] { ContactEdited(); });
    // Unlike clicked, dataChanged is also raised when code ticks a row, which is why ShowContact
    // blocks the model's signals and TypesChanged tests FShowing.
    connect(ccbTypes->model(), &QAbstractItemModel::dataChanged, this,
            MachineryScreens::Guarded("TfmInvLists.ccbTypesChange()", [this] { TypesChanged(); }));
    connect(btAdd, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btAddClick()", [this] { AddContact(); }));
    connect(btDelete, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btDeleteClick()", [this] { DeleteContact(); }));
    connect(btPost, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btPostClick()", [this] { PostContact(); }));
    connect(btCancelEdit, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btCancelClick()", [this] { CancelContact(); }));
    connect(btNotes, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btNotesClick()", [this] { EditNotes(); }));
    connect(btSearch, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btSearchClick()", [this] { SearchContacts(); }));
    connect(btAlternates, &QPushButton::clicked, this,
            MachineryScreens::Guarded("TfmInvLists.btAlternatesClick()", [this] { SelectAlternates(); }));
    // A pending edit is saved before the other screen opens; when it is refused that screen does
    // not open.
    connect(btBackdate, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btBackdateClick()", [this] {
                if (!PostIfEditing())
                    return;
                ScafoldCommands::OpenScreenFor(QStringLiteral("Backdate Costs"),
                                               ScafoldCommands::Screen<"ShowBackDater">(), {6}, QStringLiteral("Backdate Costs"));
            }));
    // A double click on a row leads to the form tab at its first detail page; the row is already
    // current, so nothing has to be loaded.
    connect(grdContacts, &QAbstractItemView::doubleClicked, this, [this] {
        pcContacts->setCurrentIndex(0);
        pcDetails->setCurrentIndex(0);
    });
    connect(btClose, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btCloseClick()", [this] {
                if (PostIfEditing())
                    accept();
            }));
}

// Sets up the contacts page for one opening and must run before the dialog is shown, as it does
// the first load. A FilterIndex outside 1 to 7 leaves the combo on "No Filter". Without edit
// rights the edits turn read-only and the other inputs are disabled, so the record can still be
// read.
void TfmInvLists::PrepareContacts(int FilterIndex, bool HideBackdating)
{
    setWindowTitle(FormCaption());
    FHideBackdating = HideBackdating;
    const TCountry *country = Country::CountryObject();
    // The ABN row also shows when no country is set.
    const bool abn = !country || country->IsCountry(0);
    lbABN->setVisible(abn);
    edABN->setVisible(abn);
    Pages->setCurrentIndex(0);
    pcContacts->setCurrentIndex(0);
    pcDetails->setCurrentIndex(0);
    if (FilterIndex >= 1 && FilterIndex <= 7) {
        // Without the blocker the combo's change handler would load the contacts here and the last
        // line would load them again.
        const QSignalBlocker quiet(cbFilter);
        cbFilter->setCurrentIndex(FilterIndex);
    }
    btDelete->setVisible(FCanEdit);
    btBackdate->setVisible(FCanEdit && !HideBackdating);
    cbCurrent->setEnabled(FCanEdit);
    for (const TBinding &b : kBindings)
        (this->*b.Edit)->setReadOnly(!FCanEdit);
    for (QWidget *w : std::initializer_list<QWidget *>{ccbTypes, cbHarvestDestination, cbCertified, cbPermanent,
                                                       edHourlyRate, edExpiry, btPost, btCancelEdit})
        w->setEnabled(FCanEdit);
    LoadContacts();
}

// Replaces the query with a new one for the present filter and sort, then goes back to the contact
// that was current. It ends any edit, so callers save or cancel beforehand. The search text counts
// only while FSearchActive is set; the other callers load with an empty search.
void TfmInvLists::LoadContacts()
{
    // Read before the old query goes. FReturnID wins when set: after saving a new contact with ID
    // 57 it is 57, so the form returns to 57 whatever the cursor did.
    const int keep = FReturnID ? FReturnID : CurrentSupplierID();
    const QString search = FSearchActive ? edSearch->text() : QString();
    // The grid must let go of the old source before the query and the source behind it are
    // replaced.
    if (grdContacts)
        grdContacts->SetDataSource(nullptr);
    FContacts = std::make_unique<TovQuery>();
    FContacts->SetDatabaseName(dbUtil::CurrentDataAlias);
    FContacts->SetRequestLive(FCanEdit);
    FContacts->SetSQL(ContactLinks::ContactsSQL(cbFilter->currentIndex(), search, cbSort->currentIndex()));
    dbUtil::BindValues(*FContacts, ContactLinks::ContactsParams(search));
    FContacts->Open();
    // Limits the grid to six columns; the hidden fields stay in the query because the form reads
    // and writes them.
    for (TField *f : FContacts->Fields())
        f->SetVisible(f->FieldName() == QLatin1String("Supplier") || f->FieldName() == QLatin1String("SupplierNumber") ||
                      f->FieldName() == QLatin1String("Contact_First_Name") ||
                      f->FieldName() == QLatin1String("Contact_Surname") ||
                      f->FieldName() == QLatin1String("Phone_Number") || f->FieldName() == QLatin1String("EMail"));
    FSource = std::make_unique<TDataSource>();
    FSource->SetDataSet(FContacts.get());
    grdContacts->SetDataSource(FSource.get());
    // Connected after Open, so opening does not fill the form. FShowing keeps a scroll caused by
    // PostContact from overwriting the widgets.
    FContacts->AfterScroll = [this](TDataSet *) {
        if (!FShowing)
            ShowContact();
    };
    FEditing = FAppending = false;
    if (keep)
        LocateContact(keep);
    // Good for one load only; left set, it would pull later loads back to the same contact.
    FReturnID = 0;
    // Needed as well as the scroll event, because an empty list, or a contact that is already
    // current, may cause no scroll.
    ShowContact();
}

// Gives 0 when there is no open query or no row, and callers treat 0 as no contact.
int TfmInvLists::CurrentSupplierID() const
{
    if (!FContacts || !FContacts->Active() || FContacts->IsEmpty())
        return 0;
    return FContacts->FieldByName(QStringLiteral("SupplierID"))->AsInteger();
}

// Moves the cursor within the loaded rows and leaves it to AfterScroll to fill the form. The
// result of Locate is ignored, so a contact that the filter left out is not reported.
void TfmInvLists::LocateContact(int SupplierID)
{
    if (FContacts && FContacts->Active())
        FContacts->Locate(QStringLiteral("SupplierID"), QVariant(SupplierID));
}

// Copies the current record into the widgets, or blanks them when there is none or a new contact
// is being typed. FShowing is on meanwhile so that handlers do not take the filling for an edit.
// The parts that depend on the kinds come after, as they read the tick list just filled.
void TfmInvLists::ShowContact()
{
    FShowing = true;
    // While appending, the query still stands on the earlier contact, so FAppending has to count
    // as having no record; otherwise "Add" would show that contact's data.
    const bool any = FContacts && FContacts->Active() && !FContacts->IsEmpty() && !FAppending;
    for (const TBinding &b : kBindings) {
        TField *f = any ? FContacts->FindField(QString::fromLatin1(b.Field)) : nullptr;
        (this->*b.Edit)->setText(f ? f->AsString() : QString());
    }
    {
        const QSignalBlocker quiet(ccbTypes->model());
        for (int kind = 1; kind <= 7; ++kind)
            ccbTypes->SetChecked(kind - 1, any && FContacts->FieldByName(ContactsRegister::GetContactKindField(kind))
                                                     ->AsBoolean());
    }
    {
        const QSignalBlocker quiet(cbCurrent);
        // With no record the box follows FAppending: a new contact starts as current, an empty
        // list shows it unticked.
        cbCurrent->setChecked(any ? FContacts->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean() : FAppending);
    }
    cbHarvestDestination->setChecked(any && FContacts->FieldByName(QStringLiteral("HarvestDestination"))->AsBoolean());
    cbCertified->setChecked(any && FContacts->FieldByName(QStringLiteral("ChemicalUseCertified"))->AsBoolean());
    cbPermanent->setChecked(any && FContacts->FieldByName(QStringLiteral("Is_PermanentStaff"))->AsBoolean());
    // A null rate shows as an empty box, not as 0, and PostContact turns an empty box back into
    // null. The expiry date below works the same way.
    TField *rate = any ? FContacts->FieldByName(QStringLiteral("HourlyRate")) : nullptr;
    edHourlyRate->setText(rate && !rate->IsNull() ? SysUtils::FloatToStr(rate->AsFloat()) : QString());
    TField *expiry = any ? FContacts->FieldByName(QStringLiteral("CertificationExpiryDate")) : nullptr;
    edExpiry->setText(expiry && !expiry->IsNull() ? SysUtils::DateToStr(expiry->AsDateTime()) : QString());
    FShowing = false;
    RefreshKindParts();
    LoadAlternates();
    UpdateButtons();
}

// Shows the parts that fit the ticked kinds, reading the tick list and not the record, so they
// follow a tick at once. Hiding a part does not clear it: PostContact still writes what its
// widgets hold. With the staff page shown the alternates page is number 4, without it number 3.
void TfmInvLists::RefreshKindParts()
{
    const bool staff = ccbTypes->Checked(ContactsRegister::ckStaff - 1) || ccbTypes->Checked(ContactsRegister::ckContractor - 1);
    const int staffPage = 2;
    // Leaves the staff page before it is hidden, so that the first page is the one that takes its
    // place.
    if (!staff && pcDetails->currentIndex() == staffPage)
        pcDetails->setCurrentIndex(0);
    pcDetails->setTabVisible(staffPage, staff);
    // The pages shown are numbered without a gap.
    pcDetails->setTabText(staffPage + 1, QStringLiteral("&%1. Alternate Contacts").arg(staff ? 4 : 3));
    const bool customer = ccbTypes->Checked(ContactsRegister::ckClient - 1);
    lbHarvestDestination->setVisible(customer);
    cbHarvestDestination->setVisible(customer);
    const bool pic = Version::Flags().UseLivestock && ccbTypes->Checked(ContactsRegister::ckVendor - 1);
    lbPIC->setVisible(pic);
    edPIC->setVisible(pic);
}

// Lists the contacts whose MainSupplierID is the current contact.
void TfmInvLists::LoadAlternates()
{
    lbAlternates->clear();
    const int id = CurrentSupplierID();
    // With no contact, or a new one not yet saved, -1 is bound in place of 0, so rows that hold 0
    // as their main contact are not listed.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Supplier\nFROM invSuppliers\nWHERE MainSupplierID = :SupplierID\nORDER BY Supplier"),
        {{QStringLiteral("SupplierID"), id && !FAppending ? id : -1}});
    for (q->First(); !q->Eof(); q->Next())
        lbAlternates->addItem(q->Fields()[0]->AsString());
}

// Marks the form as edited after the first change by the user. Only the flag changes; the query
// stays in browse mode until PostContact, so cancelling needs no more than showing the record
// again.
void TfmInvLists::ContactEdited()
{
    if (FShowing || !FCanEdit)
        return;
    if (!FEditing && !FAppending) {
        // With no contact in the list there is no record to edit, so typing into the blank form
        // starts a new one.
        if (!FContacts || FContacts->IsEmpty())
            FAppending = true;
        else
            FEditing = true;
    }
    UpdateButtons();
}

void TfmInvLists::TypesChanged()
{
    if (FShowing)
        return;
    ContactEdited();
    RefreshKindParts();
}

// Adding, deleting, filtering, sorting and searching by screen are shut off during an edit, and
// saving and cancelling are open only then. The search box is not covered, which is why
// SearchTimerFired saves a pending edit itself.
void TfmInvLists::UpdateButtons()
{
    const bool browsing = !FEditing && !FAppending;
    const bool any = FContacts && FContacts->Active() && !FContacts->IsEmpty();
    btSearch->setEnabled(browsing);
    cbFilter->setEnabled(browsing);
    cbSort->setEnabled(browsing);
    btAdd->setEnabled(browsing && FCanEdit);
    btDelete->setEnabled(browsing && any && FCanEdit);
    btNotes->setEnabled(any);
    btPost->setEnabled(FCanEdit && !browsing);
    btCancelEdit->setEnabled(FCanEdit && !browsing);
    btAlternates->setEnabled(browsing && any);
}

// True means the caller may go on, either because nothing was pending or because it was saved. On
// false the user has been told why and the caller must stop.
bool TfmInvLists::PostIfEditing()
{
    if (!FEditing && !FAppending)
        return true;
    return PostContact();
}

// Starts a blank contact. Nothing is added to the query yet; PostContact appends the row, so an
// abandoned contact leaves no trace and uses no ID.
void TfmInvLists::AddContact()
{
    if (!PostIfEditing())
        return;
    pcContacts->setCurrentIndex(0);
    pcDetails->setCurrentIndex(0);
    // Set after PostIfEditing, whose reload clears both flags, and before ShowContact, which
    // blanks the form because of it.
    FAppending = true;
    FEditing = false;
    ShowContact();
    edSupplierNumber->setFocus();
    btAdd->setEnabled(false);
}

// Checks the widgets, writes them to the query and reloads the list. Returns false when a check
// refuses the input, with the form left as typed, and throws when a conversion or the database
// fails. With nothing pending or no edit rights it returns true without writing.
bool TfmInvLists::PostContact()
{
    if (!FCanEdit || (!FEditing && !FAppending))
        return true;
    // The trading name may be left blank when a first name or surname is given; an empty result
    // means that all three gave nothing to use.
    const QString name = ContactLinks::TradingNameFor(edSupplier->text(), edFirstName->text(), edSurname->text());
    if (name.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify the %1 before proceeding.")
                                       .arg(QStringLiteral("1) Trading Name or 2) First Name and/or Surname")),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    if (!NumberBoxes::CheckBoxes({edHourlyRate}))
        return false;
    // The record's scroll would show it again over what was typed.
    FShowing = true;
    // Both branches put the query into a writable state. Append moves off the current row, hence
    // the FShowing guard above.
    if (FAppending) {
        FContacts->Append();
        FContacts->FieldByName(QStringLiteral("SupplierID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        FContacts->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
        FContacts->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
        FContacts->FieldByName(QStringLiteral("RequiresValidation"))->SetAsBoolean(false);
    } else {
        FContacts->Edit();
    }
    try {
        for (const TBinding &b : kBindings) {
            const QString text = (this->*b.Edit)->text();
            TField *f = FContacts->FieldByName(QString::fromLatin1(b.Field));
            // An empty box is stored as null, not as an empty string.
            if (text.isEmpty())
                f->Clear();
            else
                f->SetAsString(text);
        }
        // Overwrites what the loop stored from the edit, since the name may have been made from
        // the first name and surname.
        FContacts->FieldByName(QStringLiteral("Supplier"))->SetAsString(name);
        TField *id = FContacts->FieldByName(QStringLiteral("SupplierID"));
        // Gives a key to a record that has none. A row appended above already has its ID and
        // normally passes by.
        if (id->IsNull() || id->AsInteger() == 0)
            id->SetAsInteger(Formulae::GetNextPrimaryID());
        for (int kind = 1; kind <= 7; ++kind)
            FContacts->FieldByName(ContactsRegister::GetContactKindField(kind))->SetAsBoolean(ccbTypes->Checked(kind - 1));
        // PrepareContacts disables this box without edit rights; when it is disabled the stored
        // value is kept.
        if (cbCurrent->isEnabled())
            FContacts->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(cbCurrent->isChecked());
        FContacts->FieldByName(QStringLiteral("HarvestDestination"))->SetAsBoolean(cbHarvestDestination->isChecked());
        FContacts->FieldByName(QStringLiteral("ChemicalUseCertified"))->SetAsBoolean(cbCertified->isChecked());
        FContacts->FieldByName(QStringLiteral("Is_PermanentStaff"))->SetAsBoolean(cbPermanent->isChecked());
        TField *rate = FContacts->FieldByName(QStringLiteral("HourlyRate"));
        if (edHourlyRate->text().trimmed().isEmpty())
            rate->Clear();
        else
            rate->SetAsFloat(SysUtils::StrToFloat(edHourlyRate->text().trimmed()));
        TField *expiry = FContacts->FieldByName(QStringLiteral("CertificationExpiryDate"));
        if (edExpiry->text().trimmed().isEmpty())
            expiry->Clear();
        else
            expiry->SetAsDateTime(SysUtils::StrToDate(edExpiry->text().trimmed()));
        // Only a null is filled in, so a contact already marked either way keeps its mark.
        if (FContacts->FieldByName(QStringLiteral("UserDefined"))->IsNull())
            FContacts->FieldByName(QStringLiteral("UserDefined"))->SetAsBoolean(true);
        // Taken before Post, because LoadContacts throws this query away and needs the ID to find
        // the contact again.
        FReturnID = id->AsInteger();
        FContacts->Post();
        FShowing = false;
    } catch (...) {
        // What was typed stays on the form to be put right.
        FContacts->Cancel();
        FShowing = false;
        throw;
    }
    // Reached only after a successful Post. After a failure the flags stay set, so "Save" and
    // "Cancel" remain open for another try.
    FEditing = FAppending = false;
    LoadContacts();
    return true;
}

// Escape and other rejections come here. The closing call is the last step inside the guarded
// function, so an exception while saving skips it and the dialog stays open.
void TfmInvLists::reject()
{
    MachineryScreens::Guarded("TfmInvLists.FormCloseQuery()", [this] {
        // The question is asked for a pending contact only; on the locations page the form closes
        // directly.
        if (FCanEdit && (FEditing || FAppending) && Pages->currentIndex() == 0) {
            const int answer = VekMessage::AskYesNoCancel(
                windowTitle(), QStringLiteral("Confirmation"),
                QStringLiteral("Do you wish to save the changes made to this contact?"), VekMessage::mkQuestion,
                VekMessage::taCenter);
            // Cancel stops the closing, and so does Yes when PostContact refuses the input, so
            // that the user can correct it.
            if (answer == VekMessage::mrCancel || (answer == VekMessage::mrYes && !PostContact()))
                return;
            if (answer == VekMessage::mrNo)
                CancelContact();
        }
        T_KeyForm::reject();
    })();
}

// The typed values are in the widgets alone, so clearing the flags and showing the record again
// undoes them. After "Add" this brings back the contact that was current before.
void TfmInvLists::CancelContact()
{
    FEditing = FAppending = false;
    ShowContact();
}

// Drops a pending edit first, so the row deleted is the stored contact under the cursor. Its links
// are removed after the row itself, and the reload refreshes the list.
void TfmInvLists::DeleteContact()
{
    CancelContact();
    if (!FCanEdit || !FContacts || FContacts->IsEmpty())
        return;
    // Must be read before Delete, after which the cursor no longer stands on this contact.
    const int id = CurrentSupplierID();
    FContacts->Delete();
    ContactLinks::DeleteContactLinks(id);
    LoadContacts();
}

// Runs when typing in the search box has paused. If a pending edit cannot be saved the search is
// not made, and the next change of the text starts the timer again.
void TfmInvLists::SearchTimerFired()
{
    if (!PostIfEditing())
        return;
    // On for this one load, so that LoadContacts reads the search box; an empty box loads the list
    // without a search.
    FSearchActive = true;
    LoadContacts();
    FSearchActive = false;
    btClearSearch->setEnabled(!edSearch->text().isEmpty());
}

// Opens the notes editor on the contact's plain notes and its rich document, and stores both when
// the editor is accepted. A user without edit rights can open it, but the outcome is then ignored.
void TfmInvLists::EditNotes()
{
    if (!FContacts || FContacts->IsEmpty() || !PostIfEditing())
        return;
    TStringList lines;
    // The fields are fetched after PostIfEditing, because saving builds a new query and pointers
    // into the old one would no longer be valid.
    TField *notes = FContacts->FieldByName(QStringLiteral("Notes"));
    TField *documents = FContacts->FieldByName(QStringLiteral("LinkedDocuments"));
    lines.SetText(notes->AsString());
    QTextEdit rich;
    rich.setHtml(documents->AsString());
    if (!NotesEditor::ShowNotesEditor(lines, 44, &rich, QString()) || !FCanEdit)
        return;
    const QString text = lines.Text();
    FContacts->Edit();
    if (text.trimmed().isEmpty())
        notes->Clear();
    else
        notes->SetAsString(text);
    // Tested as plain text, because toHtml returns markup even for an empty document and would
    // never look empty.
    if (rich.toPlainText().trimmed().isEmpty())
        documents->Clear();
    else
        documents->SetAsString(rich.toHtml());
    FReturnID = CurrentSupplierID();
    FContacts->Post();
    LoadContacts();
}

// Hands the present statement and contact to the search screen and moves to the contact it
// returns. An invalid, zero or negative result leaves the cursor where it is.
void TfmInvLists::SearchContacts()
{
    if (!PostIfEditing())
        return;
    const QVariant found = ScafoldCommands::OpenScreenFor(
        QStringLiteral("Contact Search"), ScafoldCommands::Screen<"SearchContact">(),
        {FContacts ? FContacts->SQLText() : QStringLiteral("SELECT * FROM InvSuppliers"), CurrentSupplierID()},
        QStringLiteral("TfmInvLists.btSearchClick()"));
    if (found.isValid() && found.toInt() > 0)
        LocateContact(found.toInt());
}

// The alternates are stored against the contact's SupplierID, so a pending edit is saved first.
// The list is read again only when the dialog reports a save.
void TfmInvLists::SelectAlternates()
{
    if (!FContacts || FContacts->IsEmpty() || !PostIfEditing())
        return;
    if (AlternateContactsForm::ShowAlternateContacts(CurrentSupplierID(),
                                                     FContacts->FieldByName(QStringLiteral("Supplier"))->AsString()))
        LoadAlternates();
}

// ---- Storage locations and harvest destinations

void TfmInvLists::BuildLocationsPage()
{
    auto *page = new QWidget(Pages);
    page->setObjectName(QStringLiteral("tsLocations"));
    auto *layout = new QHBoxLayout(page);
    olLocations = new QTreeWidget(page);
    olLocations->setObjectName(QStringLiteral("olLocations"));
    olLocations->setHeaderHidden(true);
    olLocations->setRootIsDecorated(false);
    layout->addWidget(olLocations, 1);
    auto *right = new QVBoxLayout;
    lbDestination = new QLabel(QStringLiteral("Storage Location or Harvest Destination"), page);
    edDestination = new QLineEdit(page);
    edDestination->setObjectName(QStringLiteral("edDestination"));
    edDestination->setMaxLength(50);
    cbIsHarvestDest = new QCheckBox(QStringLiteral("Is this location a Harvest Delivery Destination?"), page);
    cbIsHarvestDest->setObjectName(QStringLiteral("cbIsHarvestDest"));
    cbOnFarm = new QCheckBox(QStringLiteral("On Farm Storage or Warehouse Facility?"), page);
    cbOnFarm->setObjectName(QStringLiteral("cbOnFarm"));
    lbLocationInfo = new QLabel(
        QStringLiteral("A storage location for consumables (a chemical shed, for example) leaves \"Is this location a "
                       "Harvest Delivery Destination?\" unticked.\n\nA harvest destination that also stores harvested "
                       "produce on the farm ticks both boxes."),
        page);
    lbLocationInfo->setObjectName(QStringLiteral("lbLocationInfo"));
    lbLocationInfo->setWordWrap(true);
    right->addWidget(lbDestination);
    right->addWidget(edDestination);
    right->addWidget(cbIsHarvestDest);
    right->addWidget(cbOnFarm);
    right->addWidget(lbLocationInfo);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&Button, const char *Name, const char *Caption) {
        Button = AddButton(buttons, page, Name, Caption);
    };
    button(btAddLocation, "btAddLocation", "&Add");
    button(btDeleteLocation, "btDeleteLocation", "&Delete");
    button(btPostLocation, "btPostLocation", "&Save");
    button(btCloseLocations, "btCloseLocations", "&Close");
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    Pages->addWidget(page);

    connect(olLocations, &QTreeWidget::currentItemChanged, this,
            MachineryScreens::Guarded("TfmInvLists.olLocationsChange()", [this] { LocationSelected(); }));
    // The first keystroke decides the mode: with a row selected it is an edit of that row, with an
    // empty tree it is a new location. After "Add" the appending flag is already set and stays.
    connect(edDestination, &QLineEdit::textEdited, this, [this] {
        if (!FLocationEditing && !FLocationAppending)
            (olLocations->currentItem() ? FLocationEditing : FLocationAppending) = true;
    });
    // On-farm storage is offered only for a harvest destination, so removing the tick here also
    // clears and disables the second box. Ticking it enables the second box but leaves it
    // unticked.
    connect(cbIsHarvestDest, &QCheckBox::clicked, this, MachineryScreens::Guarded("TfmInvLists.cbIsHarvestDestClick()", [this] {
                LocationBoxClicked();
                cbOnFarm->setEnabled(cbIsHarvestDest->isChecked());
                if (!cbIsHarvestDest->isChecked())
                    cbOnFarm->setChecked(false);
            }));
    connect(cbOnFarm, &QCheckBox::clicked, this, MachineryScreens::Guarded("TfmInvLists.cbOnFarmClick()", [this] { LocationBoxClicked(); }));
    connect(btAddLocation, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btAddLocationClick()", [this] { AddLocation(); }));
    connect(btDeleteLocation, &QPushButton::clicked, this,
            MachineryScreens::Guarded("TfmInvLists.btDeleteLocationClick()", [this] { DeleteLocation(); }));
    connect(btPostLocation, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btPostLocationClick()", [this] { PostLocation(); }));
    // With an edit pending the form closes only if PostLocation accepts it, so a blank or
    // duplicate name keeps it open.
    connect(btCloseLocations, &QPushButton::clicked, this, MachineryScreens::Guarded("TfmInvLists.btCloseClick()", [this] {
                if ((!FLocationEditing && !FLocationAppending) || PostLocation())
                    accept();
            }));
}

// Sets up the locations page for one opening. Full mode needs the Inventory option and shows both
// boxes and the explanation. Otherwise the page deals with delivery destinations alone, and the
// on-farm box shows unless the crop-only flag is set.
void TfmInvLists::PrepareLocations()
{
    FFullMode = !Version::Sedrowick() && ProgramOptions::Flags().Inventory;
    if (FFullMode) {
        setWindowTitle(QStringLiteral("Storage Locations and Harvested Produce Destinations"));
        lbDestination->setText(QStringLiteral("Storage Location or Harvest Destination"));
    } else {
        setWindowTitle(QStringLiteral("Harvested Produce Destinations"));
        lbDestination->setText(QStringLiteral("Delivery Destination"));
        lbLocationInfo->hide();
        cbIsHarvestDest->hide();
        cbOnFarm->setVisible(!Version::Flags().UseCropOnly);
    }
    Pages->setCurrentIndex(1);
    btDeleteLocation->setVisible(FCanEdit || UserCaps::UserIsAdmin());
    RefreshLocations(0);
}

// Reads the list again, ends any edit and selects a row: KeepID if given, otherwise the location
// shown last, otherwise the first. After a save with ID 12, for example, row 12 is selected
// wherever its name now sorts.
void TfmInvLists::RefreshLocations(int KeepID)
{
    const int keep = KeepID ? KeepID : FLocationID;
    FLocationEditing = FLocationAppending = false;
    {
        // Clearing and refilling would raise currentItemChanged and run LocationSelected on a
        // half-built tree. The signals are held back and ShowLocation is called once at the end.
        const QSignalBlocker quiet(olLocations);
        olLocations->clear();
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT HarvDestID, Destination FROM HarDsLst ORDER BY Destination"), dbUtil::ooReRaise);
        QTreeWidgetItem *chosen = nullptr;
        for (q->First(); !q->Eof(); q->Next()) {
            auto *item = new QTreeWidgetItem(olLocations, QStringList{q->Fields()[1]->AsString()});
            item->setData(0, Qt::UserRole, q->Fields()[0]->AsInteger());
            if (q->Fields()[0]->AsInteger() == keep)
                chosen = item;
        }
        // Covers a location that has been deleted, or the first opening. In an empty list chosen
        // stays null and no row is selected.
        if (!chosen && olLocations->topLevelItemCount() > 0)
            chosen = olLocations->topLevelItem(0);
        olLocations->setCurrentItem(chosen);
    }
    btDeleteLocation->setEnabled(olLocations->topLevelItemCount() > 0);
    btAddLocation->setEnabled(true);
    ShowLocation();
}

// Reads the selected row's details from the table, since the tree holds just the name and the ID.
// FLocationID is set here and remembers which row the widgets belong to, with 0 for none.
void TfmInvLists::ShowLocation()
{
    QTreeWidgetItem *item = olLocations->currentItem();
    FLocationID = item ? item->data(0, Qt::UserRole).toInt() : 0;
    bool onFarm = false, store = true;
    if (item) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Destination, OnFarm, InventoryStore FROM HarDsLst WHERE HarvDestID = :id"),
            {{QStringLiteral("id"), FLocationID}});
        edDestination->setText(q->Fields()[0]->AsString());
        onFarm = q->Fields()[1]->AsBoolean();
        store = q->Fields()[2]->AsBoolean();
    } else {
        edDestination->clear();
    }
    // Without a selected row both boxes end up unticked. The on-farm box is enabled and ticked
    // only for a harvest destination, the same rule the click handler keeps.
    const bool harvest = item && ContactLinks::IsHarvestDestination(onFarm, store);
    cbIsHarvestDest->setChecked(harvest);
    cbOnFarm->setEnabled(harvest);
    cbOnFarm->setChecked(harvest && onFarm);
}

void TfmInvLists::LocationSelected()
{
    // A change of row first saves the pending location; a successful save has already refreshed
    // the list and the details.
    if ((FLocationEditing || FLocationAppending) && !PostLocation())
        return;
    ShowLocation();
}

// Makes the same choice between editing and adding as typing in the name does, so a click on a box
// alone is enough to start an edit.
void TfmInvLists::LocationBoxClicked()
{
    if (!FLocationEditing && !FLocationAppending)
        (olLocations->currentItem() ? FLocationEditing : FLocationAppending) = true;
}

// Saves a pending location, then blanks the widgets for a new one. The row is inserted only by
// PostLocation. The tree keeps its selected row meanwhile, so FLocationAppending, not the
// selection, tells that this is a new location.
void TfmInvLists::AddLocation()
{
    if ((FLocationEditing || FLocationAppending) && !PostLocation())
        return;
    FLocationAppending = true;
    FLocationEditing = false;
    edDestination->clear();
    // A new row starts as a store of consumables in full mode, as a delivery destination otherwise.
    cbIsHarvestDest->setChecked(!FFullMode);
    cbOnFarm->setChecked(false);
    cbOnFarm->setEnabled(!FFullMode);
    edDestination->setFocus();
    // The selected row is not the one being typed, so deleting is shut off until RefreshLocations
    // turns both buttons on again.
    btDeleteLocation->setEnabled(false);
    btAddLocation->setEnabled(false);
}

// Returns true when nothing was pending or the location was stored, and false when a blank or
// taken name was refused with a message. After a refusal the flags and the typed text stay.
bool TfmInvLists::PostLocation()
{
    if (!FLocationEditing && !FLocationAppending)
        return true;
    const QString name = edDestination->text();
    const QString word = QStringLiteral("Delivery Destination");
    if (name.trimmed().isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify the %1 before proceeding.").arg(word),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    QTreeWidgetItem *item = olLocations->currentItem();
    const bool renamed = FLocationAppending || !item || item->text(0).compare(name, Qt::CaseInsensitive) != 0;
    if (renamed && ContactLinks::LocationNameTaken(name, FLocationAppending ? 0 : FLocationID)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("%1 \"%2\" already exists\n\nPlease try again.").arg(word, name),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    // The on-farm box's enabled state goes along with its tick, so the flags can tell a box that
    // does not apply from one left unticked.
    const ContactLinks::TLocationFlags flags =
        ContactLinks::LocationFlagsFor(cbIsHarvestDest->isChecked(), cbOnFarm->isChecked(), cbOnFarm->isEnabled());
    int id = FLocationID;
    // An ID of 0 means no stored row lies behind the widgets, so this inserts even when the
    // appending flag is off. The two flags are stored as -1 for true and 0 for false.
    if (FLocationAppending || id == 0) {
        id = Formulae::GetNextPrimaryID();
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO HarDsLst (HarvDestID, ClientID, Destination, OnFarm, "
                                            "InventoryStore) VALUES (:id, :client, :name, :farm, :store)"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("client"), AppContext::CurrentClientID},
                              {QStringLiteral("name"), name},
                              {QStringLiteral("farm"), flags.OnFarm ? -1 : 0},
                              {QStringLiteral("store"), flags.InventoryStore ? -1 : 0}});
    } else {
        // The client is left alone on an update; it is set once, when the row is inserted.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE HarDsLst SET Destination = :name, OnFarm = :farm, InventoryStore = "
                                            ":store WHERE HarvDestID = :id"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("name"), name},
                              {QStringLiteral("farm"), flags.OnFarm ? -1 : 0},
                              {QStringLiteral("store"), flags.InventoryStore ? -1 : 0}});
    }
    // Done after the write, so a statement that throws does not mark the list as changed.
    // DeleteLocation marks the same list.
    ListRefresh::MarkListChanged(7);
    RefreshLocations(id);
    return true;
}

// Drops a pending edit or new location and deletes the row selected in the tree; with no selection
// nothing is deleted.
void TfmInvLists::DeleteLocation()
{
    FLocationEditing = FLocationAppending = false;
    QTreeWidgetItem *item = olLocations->currentItem();
    if (!item)
        return;
    ContactLinks::DeleteLocation(item->data(0, Qt::UserRole).toInt());
    ListRefresh::MarkListChanged(7);
    // RefreshLocations(0) would otherwise look for the deleted ID; with 0 it selects the first
    // remaining row.
    FLocationID = 0;
    RefreshLocations(0);
}

namespace ContactsForm {

// The page is prepared before the modal loop starts, and the main panel is refreshed once it has
// ended, whether or not anything was saved.
void ShowContacts(int FilterIndex, bool HideBackdating)
{
    TfmInvLists form(Global::MainForm());
    form.PrepareContacts(FilterIndex, HideBackdating);
    KeyForms::ShowModal(&form);
    Global::RefreshMainPanelView(0);
}

// Uses the same form class on its locations page. PrepareContacts is not called, so no contacts
// query is opened.
void ShowHarvestDestinations()
{
    TfmInvLists form(Global::MainForm());
    form.PrepareLocations();
    KeyForms::ShowModal(&form);
    Global::RefreshMainPanelView(0);
}

} // namespace ContactsForm
