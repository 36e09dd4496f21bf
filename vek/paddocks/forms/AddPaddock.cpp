/*
 * Asks for a paddock's name, farm and three areas, either to add a paddock or to edit an existing
 * one, and posts them through PdkRegister. The constructor fills the controls from the dataset or
 * from defaults. OK gathers them into an entry, checks it and posts it, and the dialog closes only
 * when all of that succeeds. The two Show functions run the form and then call FormClose, which
 * remembers the farm for the next paddock added.
 */
#include "vek/paddocks/forms/AddPaddock.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "platform/dbcontrols/TextRules.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkRegister.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/VekMessage.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

const QString kLastAddFarm = QStringLiteral("LastAddFarm");

// A box the dialog filled for the user (until the user types into it) has its whole text selected when entered by
// mouse or Tab, so that what is typed replaces the value offered.
class TOfferedText : public QObject {
public:
    // The box owns this object as its child, so both live equally long and Of can find it among
    // the children.
    explicit TOfferedText(QLineEdit *Edit) : QObject(Edit), FEdit(Edit)
    {
        Edit->installEventFilter(this);
        // textEdited fires for the user's edits but not for setText, so Offer can fill the box
        // without ending the offered state.
        connect(Edit, &QLineEdit::textEdited, this, [this] { FOffered = false; });
    }
    // The one made for the box.
    static TOfferedText *Of(QLineEdit *Edit)
    {
        // The class has no Q_OBJECT macro, so findChild could not tell it from other children; the
        // dynamic_cast can.
        for (QObject *child : Edit->children())
            if (auto *offered = dynamic_cast<TOfferedText *>(child))
                return offered;
        return new TOfferedText(Edit);
    }
    void Offer(const QString &Text)
    {
        FEdit->setText(Text);
        FOffered = true;
    }

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::FocusIn && FOffered) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(Event)->reason();
            // Focus that arrives another way, such as by setFocus from code or by the window
            // becoming active again, leaves caret and selection alone.
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                // After the click has put the caret where it landed.
                QTimer::singleShot(0, FEdit, [Edit = FEdit] { Edit->selectAll(); });
        }
        // The event is only watched; false lets the box handle it as usual.
        return false;
    }

private:
    QLineEdit *FEdit;
    bool FOffered = false;
};
const QString kOKRoutine = QStringLiteral("TAddNewPdkForm.btOKClick()");

QString PaddockTerm()
{
    return Global::FarmPaddockTerms().Paddock;
}

// An area box's value; 0 when it holds no number.
double AreaOf(const QLineEdit *Edit)
{
    double value = 0;
    return SysUtils::TryStrToFloat(Edit->text().trimmed(), value) ? value : 0;
}

bool IsEditing(const TDataSet *DataSet)
{
    return DataSet->State() == dsEdit || DataSet->State() == dsInsert;
}

} // namespace

// In edit mode this already puts the dataset into edit state, which is why ShowRenamePaddock
// cancels it when the dialog is left without saving.
TAddNewPdkForm::TAddNewPdkForm(TDataSet *DataSet, bool Rename, const QString &Farm, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FDataSet(DataSet), FRename(Rename)
{
    setObjectName(QStringLiteral("AddNewPdkForm"));
    SetHelpContext(AddNewPdk::HelpContextPaddock);
    const QChar marker = Global::TerminologyMarker;
    setWindowTitle((Rename ? QStringLiteral("Edit %1 Details") : QStringLiteral("Add a %1")).arg(PaddockTerm()) +
                   marker);
    btOK()->setToolTip(QStringLiteral("Finish and Close Form..."));

    FTitle = new QLabel(QStringLiteral("Paddock Maintenance"), this);
    FTitle->setObjectName(QStringLiteral("paTitle"));
    QFont bold = FTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    FTitle->setFont(bold);
    FTitle->setGeometry(12, 8, 330, 22);

    const auto label = [this](const QString &Text, const char *Name, int Top) {
        auto *l = new QLabel(Text, this);
        l->setObjectName(QLatin1String(Name));
        l->setGeometry(12, Top + 3, 150, 18);
        return l;
    };
    const auto edit = [this](const char *Name, int Top, int Width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->setGeometry(170, Top, Width, 22);
        return e;
    };
    FNameLabel = label(QStringLiteral("%1 &Name").arg(PaddockTerm()) + marker, "lbName", 40);
    FPdk = edit("edPdk", 40, 170);
    TextRules::LimitChars(FPdk, PdkRegister::PaddockNameLength);
    FPdk->setValidator(new TPictureValidator(Inputs::DefaultMask, Inputs::DefaultInvalidChars, FPdk));
    FFarmLabel = label(QStringLiteral("%1 is located on %2")
                               .arg(Global::FarmPaddockTermsCapitalised().Paddock, Global::FarmAbbreviation()) +
                           marker,
                       "lbFarm", 68);
    FFarm = new QComboBox(this);
    FFarm->setObjectName(QStringLiteral("cbFarm"));
    FFarm->setGeometry(170, 68, 170, 22);
    // The box is created inside the setBuddy argument; as the label's buddy it gets the focus on
    // the label's Alt key.
    label(QStringLiteral("&Total Area"), "lbSize", 104)->setBuddy(FSize = edit("edSize", 104, 90));
    label(QStringLiteral("&Arable Area"), "lbAArea", 132)->setBuddy(FAArea = edit("edAArea", 132, 90));
    label(QStringLiteral("Maximum &Workable Area"), "lbSeedArea", 160)
        ->setBuddy(FSeedArea = edit("edSeedArea", 160, 90));
    // Each area carries the client's area unit beside its box.
    for (QLineEdit *area : {FSize, FAArea, FSeedArea}) {
        area->setMaxLength(10);
        auto *unit = new QLabel(Global::GetAreaUnitShortName(), this);
        unit->setObjectName(area->objectName() + QStringLiteral("Unit"));
        unit->setGeometry(area->geometry().right() + 6, area->y() + 3, 60, 18);
    }
    // Made here so that the event filters are in place before the first focus. In edit mode
    // nothing is offered and they stay idle.
    for (QLineEdit *offered : {FAArea, FSeedArea})
        TOfferedText::Of(offered);
    NumberBoxes::ForColumn(FSize, QStringLiteral("PdkStats"), QStringLiteral("Size"));
    NumberBoxes::ForColumn(FAArea, QStringLiteral("PdkStats"), QStringLiteral("AArea"));
    NumberBoxes::ForColumn(FSeedArea, QStringLiteral("PdkStats"), QStringLiteral("SeedArea"));
    FNameLabel->setBuddy(FPdk);
    FFarmLabel->setBuddy(FFarm);
    resize(360, 230);

    // Has to come before the farm is looked up below, since both modes search the filled list.
    dBLists::FillFarms(FFarm, 1 | 4);
    if (Rename) {
        // The log is called before Edit, while the row is unchanged. A dataset that is already
        // being edited is taken as it is.
        if (!IsEditing(DataSet)) {
            EditOrDelete::GetEditOrDelete()->BeforeEdit(DataSet, QStringLiteral("PdkStats"));
            DataSet->Edit();
        }
        const int farmID = DataSet->FieldByName(QStringLiteral("FarmID"))->AsInteger();
        FFarm->setCurrentIndex(Global::FindID(FFarm, farmID));
        FFarm->setEnabled(false);
        const QString name = DataSet->FieldByName(QStringLiteral("Pdk"))->AsString();
        // Kept because SaveRename passes the arable area from before the edit along with the new
        // entry.
        FOriginalAArea = DataSet->FieldByName(QStringLiteral("AArea"))->AsFloat();
        FPdk->setText(name);
        const auto show = [DataSet](QLineEdit *Edit, const char *Field) {
            TField *f = DataSet->FieldByName(QLatin1String(Field));
            // An empty field gives an empty box and not 0, since Entry tells a blank total from a
            // zero one.
            Edit->setText(f->IsNull() ? QString() : SysUtils::FloatToStr(f->AsFloat()));
        };
        show(FSize, "Size");
        show(FAArea, "AArea");
        show(FSeedArea, "SeedArea");
    } else {
        // The farm is chosen in up to three steps: the caller's, else the one stored last, else
        // the first in the list. An empty list leaves none chosen. MatchFixedString compares the
        // whole text without regard to case, so "north" finds "North" but not "North Hill".
        int index = Farm.isEmpty() ? -1 : FFarm->findText(Farm.trimmed(), Qt::MatchFixedString);
        if (index < 0) {
            const QString last = ConfigFiler::GetConfigString(2, kLastAddFarm, QString());
            index = last.isEmpty() ? -1 : FFarm->findText(last, Qt::MatchFixedString);
        }
        FFarm->setCurrentIndex(index < 0 && FFarm->count() > 0 ? 0 : index);
        // Connected only when adding, so that in edit mode a new total leaves the stored arable
        // and workable areas as they are.
        connect(FSize, &QLineEdit::textChanged, this, [this] { AreaChange(); });
    }
    // The null receiver drops every connection of this signal, so no earlier handler can close the
    // dialog ahead of the checks.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    FPdk->setFocus();
}

void TAddNewPdkForm::showEvent(QShowEvent *Event)
{
    T_KeyDlgDBTranForm::showEvent(Event);
    // Repeated after the base class has run, so that the name box has the focus whatever showing
    // the form did to it.
    FPdk->setFocus();
}

int TAddNewPdkForm::ChosenFarmID() const
{
    return FFarm->currentIndex() < 0 ? -1 : Global::SlotID(Global::ItemObject(FFarm, FFarm->currentIndex()));
}

QString TAddNewPdkForm::ChosenFarm() const
{
    return FFarm->currentIndex() < 0 ? QString() : FFarm->currentText();
}

void TAddNewPdkForm::AreaChange()
{
    if (FRename || !FDataSet || !IsEditing(FDataSet))
        return;
    // Runs at every change of the text: typing 125 offers 1, then 12, then 125 in both boxes. The
    // value goes through a number, so text that is none is offered as 0.
    const QString value = SysUtils::FloatToStr(AreaOf(FSize));
    for (QLineEdit *offered : {FAArea, FSeedArea})
        TOfferedText::Of(offered)->Offer(value);
}

void TAddNewPdkForm::Refuse(const QString &Text, QWidget *Focus)
{
    VekMessage::ShowMessageBox(QStringLiteral("%1 Details").arg(PaddockTerm()), QStringLiteral("Please Note"), Text,
                               VekMessage::mkWarning, VekMessage::taCenter);
    Focus->setFocus();
}

PdkRegister::TPaddockEntry TAddNewPdkForm::Entry() const
{
    PdkRegister::TPaddockEntry entry;
    entry.FarmID = FFarm->currentIndex() < 0 ? -1 : ChosenFarmID();
    entry.Name = FPdk->text();
    // Set only when editing; for a new paddock the field keeps the default of TPaddockEntry.
    if (FRename)
        entry.PdkID = FDataSet->FieldByName(QStringLiteral("PdkID"))->AsInteger();
    // AreaOf gives 0 for a blank box as well, so blankness is passed on separately.
    entry.TotalBlank = FSize->text().trimmed().isEmpty();
    entry.Total = AreaOf(FSize);
    entry.Arable = AreaOf(FAArea);
    entry.Workable = AreaOf(FSeedArea);
    return entry;
}

bool TAddNewPdkForm::Checked()
{
    // The boxes are checked first because AreaOf would turn unreadable text into 0, and the entry
    // check would then judge a value the user never typed.
    if (!NumberBoxes::CheckBoxes({FSize, FAArea, FSeedArea}))
        return false;
    const PdkRegister::TRefusal refusal = PdkRegister::CheckPaddockEntry(Entry());
    if (!refusal.Refused())
        return true;
    // The name box takes the focus unless the refusal names one of the areas, so a refusal for any
    // other field lands here too.
    QWidget *focus = FPdk;
    if (refusal.Field == QLatin1String("Size"))
        focus = FSize;
    else if (refusal.Field == QLatin1String("AArea"))
        focus = FAArea;
    else if (refusal.Field == QLatin1String("SeedArea"))
        focus = FSeedArea;
    Refuse(refusal.Text, focus);
    return false;
}

void TAddNewPdkForm::btOKClick()
{
    if (!Checked())
        return;
    try {
        if (FRename) {
            // A false result leaves the dialog open with its entries.
            if (!SaveRename())
                return;
        } else {
            SaveNew();
        }
    } catch (const EAbort &) {
        // EAbort is the silent exception: the save ends without a message and the dialog stays
        // open. Its handler must stand before the catch-all, which would show it as an error.
        return;
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FDataSet, kOKRoutine);
        return;
    }
    // Reached only when the save neither threw nor returned false; 1 is the value of
    // QDialog::Accepted.
    done(1);
}

void TAddNewPdkForm::SaveNew()
{
    PdkRegister::PostNewPaddock(FDataSet, Entry());
}

bool TAddNewPdkForm::SaveRename()
{
    return PdkRegister::PostRenamedPaddock(FDataSet, Entry(), FOriginalAArea);
}

void TAddNewPdkForm::FormClose()
{
    // Both Show functions call this however the dialog ended, so a cancelled one stores its farm
    // too. With no farm chosen the earlier name stays.
    if (FFarm->currentIndex() >= 0)
        ConfigFiler::SetConfigString(2, kLastAddFarm, ChosenFarm());
}

namespace AddNewPdk {

bool ShowAddPaddock(TDataSet *DataSet, int FarmID, const QString &Farm, QString &NewPdkName, int &NewPdkID,
                    QString &NewFarm, int &NewFarmID)
{
    Q_UNUSED(FarmID);
    // Holds the query opened when the caller passes no dataset, and keeps it alive until the
    // results have been read from it.
    std::unique_ptr<TovQuery> own;
    if (!DataSet) {
        own = dbUtil::OpenQuery(QStringLiteral("SELECT PdkStats.* FROM PdkStats WHERE PdkID = -9999"),
                                dbUtil::ooLive | dbUtil::ooReRaise);
        DataSet = own.get();
    }
    TAddNewPdkForm form(DataSet, false, Farm);
    const bool ok = T_KeyDlgDBTranForm::ShowForm(&form, DataSet, 0);
    form.FormClose();
    // The results are set only after a save; otherwise the caller's variables stay as they were.
    if (ok) {
        NewPdkName = DataSet->FieldByName(QStringLiteral("Pdk"))->AsString().trimmed();
        NewPdkID = DataSet->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        NewFarm = form.ChosenFarm().trimmed();
        NewFarmID = form.ChosenFarmID();
    }
    return ok;
}

bool ShowRenamePaddock(TDataSet *DataSet, const QString &Farm)
{
    TAddNewPdkForm form(DataSet, true, Farm);
    const bool ok = T_KeyDlgDBTranForm::ShowForm(&form, DataSet, 2);
    form.FormClose();
    // Ends the edit state begun for the dialog; without it a dismissed dialog would leave the
    // caller's dataset in the middle of an edit.
    if (!ok && IsEditing(DataSet))
        DataSet->Cancel();
    return ok;
}

} // namespace AddNewPdk
