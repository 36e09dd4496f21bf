/*
 * Builds the two modal forms for a livestock category and a sub-category, and the routines that
 * open them. Each routine creates its form on the stack, fills the controls, runs it through
 * RunModal() and takes a result of 1 as OK. That result comes from the OK handlers, which call
 * done(1) once their checks pass, so Record() is read from a form that is still alive and already
 * checked. Values without a control travel beside the controls, in Hidden for a category and in
 * plain members for a sub-category, so an edit does not lose them.
 */
#include "vek/livestock/forms/LSCategoryForms.h"
#include "platform/rtl/SysUtils.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/livestock/LSCategoryEdit.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using LSLookups::TCategoryRecord;
using LSLookups::TSubCategoryRecord;

namespace {

using LSDialogs::TextEdit;

const QString kCategoryCaption = QStringLiteral("Livestock Category maintenance");
const QString kSubCategoryCaption = QStringLiteral("Livestock Sub Category maintenance");

} // namespace

// ---- Category

TNewCatFrm::TNewCatFrm(QWidget *Parent)
    : TLSDialog(QStringLiteral("New category"), QStringLiteral("New Category Information"), 15453, Parent)
{
    setObjectName(QStringLiteral("NewCatFrm"));
    eCategory = TextEdit(this, "eCategory", 20, true);
    eMale = TextEdit(this, "eMale", 20, false);
    eFemale = TextEdit(this, "eFemale", 20, false);
    eNeuter = TextEdit(this, "eNeuter", 20, false);
    Gestation = new QSpinBox(this);
    Gestation->setObjectName(QStringLiteral("Gestation"));
    // QSpinBox clamps to its range, so whatever value is set, Record() returns a gestation between
    // 0 and 9999999.
    Gestation->setRange(0, 9999999);
    CatNo = new QComboBox(this);
    CatNo->setObjectName(QStringLiteral("CatNo"));
    LSType = new QComboBox(this);
    LSType->setObjectName(QStringLiteral("LSType"));
    for (const LSLookups::TLookupItem &t : LSPageSupport::FillLivestockTypeList())
        LSType->addItem(t.Text, t.ID);
    // Adding the first item to an empty combo box selects it. Clearing the index makes the form
    // open with no type chosen, which Record() turns into 0.
    LSType->setCurrentIndex(-1);
    AddRow(QStringLiteral("Category &Name"), eCategory);
    AddRow(QStringLiteral("Category &Type"), LSType);
    AddRow(QStringLiteral("Name for &Males"), eMale);
    AddRow(QStringLiteral("Name for &Females"), eFemale);
    AddRow(QStringLiteral("Name for Neu&tered Males"), eNeuter);
    AddRow(QStringLiteral("Gestation &Period"), Gestation, new QLabel(QStringLiteral("Days"), this));
    AddRow(QStringLiteral("Category Num&ber (1 to 99)"), CatNo);
    // The unit rating's label belongs to a control never shown; it is kept for its text.
    laUnits = new QLabel(this);
    laUnits->hide();
    // Record() starts from Hidden, so these two defaults reach the row of a new category.
    // ShowModifyCategoryDialog replaces the whole of Hidden with the stored row.
    Hidden.CategoryCode = QStringLiteral("A");
    Hidden.CategorySubCode = QStringLiteral("1");
    connect(LSType, &QComboBox::currentIndexChanged, this, [this] { LSTypeChange(); });
    // Drops the connections already made from OK to this dialog, so that a click runs the checks
    // and no earlier handler. It has to stay ahead of the connect below, which it would otherwise
    // remove as well.
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this,
            [this] { LSDialogs::Guarded(QStringLiteral("TNewCatFrm.OK_BtnClick()"), [this] { OK_BtnClick(); }); });
    resize(420, 330);
}

void TNewCatFrm::LSTypeChange()
{
    // While the form is being filled, setting the type must not touch the sex names. Once Loading
    // is false, choosing another type replaces all three names, including those typed by hand.
    if (Loading)
        return;
    QString males, females, neuter;
    LSCategoryEdit::SexWordsOfType(LSType->currentText(), males, females, neuter);
    eMale->setText(males);
    eFemale->setText(females);
    eNeuter->setText(neuter);
}

void TNewCatFrm::OK_BtnClick()
{
    // The trimmed name is what gets checked, and Record() trims it the same way, so a name of
    // blanks counts as empty. The default text passed to the check is the stored name when a
    // category is being modified, which lets it tell the category's own name from another's.
    const QString name = eCategory->text().trimmed();
    QString text;
    if (name.isEmpty())
        text = QStringLiteral("Category name must be provided, Please try again ..");
    else if (LSCategoryEdit::CategoryNameExists(name, eCategory->EdtDefaultText()))
        text = QStringLiteral("Category name already exists, Please try again ..");
    if (!text.isEmpty()) {
        AppHooks::Beep();
        LSDialogs::Note(kCategoryCaption, text);
        eCategory->setFocus();
        return;
    }
    done(1);
}

TCategoryRecord TNewCatFrm::Record() const
{
    // The copy of Hidden must come first: the assignments below then overwrite just the fields
    // that have a control, and the rest keep their default or stored values.
    TCategoryRecord r = Hidden;
    bool ok = false;
    r.CatID = CatNo->currentText().toInt(&ok);
    if (!ok)
        r.CatID = 1;
    r.Category = eCategory->text().trimmed();
    r.Males = eMale->text();
    r.Females = eFemale->text();
    r.Neuter = eNeuter->text();
    r.Gestation = Gestation->value();
    r.LivestockType = LSType->currentIndex() >= 0 ? LSType->currentData().toInt() : 0;
    return r;
}

// ---- Sub-category

TAddNewSubCatFrm::TAddNewSubCatFrm(int CatID, const QString &Category, QWidget *Parent)
    : TLSDialog(QStringLiteral("Add a new subcategory.."), QStringLiteral("Add a new subcategory"), 15454, Parent),
      CatID(CatID)
{
    setObjectName(QStringLiteral("AddNewSubCatFrm"));
    eName = TextEdit(this, "eName", 20, true);
    eCode = TextEdit(this, "eCode", 1, false);
    eCode->SetedtType(edtAtoZ);
    stCategory = new QLabel(Category, this);
    stCategory->setObjectName(QStringLiteral("stCategory"));
    edtYears = new TRightEdit(this);
    edtYears->setObjectName(QStringLiteral("edtYears"));
    edtYears->SetedtType(edtInteger);
    edtYears->SetValue(10);
    cbOmitFirstYear = new QCheckBox(QStringLiteral("Omit Year One in Stock Return"), this);
    cbSexMales = new QCheckBox(QStringLiteral("Report As Males?"), this);
    cbIsABreeder = new QCheckBox(QStringLiteral("Stock Class is Breeding Female?"), this);
    ShortName = TextEdit(this, "ShortName", 10, true);
    AddRow(QStringLiteral("&Sub Category"), eName);
    AddRow(QStringLiteral("Cod&e"), eCode, new QLabel(QStringLiteral("(A to Z)"), this));
    AddRow(QStringLiteral("Category"), stCategory);
    laYears = AddRow(QStringLiteral("Number of Years on Stock Return"), edtYears);
    // The row count is read once because each added widget makes the grid grow. With a count of 4
    // the boxes land in rows 4, 5 and 6; reading it afresh for each box would leave gaps between
    // them.
    const int row = Rows->rowCount();
    Rows->addWidget(cbOmitFirstYear, row, 1);
    Rows->addWidget(cbSexMales, row + 1, 1);
    Rows->addWidget(cbIsABreeder, row + 2, 1);
    laShortName = AddRow(QStringLiteral("Stock Class"), ShortName);
    // The report settings belong to the client-company mode and to its administrators.
    const bool reportSettings = LSSettings::IsQuvoClient() && TGlobalPermission::IsAdmin();
    // Hiding affects the view alone. Load() still fills these controls and Record() still reads
    // them, so an edit by a user who cannot see them hands the loaded years and flags back to
    // EditSubCategory.
    for (QWidget *w :
         std::initializer_list<QWidget *>{laYears, edtYears, cbOmitFirstYear, cbSexMales, cbIsABreeder, ShortName})
        w->setVisible(reportSettings);
    // This also fires when the name is set by code, which matters for the order of steps in
    // Load().
    connect(eName, &QLineEdit::textChanged, this, [this] { Edit4Change(); });
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TAddNewSubCatFrm.Ok_BtnClick()"), [this] { Ok_BtnClick(); });
    });
    resize(400, reportSettings ? 330 : 200);
}

void TAddNewSubCatFrm::Load(const TSubCategoryRecord &R)
{
    eName->setText(R.SubCategory);
    // Ok_BtnClick() passes this default text to the clash check as the name the sub-category had
    // when the form opened. For a new sub-category nothing here sets it.
    eName->SetDefaultText(R.SubCategory);
    eCode->setText(R.SubCatID);
    edtYears->SetValue(R.MaxReportYears);
    cbOmitFirstYear->setChecked(R.OmitFirstYear);
    cbSexMales->setChecked(R.SexMales);
    cbIsABreeder->setChecked(R.IsABreeder);
    // Has to come after the name is set. For an administrator that step runs Edit4Change(), which
    // puts the start of the name here: "Breeding Heifers" would leave "Breeding H" in place of the
    // stored stock class.
    ShortName->setText(R.ShortName);
    Market = R.Market;
    DaysOnFeed = R.DaysOnFeed;
    ADG = R.ADG;
}

// RequiresMarketCat is not set here, as the form does not carry it; both callers decide its value
// themselves. The code is trimmed and put in upper case, so a typed "b" is returned as "B".
TSubCategoryRecord TAddNewSubCatFrm::Record() const
{
    TSubCategoryRecord r;
    r.SubCategory = eName->text().trimmed();
    r.SubCatID = eCode->text().trimmed().toUpper();
    r.MaxReportYears = edtYears->ValueasInt();
    r.OmitFirstYear = cbOmitFirstYear->isChecked();
    r.SexMales = cbSexMales->isChecked();
    r.IsABreeder = cbIsABreeder->isChecked();
    r.ShortName = ShortName->text();
    r.Market = Market;
    r.DaysOnFeed = DaysOnFeed;
    r.ADG = ADG;
    return r;
}

void TAddNewSubCatFrm::Edit4Change()
{
    // For an administrator every change of the name overwrites the stock class, even one typed by
    // hand: "Weaner Steers" gives "Weaner Ste". Emptying the name leaves the last stock class
    // standing.
    if (TGlobalPermission::IsAdmin() && !eName->text().isEmpty())
        ShortName->setText(SysUtils::LeftChars(eName->text(), 10));
}

void TAddNewSubCatFrm::Ok_BtnClick()
{
    if (eName->text().trimmed().isEmpty() || eCode->text().trimmed().isEmpty()) {
        LSDialogs::Note(kSubCategoryCaption, QStringLiteral("Please fill in all fields before continuing"));
        // With both fields empty the name gets the focus first. The code gets it when the name is
        // filled in or cannot take the focus.
        if (eName->text().trimmed().isEmpty() && eName->isEnabled() && eName->isVisible())
            eName->setFocus();
        else
            eCode->setFocus();
        return;
    }
    if (LSCategoryEdit::SubCategoryClash(CatID, eName->text(), eCode->text(), eName->EdtDefaultText())) {
        LSDialogs::Note(kSubCategoryCaption, QStringLiteral("Subcategory or Sub Category Code , already exists for "
                                                            "this Livestock Category, Please try again .."));
        eName->setFocus();
        return;
    }
    done(1);
}

// ---- Entry routines

namespace LSCategoryForms {

int RunModal(QDialog *Form)
{
    return KeyForms::ShowModal(Form);
}

bool ShowNewCategoryDialog(QString &Category, int &CatID, int)
{
    // The list offers these numbers and no others, and the box is not editable, so a number
    // already in use cannot be picked. Category and CatID are written on OK alone; when this
    // returns false they keep the caller's values.
    const QList<int> free = LSCategoryEdit::FreeCategoryNumbers();
    if (free.isEmpty()) {
        AppHooks::Beep();
        VekMessage::ShowMessageBox(QStringLiteral("Add New Livestock Category"), QStringLiteral("Please Note"),
                                   QStringLiteral("You are allowed up to 99 Livestock Categories... all are currently "
                                                  "in use.\n\nPlease Remove or Modify an existing Category."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    TNewCatFrm form;
    for (int n : free)
        form.CatNo->addItem(QString::number(n));
    form.CatNo->setCurrentIndex(0);
    form.laUnits->setText(QStringLiteral("(") + LSSettings::DSEName() + QLatin1Char(')'));
    // Cleared just before the form runs, so that from here on a type chosen by the user fills in
    // the sex names.
    form.Loading = false;
    if (RunModal(&form) != 1)
        return false;
    const TCategoryRecord r = form.Record();
    LSLookups::AddCategoryRecord(r);
    Global::RefreshActiveForm(false);
    Category = r.Category;
    CatID = r.CatID;
    return true;
}

bool ShowModifyCategoryDialog(int CatID)
{
    const TCategoryRecord stored = LSCategoryEdit::LoadCategory(CatID);
    TNewCatFrm form;
    form.setWindowTitle(QStringLiteral("Edit..."));
    form.PanelTitle->setText(QStringLiteral("Modify Category Information"));
    // The category's own number is the single entry, so the number cannot be changed here and
    // Record() returns the same CatID that the update is given.
    form.CatNo->addItem(QString::number(CatID));
    form.Hidden = stored;
    form.eCategory->setText(stored.Category);
    form.eCategory->SetDefaultText(stored.Category);
    form.eMale->setText(stored.Males);
    form.eFemale->setText(stored.Females);
    form.eNeuter->setText(stored.Neuter);
    form.Gestation->setValue(stored.Gestation);
    // Loading is still true at this point; otherwise the change of type would replace the stored
    // sex names set above. A type that is not in the list gives index -1, an empty box, and
    // Record() then returns 0.
    form.LSType->setCurrentIndex(form.LSType->findData(stored.LivestockType));
    form.CatNo->setCurrentIndex(form.CatNo->findText(QString::number(CatID)));
    if (form.CatNo->currentIndex() < 0) {
        AppHooks::Beep();
        VekMessage::ShowMessageBox(QStringLiteral("Editing Livestock Categories"), QStringLiteral("Error"),
                                   QStringLiteral("Error locating existing Category ...\n\nProcess Cancelled"),
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    form.Loading = false;
    if (RunModal(&form) != 1)
        return false;
    LSLookups::UpdateCategoryRecord(CatID, form.Record());
    return true;
}

bool ShowNewSubCategoryDialog(const QString &Category, TSubCategoryRecord &Record)
{
    // The clash check works on the ID looked up from the name, since no CatID is passed in.
    TAddNewSubCatFrm form(LSLookups::GetCategoryID(Category), Category);
    form.edtYears->SetValue(10);
    form.cbOmitFirstYear->setChecked(false);
    if (RunModal(&form) != 1)
        return false;
    const TSubCategoryRecord typed = form.Record();
    // Copied field by field, so Market, DaysOnFeed and ADG in the caller's record stay as they
    // were.
    Record.SubCategory = typed.SubCategory;
    Record.SubCatID = typed.SubCatID;
    Record.MaxReportYears = typed.MaxReportYears;
    Record.OmitFirstYear = typed.OmitFirstYear;
    Record.SexMales = typed.SexMales;
    Record.IsABreeder = typed.IsABreeder;
    Record.ShortName = typed.ShortName;
    Record.RequiresMarketCat = false;
    return true;
}

// Category and CatID must refer to the same category: the name decides the clash check and the row
// written, while CatID is used just for the fill in the client-company mode. Code is set on
// success alone.
bool AddNewSubCategory(const QString &Category, int CatID, QString &Code)
{
    TSubCategoryRecord r;
    if (!ShowNewSubCategoryDialog(Category, r))
        return false;
    LSLookups::AddSubCategoryRecord(Category, r);
    if (LSSettings::IsQuvoClient())
        LSLookups::AutoFillQuvoSubCategories(CatID, true, r.SubCatID);
    Code = r.SubCatID;
    return true;
}

bool EditSubCategory(const QString &Caption, int CatID, const QString &Category, TSubCategoryRecord &Record)
{
    TAddNewSubCatFrm form(CatID, Category);
    form.setWindowTitle(Caption);
    form.PanelTitle->setText(Caption);
    form.Load(Record);
    if (RunModal(&form) != 1)
        return false;
    // Saved first because the next line replaces the whole record with one the form built, which
    // knows nothing of this flag. On Cancel the caller's record is left untouched.
    const bool requiresMarket = Record.RequiresMarketCat;
    Record = form.Record();
    Record.RequiresMarketCat = requiresMarket;
    // The breeder box is hidden in this mode but was still set by Load(), so a stored true would
    // otherwise come back unchanged.
    if (!LSSettings::IsQuvoClient())
        Record.IsABreeder = false;
    return true;
}

} // namespace LSCategoryForms
