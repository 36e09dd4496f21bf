/*
 * Lets the user add one animal to the register or edit one already there. AddSingleAnimal and
 * EditSingleAnimal each prepare the form, show it, and on result 1 pass what Values gathers to the
 * saving code; the form itself writes nothing to the register. Parents, paddock, mob and fate are
 * held as ids beside read-only boxes that show their names, and the pickers and Clear buttons
 * change both together. The mode set by the prepare call decides which checks run, and the loaded
 * values are kept so that later checks can tell what has changed.
 */
#include "vek/animals/forms/SingleEditForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/TextRules.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/TagList.h"
#include "vek/animals/forms/PickListForm.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Country.h"
#include "vek/db/dbUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Day zero of TDateTime, used as the date box's "no date". As it is also the box's minimum, the
// special value text makes it show as blank.
const QDate kNoDate(1899, 12, 30);

// Works on its own copy of the text. Only the space character is removed; tabs and other white
// space stay.
QString WithoutSpaces(QString Text)
{
    return Text.remove(QLatin1Char(' '));
}

void Problem(const QString &Caption, const QString &Text, int Kind = VekMessage::mkNote)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Problem"), Text, Kind, VekMessage::taCenter);
}

} // namespace

// Builds the rows through small local helpers, limits the free texts to their column widths, then
// connects the handlers. The connections come last, so filling the lists during construction sets
// off none of them.
TfmSingleEdit::TfmSingleEdit(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmSingleEdit"));
    auto *grid = new QGridLayout;
    int row = 0;
    const auto named = [](auto *Widget, const char *Name) {
        Widget->setObjectName(QLatin1String(Name));
        return Widget;
    };
    const auto box = [&](const char *Name) {
        auto *e = named(new QLineEdit(this), Name);
        e->setMinimumWidth(220);
        return e;
    };
    const auto button = [&](const char *Name, const char *Text) {
        auto *b = named(new QPushButton(QLatin1String(Text), this), Name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
        // would then press one of them, such as a picker.
        b->setAutoDefault(false);
        if (qstrcmp(Text, "...") == 0)
            b->setFixedWidth(28);
        return b;
    };
    // Lays out one row: label in column 0, control in column 1, buttons from column 2 on, so for
    // the sire the picker is in column 2 and Clear in column 3. The label is returned for rows
    // that are renamed or hidden later.
    const auto line = [&](const QString &Caption, QWidget *Control, std::initializer_list<QWidget *> Buttons) {
        auto *label = new QLabel(Caption, this);
        label->setBuddy(Control);
        grid->addWidget(label, row, 0);
        grid->addWidget(Control, row, 1);
        int col = 2;
        for (QWidget *b : Buttons)
            grid->addWidget(b, row, col++);
        ++row;
        return label;
    };
    // A picked box cannot be typed in, so its text cannot drift away from the id stored beside it.
    const auto picker = [&](QLineEdit *Edit) {
        Edit->setReadOnly(true);
        return Edit;
    };

    edtVisualID_List = picker(box("edtVisualID_List"));
    btnVisualID = button("btnVisualID", "...");
    line(QStringLiteral("&Visual ID"), edtVisualID_List, {btnVisualID});
    edtNLISID = picker(box("edtNLISID"));
    btnNLISID = button("btnNLISID", "...");
    lblNLISID = line(QStringLiteral("N&LIS ID"), edtNLISID, {btnNLISID});
    lblNLISID->setObjectName(QStringLiteral("lblNLISID"));
    edtElectronicID = box("edtElectronicID");
    line(QStringLiteral("Electronic ID"), edtElectronicID, {});
    edtOtherID = box("edtOtherID");
    line(QStringLiteral("Othe&r ID"), edtOtherID, {});
    edtNickname = box("edtNickname");
    line(QStringLiteral("&Nickname"), edtNickname, {});
    edtTattoo = box("edtTattoo");
    line(QStringLiteral("&Tattoo"), edtTattoo, {});
    cbxBirthDate = named(new QDateEdit(this), "cbxBirthDate");
    cbxBirthDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cbxBirthDate->setCalendarPopup(true);
    cbxBirthDate->setMinimumDate(kNoDate);
    cbxBirthDate->setSpecialValueText(QStringLiteral(" "));
    line(QStringLiteral("&Birth Date"), cbxBirthDate, {});
    cbxSex = named(new QComboBox(this), "cbxSex");
    QStringList sexes;
    AnimalCodes::FillSexList(sexes);
    cbxSex->addItems(sexes);
    line(QStringLiteral("S&ex"), cbxSex, {});
    cbBirthType = named(new QComboBox(this), "cbBirthType");
    cbBirthType->addItems({QStringLiteral("N"), QStringLiteral("AI"), QStringLiteral("ET"), QStringLiteral("EA")});
    // Nothing is selected at the start, which Values turns into an empty birth type.
    cbBirthType->setCurrentIndex(-1);
    lblBirthType = line(QStringLiteral("Birth Type"), cbBirthType, {});
    edtSire = picker(box("edtSire"));
    btnSire = button("btnSire", "...");
    btnClearSire = button("btnClearSire", "Clear");
    line(QStringLiteral("&Sire"), edtSire, {btnSire, btnClearSire});
    edtDam = picker(box("edtDam"));
    btnDam = button("btnDam", "...");
    btnClearDam = button("btnClearDam", "Clear");
    line(QStringLiteral("&Dam"), edtDam, {btnDam, btnClearDam});
    edtRecipientDAM = picker(box("edtRecipientDAM"));
    btnRecipientDam = button("btnRecipientDam", "...");
    btnClearRecipientDam = button("btnClearRecipientDam", "Clear");
    line(QStringLiteral("&Recipient Dam"), edtRecipientDAM, {btnRecipientDam, btnClearRecipientDam});
    memComments = named(new QTextEdit(this), "memComments");
    memComments->setAcceptRichText(false);
    memComments->setFixedHeight(60);
    line(QStringLiteral("C&omments"), memComments, {});
    chkExternalAnimal = named(new QCheckBox(QStringLiteral(" eg. AI Sire from External Stud"), this),
                              "chkExternalAnimal");
    line(QStringLiteral("Externa&l Animal"), chkExternalAnimal, {});
    edtMobPdk = picker(box("edtMobPdk"));
    btnMobPdk = button("btnMobPdk", "...");
    btnClearMobPdk = button("btnClearMobPdk", "Clear");
    lblMobPdk = line(QStringLiteral("Paddock/&Mob"), edtMobPdk, {btnMobPdk, btnClearMobPdk});
    edtStatusFate = picker(box("edtStatusFate"));
    btnStatusFate = button("btnStatusFate", "...");
    btnClearFate = button("btnClearFate", "Clear");
    line(QStringLiteral("Disposal / F&ate"), edtStatusFate, {btnStatusFate, btnClearFate});

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = button("btnOK", "&OK");
    btnCancel = button("btnCancel", "&Cancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->activate();
    // The size is fixed from the layout's hint, at least 460 wide. Hiding or renaming rows later
    // does not change a fixed size, so both prepare methods measure again.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    // The maximum lengths of the free texts are the columns' widths.
    {
        // Only the field sizes of this query are used, never a row.
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT OtherID, NickName, Tattoo, ElectronicID FROM SA_AllAnimals "
                                             "WHERE AnimalID = -1"));
        const int fallback[4] = {20, 66, 20, 50};
        QLineEdit *edits[4] = {edtOtherID, edtNickname, edtTattoo, edtElectronicID};
        // The fields are read by position, so the SELECT list, the fallback lengths and the edits
        // must keep one order: position 1 is NickName with fallback 66. The fallback applies when
        // the query is not open or reports no size.
        for (int i = 0; i < 4; ++i) {
            const int size = q->Active() ? q->Field(i)->Size() : 0;
            TextRules::LimitChars(edits[i], size > 0 ? size : fallback[i]);
        }
    }

    // Turns a member function into a click handler that runs inside Guarded under the given
    // routine name. The captured values are copies, as the handler outlives this constructor.
    const auto guarded = [this](const char *Routine, void (TfmSingleEdit::*Handler)()) {
        return [this, Routine, Handler] { RegisterFormUtils::Guarded(Routine, [&] { (this->*Handler)(); }); };
    };
    connect(btnVisualID, &QPushButton::clicked, this, guarded("TfmSingleEdit.PickVisualID()", &TfmSingleEdit::PickVisualID));
    connect(btnNLISID, &QPushButton::clicked, this, guarded("TfmSingleEdit.PickNLISID()", &TfmSingleEdit::PickNLISID));
    // The box's own text, as its length rule may already have cut what was typed.
    connect(edtElectronicID, &QLineEdit::textEdited, this, [this] {
        const QString text = edtElectronicID->text();
        // setText moves the cursor to the end, so its place is put back; otherwise typing in the
        // middle of an ID would jump. It does not raise textEdited, so the handler does not call
        // itself.
        if (text != text.toUpper()) {
            const int at = edtElectronicID->cursorPosition();
            edtElectronicID->setText(text.toUpper());
            edtElectronicID->setCursorPosition(at);
        }
    });
    connect(edtElectronicID, &QLineEdit::editingFinished, this, [this] { ElectronicIDExit(); });
    // The activated signal comes only from the user's choice, so loading a birth type sets off no
    // notice. The sex box below uses currentIndexChanged, which code also raises, and therefore
    // needs the FLoading flag and signal blockers.
    connect(cbBirthType, &QComboBox::activated, this,
            guarded("TfmSingleEdit.BirthTypeCloseUp()", &TfmSingleEdit::BirthTypeCloseUp));
    connect(cbxSex, &QComboBox::currentIndexChanged, this, guarded("TfmSingleEdit.cbxSexChange()", &TfmSingleEdit::SexChange));
    connect(chkExternalAnimal, &QCheckBox::clicked, this,
            guarded("TfmSingleEdit.chkExternalAnimalClick()", &TfmSingleEdit::ExternalAnimalClick));
    // The number selects the parent in PickParent's two arrays: 0 sire, 1 dam, 2 recipient dam.
    for (auto [b, which] : {std::pair{btnSire, 0}, std::pair{btnDam, 1}, std::pair{btnRecipientDam, 2}})
        connect(b, &QPushButton::clicked, this, [this, which] {
            RegisterFormUtils::Guarded("TfmSingleEdit.PickParent()", [&] { PickParent(which); });
        });
    connect(btnMobPdk, &QPushButton::clicked, this, guarded("TfmSingleEdit.PickMobPdk()", &TfmSingleEdit::PickMobPdk));
    connect(btnStatusFate, &QPushButton::clicked, this, guarded("TfmSingleEdit.PickFate()", &TfmSingleEdit::PickFate));
    connect(btnOK, &QPushButton::clicked, this, guarded("TfmSingleEdit.btnOKClick()", &TfmSingleEdit::OKClick));
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    // Id and text are cleared together; 0 is also what a sire missing from the record loads as.
    connect(btnClearSire, &QPushButton::clicked, this, [this] {
        FSireAID = 0;
        edtSire->clear();
    });
    connect(btnClearDam, &QPushButton::clicked, this, [this] {
        FDamAID = 0;
        edtDam->clear();
    });
    connect(btnClearRecipientDam, &QPushButton::clicked, this, [this] {
        FRecipientDamAID = 0;
        edtRecipientDAM->clear();
    });
    // -99 stands for no paddock or mob, the value PrepareEdit also uses for a null column. It
    // differs from -1, which ExternalAnimalClick treats as an assignment.
    connect(btnClearMobPdk, &QPushButton::clicked, this, [this] {
        edtMobPdk->clear();
        FMobID = FPdkID = -99;
    });
    // Clearing the text also matters to PickFate, which opens the add screen rather than the edit
    // screen when the box is empty.
    connect(btnClearFate, &QPushButton::clicked, this, [this] {
        FFateID = -1;
        edtStatusFate->clear();
        FFateDate = 0;
    });
}

// Without a country object the word is NLIS. The word goes into captions only; the field behind
// them is the same.
QString TfmSingleEdit::SchemeWord() const
{
    const TCountry *country = Country::CountryObject();
    return country && country->IsCountry(1) ? QStringLiteral("NAIT") : QStringLiteral("NLIS");
}

// The box's minimum comes back as 0, so a blank date is never saved as a day in 1899.
TDateTime TfmSingleEdit::BirthDate() const
{
    const QDate d = cbxBirthDate->date();
    return d > kNoDate ? SysUtils::QDateToDateTime(d) : 0;
}

// The reverse of BirthDate: anything below one whole day becomes the blank date. A stored 0
// therefore shows as blank and is read back as 0.
void TfmSingleEdit::SetBirthDate(TDateTime Date)
{
    cbxBirthDate->setDate(Date >= 1 ? SysUtils::DateTimeToQDate(Date) : kNoDate);
}

// Starts a new animal as male and born today. The blocker keeps the preset sex from being handled
// as a change by the user.
void TfmSingleEdit::PrepareAdd()
{
    FEditing = false;
    setWindowTitle(QStringLiteral("Add Animal's Details"));
    {
        const QSignalBlocker block(cbxSex);
        cbxSex->setCurrentText(AnimalCodes::SexCodeToText(QStringLiteral("M")));
    }
    SetBirthDate(SysUtils::ProgramNow());
    lblNLISID->setText(SchemeWord() == QLatin1String("NAIT") ? QStringLiteral("NAIT ID") : QStringLiteral("N&LIS ID"));
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

// Loads the animal and keeps its stored values apart from the controls. The paddock and mob row is
// hidden, and the birth type row shows only when the configuration says "True". When no row is
// found the method returns before setting the animal's id, and EditSingleAnimal later refuses to
// save an id below 1.
void TfmSingleEdit::PrepareEdit(int AnimalID)
{
    FEditing = true;
    setWindowTitle(QStringLiteral("Edit Animal's Details"));
    for (QWidget *w : std::initializer_list<QWidget *>{lblMobPdk, edtMobPdk, btnMobPdk, btnClearMobPdk})
        w->hide();
    QString shown, v3, v4, v5;
    ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_BornBy"), QStringLiteral("BornBy"), shown, v3, v4, v5);
    lblBirthType->setVisible(shown == QLatin1String("True"));
    cbBirthType->setVisible(shown == QLatin1String("True"));
    lblNLISID->setText(SchemeWord() == QLatin1String("NAIT") ? QStringLiteral("NAIT ID") : QStringLiteral("N&LIS ID"));
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    // Setting the sex box below would otherwise run SexChange as if the user had changed it. The
    // scope guard drops the flag on every way out, including the early return and an exception.
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT AnimalID, VisualID, NLISID, ElectronicID, OtherID, NickName, Tattoo, BirthDate, Sex, "
                       "BornBy, SireAID, DamAID, Comments, OffFarm, MobID, PdkID, FateID, FateDate, "
                       "RecipientDamAID, SireVID, DamVID, RecipientDamVID, MobCode, BreedID, FateName FROM "
                       "SA_AllAnimalsDetails WHERE AnimalID = :AnimalID"),
        {{QStringLiteral("AnimalID"), AnimalID}});
    if (q->IsEmpty())
        return;
    const auto text = [&](const char *Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
    // A null column gets the substitute its caller names: 0 for sire and dam, -1 for recipient
    // dam, breed and fate, -99 for mob and paddock.
    const auto number = [&](const char *Name, int Null) {
        TField *f = q->FieldByName(QLatin1String(Name));
        return f->IsNull() ? Null : f->AsInteger();
    };
    FAnimalID = AnimalID;
    FLoadedVID = text("VisualID");
    FLoadedNLIS = text("NLISID");
    FLoadedEID = text("ElectronicID");
    FStoredSex = AnimalCodes::SexCodeToText(text("Sex"));
    FStoredBornBy = text("BornBy");
    FStoredMobCode = text("MobCode");
    FSireAID = number("SireAID", 0);
    FDamAID = number("DamAID", 0);
    FRecipientDamAID = number("RecipientDamAID", -1);
    FBreedID = number("BreedID", -1);
    // Both start equal; FFateID then follows the user while the stored one stays as loaded and is
    // passed to the save beside it.
    FStoredFateID = FFateID = number("FateID", -1);
    FFateDate = q->FieldByName(QStringLiteral("FateDate"))->AsFloat();
    FStoredMobID = number("MobID", -99);
    FStoredPdkID = number("PdkID", -99);
    edtVisualID_List->setText(FLoadedVID);
    edtNLISID->setText(FLoadedNLIS);
    edtElectronicID->setText(FLoadedEID);
    edtOtherID->setText(text("OtherID"));
    edtNickname->setText(text("NickName"));
    edtTattoo->setText(text("Tattoo"));
    SetBirthDate(q->FieldByName(QStringLiteral("BirthDate"))->AsFloat());
    // A text that is not in the list gives -1, which leaves the box with no selection rather than
    // a wrong one.
    cbxSex->setCurrentIndex(cbxSex->findText(FStoredSex));
    cbBirthType->setCurrentIndex(cbBirthType->findText(FStoredBornBy));
    edtSire->setText(text("SireVID"));
    edtDam->setText(text("DamVID"));
    memComments->setPlainText(text("Comments"));
    chkExternalAnimal->setChecked(number("OffFarm", 0) != 0);
    edtStatusFate->setText(text("FateName"));
    edtRecipientDAM->setText(text("RecipientDamVID"));
    // A fate of the pick list came from a livestock job and is changed there.
    const bool fateEditable = !AnimalJobs::FateInPickList(FStoredFateID);
    // EditSingleAnimal later passes the box's enabled state to the save, so this line settles more
    // than what can be clicked.
    edtStatusFate->setEnabled(fateEditable);
    btnStatusFate->setEnabled(fateEditable);
    btnClearFate->setEnabled(fateEditable);
}

// Takes a tag from the list, then offers the electronic and NLIS IDs recorded for it. Each is
// asked about only when it differs from its box, and any answer but Yes leaves that box alone. The
// visual ID is already changed by then and stays changed.
void TfmSingleEdit::PickVisualID()
{
    std::unique_ptr<TTagList> list = TagList::LoadTagList();
    QStringList chosen;
    if (!PickListForm::ShowPickList(windowTitle(), QStringLiteral("Select Visual ID"), QStringLiteral("Visual ID List"),
                                    1, true, false, chosen, list, QStringLiteral("Select")) ||
        chosen.isEmpty())
        return;
    const QString vid = chosen.first();
    edtVisualID_List->setText(vid);
    const QString eid = TagList::GetTagElectronicID(vid);
    const QString nlis = TagList::GetTagNLISID(vid);
    if (edtElectronicID->text() != eid &&
        VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirm"),
                                   QStringLiteral("Do you want to update Electronic ID as well?\r\n\r\nNew Electronic "
                                                  "ID would be: ") + eid,
                                   VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
        edtElectronicID->setText(eid);
    if (edtNLISID->text() != nlis &&
        VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirm"),
                                   QStringLiteral("Do you want to update NLIS ID as well?\r\n\r\nNew NLIS ID would be: ") +
                                       nlis,
                                   VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
        edtNLISID->setText(nlis);
}

// Changes this ID alone; unlike the visual ID picker it offers no update of the others.
void TfmSingleEdit::PickNLISID()
{
    std::unique_ptr<TTagList> list = TagList::LoadTagList();
    QStringList chosen;
    const QString word = SchemeWord();
    if (PickListForm::ShowPickList(windowTitle(), QStringLiteral("Select ") + word + QStringLiteral(" ID"),
                                   word + QStringLiteral(" ID List"), 2, false, false, chosen, list,
                                   QStringLiteral("Select")) &&
        !chosen.isEmpty())
        edtNLISID->setText(chosen.first());
}

void TfmSingleEdit::ElectronicIDExit()
{
    const QString eid = WithoutSpaces(edtElectronicID->text());
    if (eid != edtElectronicID->text())
        edtElectronicID->setText(eid);
}

// A notice only: neither the birth type nor the recipient dam is changed. With a recipient dam
// filled in, "N", "AI" or no choice brings it up, while "ET" and "EA" do not.
void TfmSingleEdit::BirthTypeCloseUp()
{
    const QString type = cbBirthType->currentText();
    if (!edtRecipientDAM->text().isEmpty() && type != QLatin1String("ET") && type != QLatin1String("EA"))
        Problem(windowTitle(), QStringLiteral("Recipient DAM. Birth Type must be either \"ET\" or \"EA\""),
                VekMessage::mkError);
}

// When adding, a new sex just drops the chosen mob. When editing, it decides whether the change
// needs the user's consent and records the outcome in FSexChange, which goes to the save.
void TfmSingleEdit::SexChange()
{
    if (FLoading)
        return;
    if (!FEditing) {
        // The paddock/mob offered depends on the sex.
        edtMobPdk->clear();
        FMobID = FPdkID = -99;
        return;
    }
    // Cleared before any test, so returning to the stored sex after an accepted change withdraws
    // the acceptance.
    FSexChange = false;
    const QString male = AnimalCodes::SexCodeToText(QStringLiteral("M"));
    const QString female = AnimalCodes::SexCodeToText(QStringLiteral("F"));
    if ((FStoredSex != male && FStoredSex != female) || cbxSex->currentText() == FStoredSex ||
        FStoredMobCode.startsWith(QLatin1Char('X'), Qt::CaseInsensitive) ||
        FStoredMobCode.startsWith(QLatin1Char('N'), Qt::CaseInsensitive))
        return;
    // The stored sex, not the new one, tells which parent column can hold this animal. The text
    // put into the SQL is one of two fixed names, and the id is bound.
    const bool sire = FStoredSex == male;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Count(*) FROM SA_AllAnimals WHERE %1 = :AnimalID")
            .arg(sire ? QStringLiteral("SireAID") : QStringLiteral("DamAID")),
        {{QStringLiteral("AnimalID"), FAnimalID}});
    const int offspring = q->Field(0)->AsInteger();
    // A stored male with 3 offspring gets the warning about both parentage and mob. With no
    // offspring but a mob code, only the mob is mentioned; with neither, the change is accepted
    // without a question.
    QString warning;
    if (offspring > 0)
        warning = QStringLiteral("This animal is the %1 of %2 offspring. By changing the sex, this animal "
                                 "will...\r\n1) no longer be a parent to these offsping\r\n2) be disassociated "
                                 "(unassigned) from its current mob")
                      .arg(sire ? QStringLiteral("sire") : QStringLiteral("dam"))
                      .arg(offspring);
    else if (!FStoredMobCode.isEmpty())
        warning = QStringLiteral("By changing the sex, this animal will be disassociated (unassigned) from its current "
                                 "mob");
    if (warning.isEmpty()) {
        FSexChange = true;
        return;
    }
    if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Warning"),
                                   warning + QStringLiteral("\r\n\r\nDo you wish to continue?"), VekMessage::mkWarning,
                                   VekMessage::taCenter) == VekMessage::mrYes) {
        FSexChange = true;
        return;
    }
    // Puts the stored sex back with the signal blocked, so that undoing the choice does not run
    // this method again. FSexChange is still false here.
    const QSignalBlocker block(cbxSex);
    cbxSex->setCurrentText(FStoredSex);
}

// Acts only when the box becomes ticked. For a new animal the chosen mob gives way to the tick;
// for an existing one the tick gives way to the mob.
void TfmSingleEdit::ExternalAnimalClick()
{
    if (FLoading || !chkExternalAnimal->isChecked())
        return;
    if (!FEditing) {
        edtMobPdk->clear();
        FMobID = FPdkID = -99;
        return;
    }
    // Paddock -1 counts as assigned even without a mob, so mob -99 with paddock -1 is refused,
    // while -99 for both is let through. Unticking by code raises no clicked signal, so the
    // handler is not entered again.
    if (FStoredMobID >= 0 || FStoredPdkID >= 0 || FStoredPdkID == -1) {
        chkExternalAnimal->setChecked(false);
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Information"),
            QStringLiteral("An animal cannot be flagged as \"External\" and also be assigned to one of your "
                           "mob/paddocks at the same time.  Unassign this animal from a mob/paddock before "
                           "continuing."),
            VekMessage::mkNote, VekMessage::taCenter);
    }
}

// The search starts from the current parent's id and returns the choice in the same variable, a
// local one, so a refused choice leaves the stored id and its box untouched. Sires are searched
// among males, both kinds of dam among females.
void TfmSingleEdit::PickParent(int Which)
{
    int *ids[3] = {&FSireAID, &FDamAID, &FRecipientDamAID};
    QLineEdit *boxes[3] = {edtSire, edtDam, edtRecipientDAM};
    int chosen = *ids[Which];
    QString vid;
    const bool picked = SearchAnimalForm::SearchForParent(Which == 0 ? QStringLiteral("M") : QStringLiteral("F"),
                                                          chosen, vid, FBreedID);
    if (picked) {
        int code = AnimalLifeCycle::pcAcceptable;
        // Checked only when editing, since a new animal has no id to check against yet. The birth
        // date comes from the box, so a date changed but not yet saved counts.
        if (FEditing && !AnimalLifeCycle::CheckParent(FAnimalID, chosen, code, BirthDate())) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                       AnimalLifeCycle::ParentRefusalText(code, FLoadedVID, vid),
                                       VekMessage::mkError, VekMessage::taCenter);
        } else {
            *ids[Which] = chosen;
            boxes[Which]->setText(vid);
        }
    }
    // The recipient dam's notice follows every search for it, chosen or not.
    if (Which == 2 && !cbBirthType->isHidden())
        BirthTypeCloseUp();
}

// The sex must be known first because the entries are fetched for one sex code, as of today.
void TfmSingleEdit::PickMobPdk()
{
    const QString code = AnimalCodes::SexTextToCode(cbxSex->currentText());
    if (code == QLatin1String("U") || code.isEmpty()) {
        Problem(windowTitle(), QStringLiteral("Cannot select a Mob/Paddock where an animal's sex is unknown"));
        return;
    }
    const std::vector<LSJobAnimals::TPaddockMobEntry> entries =
        LSJobAnimals::PaddockMobEntries(code, SysUtils::ProgramNow());
    if (entries.empty()) {
        // The picker lists only the mobs of the animal's sex that have head still to be identified: say so
        // rather than show it empty.
        Problem(windowTitle(),
                QStringLiteral("There is no mob of %1 livestock with head still to be identified on any farm today, "
                               "so there is no Paddock/Mob to choose.\n\nChoose the Sex of the mob the animal "
                               "belongs to, or record its mob first (a purchase, a birth or a new mob through "
                               "Livestock), then choose it here.")
                    .arg(cbxSex->currentText().toLower()));
        return;
    }
    QStringList texts;
    for (const auto &e : entries)
        texts << e.EntryText;
    // The screen answers with a row number, so the texts must stay in the order of the entries. An
    // invalid answer becomes -1, and a row outside the list changes nothing.
    const QVariant chosen = ScafoldCommands::OpenScreenFor(
        QStringLiteral("Select Paddock/Mob"), ScafoldCommands::Screen<"SelectPaddockMob">(), {texts},
        QStringLiteral("TfmSingleEdit.PickMobPdk()"));
    const int row = chosen.isValid() ? chosen.toInt() : -1;
    if (row < 0 || row >= int(entries.size()))
        return;
    FMobID = entries[size_t(row)].MobID;
    FPdkID = entries[size_t(row)].PdkID;
    edtMobPdk->setText(entries[size_t(row)].BoxText);
}

// Whether the box has text decides between adding and editing a fate. The edit screen also
// receives the current fate id, visual ID, fate text and date.
void TfmSingleEdit::PickFate()
{
    QVariant answer;
    if (edtStatusFate->text().isEmpty())
        answer = ScafoldCommands::OpenScreenFor(QStringLiteral("Add Fate Details"),
                                                ScafoldCommands::Screen<"AddFateDetails">(), {},
                                                QStringLiteral("TfmSingleEdit.PickFate()"));
    else
        answer = ScafoldCommands::OpenScreenFor(
            QStringLiteral("Edit Fate Details"), ScafoldCommands::Screen<"EditFateDetails">(),
            {FFateID, edtVisualID_List->text(), edtStatusFate->text(), double(FFateDate)},
            QStringLiteral("TfmSingleEdit.PickFate()"));
    const QVariantList result = answer.toList();
    // The answer is read as id, name and date. A closed screen gives an empty list; that, a
    // shorter list or a negative id leaves the fate as it was.
    if (result.size() < 3 || result[0].toInt() < 0)
        return;
    FFateID = result[0].toInt();
    if (result[2].toDouble() != double(FFateDate))
        FFateDate = result[2].toDouble();
    edtStatusFate->setText(result[1].toString());
}

// Checks the entries and closes with result 1; the saving is left to the caller.
void TfmSingleEdit::OKClick()
{
    // Spaces are removed before the check, so the ID tested is the one Values will return: "12 34"
    // is tested and saved as "1234".
    ElectronicIDExit();
    QString message;
    if (!AnimalLifeCycle::CheckEIDAvailable(edtElectronicID->text(), FEditing ? FAnimalID : -1, false, message)) {
        Problem(windowTitle(), message);
        return;
    }
    if (!FEditing) {
        if (edtVisualID_List->text().isEmpty()) {
            Problem(windowTitle(), QStringLiteral("Please enter a Visual ID"));
            return;
        }
        done(1);
        return;
    }
    // An unchanged tag skips the lookup, since the animal's own tag may be marked as assigned and
    // would then be refused.
    if (edtVisualID_List->text() != FLoadedVID) {
        // A tag not in the list is added, assigned, by the save; one that another animal wears is refused.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Assigned FROM SA_VIDList WHERE VisualID = :VisualID"),
            {{QStringLiteral("VisualID"), edtVisualID_List->text()}});
        if (!q->IsEmpty() && q->Field(0)->AsInteger() != 0) {
            Problem(windowTitle(), QStringLiteral("The Visual ID entered has already been assigned to an animal"));
            return;
        }
    }
    done(1);
}

// Gathers the controls and the ids behind them into one record. The sex is turned back from its
// display text into a code, and a birth type with no selection becomes empty. It can be called
// again after the dialog has closed, as long as the form exists.
LSJobAnimals::TSingleAnimal TfmSingleEdit::Values() const
{
    LSJobAnimals::TSingleAnimal a;
    a.AnimalID = FAnimalID;
    a.VisualID = edtVisualID_List->text();
    a.NLISID = edtNLISID->text();
    a.ElectronicID = WithoutSpaces(edtElectronicID->text());
    a.OtherID = edtOtherID->text();
    a.Nickname = edtNickname->text();
    a.Tattoo = edtTattoo->text();
    a.Comments = memComments->toPlainText();
    a.BornBy = cbBirthType->currentIndex() >= 0 ? cbBirthType->currentText() : QString();
    a.SexCode = AnimalCodes::SexTextToCode(cbxSex->currentText());
    a.BirthDate = BirthDate();
    a.SireAID = FSireAID;
    a.DamAID = FDamAID;
    a.RecipientDamAID = FRecipientDamAID;
    a.OffFarm = chkExternalAnimal->isChecked();
    a.MobID = FMobID;
    a.PdkID = FPdkID;
    a.FateID = FFateID;
    a.FateDate = FFateDate;
    return a;
}

namespace SingleEditForm {

// Returns the new animal's id, or -1 when the user cancels or the save throws.
int AddSingleAnimal()
{
    TfmSingleEdit form;
    form.PrepareAdd();
    // A save that answers with a negative id shows its message and the loop opens the same form
    // again, so nothing typed is lost. An exception ends the attempt instead.
    while (KeyForms::ShowModal(&form) == 1) {
        LSJobAnimals::TSingleAnimal animal = form.Values();
        try {
            Global::BeginBusyCursor();
            const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
            QString message;
            const int id = LSJobAnimals::SaveNewSingleAnimal(animal, message);
            if (id >= 0)
                return id;
            Problem(form.windowTitle(), message);
        } catch (...) {
            // The busy cursor has already ended here, because leaving the try block runs the scope
            // guard first.
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmSingleEdit.SaveNewAnimal()"));
            return -1;
        }
    }
    return -1;
}

// True only when the changes were saved; a cancel, an animal that was not found and a failed save
// all give False.
bool EditSingleAnimal(int AnimalID)
{
    TfmSingleEdit form;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        form.PrepareEdit(AnimalID);
    }
    if (KeyForms::ShowModal(&form) != 1 || form.Values().AnimalID < 1)
        return false;
    try {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        // The loaded visual and electronic IDs and the stored fate go along with the new values,
        // since the record from Values holds only what the form shows now.
        LSJobAnimals::SaveEditedSingleAnimal(form.Values(), form.LoadedVisualID(), form.LoadedElectronicID(),
                                             form.SexChangeAccepted(), form.edtStatusFate->isEnabled(),
                                             form.StoredFateID());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmSingleEdit.SaveEditedAnimal()"));
        return false;
    }
    return true;
}

} // namespace SingleEditForm
