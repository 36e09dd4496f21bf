/*
 * Runs the add and edit dialogs for the master lists of growth stages, monitoring items, targets,
 * nutrients and pest stages, adds growth stages to a crop in bulk, and removes a target along with
 * the records that refer to it. The add and edit functions pass a description built by Member() to
 * RunDialog(), which puts the dataset into edit or insert state before it creates a
 * TMasterItemDialog over it. The dialog loads its controls from that row, and on OK copies them
 * back, runs the checks and either posts the row or allots a key. RunDialog() then cancels
 * whatever is still pending, raises any stored posting error again and refreshes the views.
 */
#include "vek/lists/forms/MasterItemDialogs.h"
#include "platform/rtl/SysUtils.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/ListFieldReferences.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

namespace MasterItemDialogs {

namespace {

// Layout in pixels: the first input row starts at y = 36, each further row is 28 lower, and the
// edits line up at x = 130.
constexpr int kRowHeight = 28;
constexpr int kFirstRow = 36;
constexpr int kEditLeft = 130;
// The pick list of weeds and pasture species (and of targets generally).
constexpr unsigned char kTargetsListNo = 16;

// Asked afresh on each call, because the answer depends on the client that is current at that
// moment.
bool VitOnly()
{
    return ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
}

constexpr auto Editing = Global::IsEditOrInsert;

QString TryAgain(const QString &Text)
{
    return Text + QStringLiteral("\n\nPlease try again.");
}

// Fills the settings that each kind of item must supply. Flags such as TrimName or HasIsCurrent
// are not touched here; Member() sets them afterwards on the result, so setting them before the
// call would lose them.
TMasterMember Def(TMember Which, const QString &FormName, const QString &Table, const QString &KeyField,
                  const QString &NameField, const QString &ItemLabel, const QString &Heading, int HelpContext,
                  const QString &NameCaption, const QString &AddFailure, const QList<TCheck> &Checks)
{
    TMasterMember m;
    m.Member = Which;
    m.FormName = FormName;
    m.Table = Table;
    m.KeyField = KeyField;
    m.NameField = NameField;
    m.ItemLabel = ItemLabel;
    m.Heading = Heading;
    m.HelpContext = HelpContext;
    m.NameCaption = NameCaption;
    m.AddFailure = AddFailure;
    m.Checks = Checks;
    return m;
}

} // namespace

// Builds the description that drives the dialog. TargetKind matters for mTarget alone, where 0
// means crop pests and other values mean weeds. The order of the checks in each list counts:
// Invalid() runs them from the left and stops at the first one that refuses.
TMasterMember Member(TMember Which, int TargetKind)
{
    TMasterMember m;
    m.Member = Which;
    switch (Which) {
    case mGrowthStage:
        m = Def(Which, QStringLiteral("frmGrowthStagesMaster"), QStringLiteral("GrowthStagesMaster"),
                QStringLiteral("GrowthId"), QStringLiteral("Stage"), QStringLiteral("Growth Stage"),
                QStringLiteral("Growth Stages Maintenance"), 15077, QStringLiteral("&Growth Stage"),
                QStringLiteral("Add New Growth Stage"), {ckEmptyName, ckAddDuplicate, ckEditDuplicate});
        m.ShortNameMask = true;
        m.CleanShortName = true;
        break;
    case mCMonItem:
        m = Def(Which, QStringLiteral("frmCMonItemsMaster"), QStringLiteral("CMonItemsMaster"),
                QStringLiteral("ItemId"), QStringLiteral("Item"), QStringLiteral("Crop Monitoring Item"),
                QStringLiteral("Monitoring Items Maintenance"), 15061, QStringLiteral("&Monitoring Item"),
                QStringLiteral("Add New Monitoring Item"), {ckAddDuplicate, ckEmptyName, ckEditDuplicate});
        break;
    case mHarvMonItem:
        m = Def(Which, QStringLiteral("frmHarvMonMaster"), QStringLiteral("HarvMonMaster"), QStringLiteral("HarvMonId"),
                QStringLiteral("Item"), QStringLiteral("Harvest Monitoring Item"),
                QStringLiteral("Harvest Monitoring Items"), 15068, QStringLiteral("&Monitoring Item"),
                QStringLiteral("Add New Harvest Monitoring Item"), {ckEmptyName, ckAddDuplicate, ckEditDuplicate});
        m.ShortNameMask = true;
        // Makes the dialog copy and check the row as soon as the name loses focus or the CA code
        // gains it, instead of waiting for OK.
        m.ValidateOnLeave = true;
        break;
    case mTarget:
        // The kind chooses both the heading and the help page. Kind 0 gives "Crop Pests" and
        // 15081; kind 1 gives 15303 and a heading that leaves out pasture species when the dataset
        // is for viticulture only.
        m = Def(Which, QStringLiteral("frmTargetsListMaster"), QStringLiteral("TargetsList"), QStringLiteral("ItemId"),
                QStringLiteral("ItemName"), QStringLiteral("Item"),
                TargetKind == 0 ? QStringLiteral("Crop Pests")
                : VitOnly()     ? QStringLiteral("Weeds")
                                : QStringLiteral("Weeds and Pasture Species"),
                TargetKind == 0 ? 15081 : 15303, QStringLiteral("&Item"), QStringLiteral("Add New Target Item"),
                {ckAddDuplicate, ckEmptyName, ckWeedType, ckEmptyType, ckEditDuplicate});
        m.ShortNameMask = true;
        break;
    case mNutrient:
        m = Def(Which, QStringLiteral("frmMasterNutrients"), QStringLiteral("MasterNutrients"),
                QStringLiteral("NutrientId"), QStringLiteral("Nutrient"), QStringLiteral("Nutrient"),
                QStringLiteral("Nutrient Maintenance"), 0, QStringLiteral("Nutrient"),
                QStringLiteral("Add New Nutrient"), {ckEmptyName, ckAddDuplicate, ckEditDuplicate});
        // CopyControls() trims the name before storing it, so the duplicate check also sees the
        // trimmed text.
        m.TrimName = true;
        break;
    case mPestStage:
        m = Def(Which, QStringLiteral("frmPestStages"), QStringLiteral("PestStages"), QStringLiteral("PestStageId"),
                QStringLiteral("PestStage"), QStringLiteral("Pest Growth Stage"), QStringLiteral("Pests Growth Stages"),
                0, QStringLiteral("&Pest Stage"), QStringLiteral("Add New Pest Growth Stage"),
                {ckEmptyName, ckAddDuplicate, ckEditDuplicate});
        // Used as the caption of refusal messages in place of the window title.
        m.NoteCaption = QStringLiteral("Pests Growth Stages");
        m.HasIsCurrent = true;
        m.ShortNameUpper = true;
        // Stops NameExit() from proposing the first letters of the name, so a blank short name
        // stays blank for pest stages.
        m.DefaultShortName = false;
        break;
    }
    return m;
}

// Derives a short name from the first three characters of the stage. Dropped characters are not
// replaced by later ones, so the result can be shorter than three or even empty: "1: Bud" is cut
// to "1: ", loses the colon and is trimmed to "1".
QString DefaultGrowthStageShortName(const QString &Stage)
{
    static const QString removed = QStringLiteral("\";./:*?\\|<>");
    QString text;
    for (const QChar c : Stage.left(3)) {
        if (removed.contains(c))
            continue;
        // A control character such as a tab becomes a space, so that the words on both sides of it
        // stay apart.
        text += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
    }
    return Global::CollapseWhiteSpace(text).trimmed();
}

} // namespace MasterItemDialogs

using namespace MasterItemDialogs;

// Expects DataSet to be in edit or insert state already. The order inside matters: controls are
// created first, the former name and type are remembered next, and LoadControls() comes after
// that, so later comparisons are made against the values the row had on opening.
TMasterItemDialog::TMasterItemDialog(const TMasterMember &Member, TDataSet *DataSet, bool IsEdit, int TargetKind,
                                     QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FMember(Member), FDataSet(DataSet), FIsEdit(IsEdit), FKind(TargetKind)
{
    setObjectName(Member.FormName);
    SetHelpContext(Member.HelpContext);
    setWindowTitle((IsEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(Member.ItemLabel));

    auto *heading = new QLabel(Member.Heading, this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setGeometry(12, 8, 360, 20);

    // Rows from the top; hidden rows are closed up below.
    struct TRow {
        QLabel *Label;
        QWidget *Edit;
        QWidget *Beside;
    };
    QList<TRow> rows;
    const auto label = [this](const QString &Text, const char *Name) {
        auto *l = new QLabel(Text, this);
        l->setObjectName(QLatin1String(Name));
        return l;
    };
    const auto edit = [this](const char *Name, int Width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->resize(Width, 22);
        return e;
    };

    QLabel *nameLabel = label(Member.NameCaption, "lblName");
    QWidget *nameControl;
    // Growth stages get an editable combo so that stages can be suggested; the other kinds get a
    // plain edit. The rest of the class tests FNameCombo to tell which of the two holds the name.
    if (Member.Member == mGrowthStage) {
        FNameCombo = new QComboBox(this);
        FNameCombo->setObjectName(QStringLiteral("edtGS"));
        FNameCombo->setEditable(true);
        // Without this, pressing Enter in the editable combo would add the typed text to its list.
        FNameCombo->setInsertPolicy(QComboBox::NoInsert);
        FNameCombo->resize(220, 22);
        nameControl = FNameCombo;
    } else {
        // Indexed by the numeric value of TMember, so the order here must follow the enum. Growth
        // stages take the combo branch and do not use this array.
        const char *names[] = {"", "edtItem", "edtItem", "edtItemName", "edtNutrient", "edtPestStage"};
        FName = edit(names[Member.Member], 220);
        nameControl = FName;
    }
    nameLabel->setBuddy(nameControl);
    QLineEdit *nameEdit = FNameCombo ? FNameCombo->lineEdit() : FName;
    nameEdit->setValidator(new TPictureValidator(Inputs::DefaultMask, QString(), nameEdit));
    rows << TRow{nameLabel, nameControl, nullptr};

    if (Member.Member == mTarget) {
        FTypeLabel = label(QStringLiteral("Item &Type"), "lblType");
        FType = new QComboBox(this);
        FType->setObjectName(QStringLiteral("cbPests"));
        FType->addItems({QStringLiteral("Disease"), QStringLiteral("Pest")});
        FType->resize(120, 22);
        FTypeLabel->setBuddy(FType);
        // For weeds the type combo is still created but hidden and given no row. FType is
        // therefore set for both kinds, and code that reads it must look at FKind as well, as
        // SelectedType() does.
        const bool weeds = TargetKind == 1;
        FTypeLabel->setVisible(!weeds);
        FType->setVisible(!weeds);
        if (!weeds)
            rows << TRow{FTypeLabel, FType, nullptr};
    }

    QLabel *shortLabel = label(QStringLiteral("&Short Name"), "lblShortName");
    FShortName = edit("edtShortName", 70);
    shortLabel->setBuddy(FShortName);
    if (Member.ShortNameMask)
        FShortName->setValidator(new TPictureValidator(Inputs::DefaultMask, QString(), FShortName));
    // textEdited fires for typing but not for setText(), so the handler does not call itself, and
    // a stored lower-case short name is shown unchanged until the user edits it.
    if (Member.ShortNameUpper)
        connect(FShortName, &QLineEdit::textEdited, this, [this](const QString &Text) {
            // setText() moves the cursor to the end; saving and restoring the position lets the
            // user type in the middle of the text.
            const int at = FShortName->cursorPosition();
            FShortName->setText(Text.toUpper());
            FShortName->setCursorPosition(at);
        });
    if (Member.Member == mGrowthStage) {
        FMeradoLabel = label(QStringLiteral("Merado ID"), "lblMeradoID");
        FMerado = edit("edMeradoID", 60);
        FMerado->setValidator(new QIntValidator(FMerado));
        const bool vit = VitOnly();
        FMeradoLabel->setVisible(vit);
        FMerado->setVisible(vit);
    }
    // The Merado edit shares this row instead of taking its own. FMerado is created for growth
    // stages alone, and a null Beside is skipped in the layout loop.
    rows << TRow{shortLabel, FShortName, FMerado};

    // Created even when the setting hides it, because LoadControls() fills it and the event filter
    // is installed on it regardless. CopyControls() tests the setting again before it writes the
    // field.
    FCACodeLabel = label(QStringLiteral("CA Cod&e"), "lblCACode");
    FCACode = edit("edtCACode", 120);
    FCACodeLabel->setBuddy(FCACode);
    FCACodeLabel->setVisible(AppContext::Current.Settings.ShowCACode);
    FCACode->setVisible(AppContext::Current.Settings.ShowCACode);
    if (AppContext::Current.Settings.ShowCACode)
        rows << TRow{FCACodeLabel, FCACode, nullptr};

    if (Member.Member == mTarget) {
        FContaminant = new QCheckBox(QStringLiteral("Contaminant?"), this);
        FContaminant->setObjectName(QStringLiteral("chkContaminant"));
        FContaminant->setVisible(CompanySettings::IsOrbanvale());
        if (CompanySettings::IsOrbanvale())
            rows << TRow{nullptr, FContaminant, nullptr};
    }

    if (Member.HasIsCurrent) {
        FIsCurrent = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), this);
        FIsCurrent->setObjectName(QStringLiteral("cbxIsCurrent"));
        FIsCurrent->resize(260, 22);
        rows << TRow{nullptr, FIsCurrent, nullptr};
        btHelp()->hide();
    }

    // Walks down the rows that were added; controls left out of the list are hidden and leave no
    // gap. With three rows, top ends at 36 + 3 * 28 = 120 and the form becomes 176 high.
    int top = kFirstRow;
    for (const TRow &row : rows) {
        if (row.Label)
            row.Label->setGeometry(12, top + 3, kEditLeft - 16, 18);
        row.Edit->move(row.Label ? kEditLeft : kEditLeft, top);
        if (row.Beside) {
            FMeradoLabel->setGeometry(kEditLeft + 90, top + 3, 70, 18);
            row.Beside->move(kEditLeft + 165, top);
        }
        top += kRowHeight;
    }
    resize(400, top + 56);

    // Focus changes on these edits reach eventFilter(), which calls NameExit() and CACodeEnter().
    for (QWidget *w :
         {static_cast<QWidget *>(nameEdit), static_cast<QWidget *>(FShortName), static_cast<QWidget *>(FCACode)})
        w->installEventFilter(this);

    // Drops every connection already made to the OK button's click, so that btOKClick() is what
    // handles it; a handler left connected would run as well and could close the dialog without
    // the checks.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });

    // Baseline for detecting a rename and for the duplicate checks. It stays null for a new row
    // and then reads as an empty string.
    FFormerName = IsEdit ? FDataSet->FieldByName(Member.NameField)->AsVariant() : QVariant();
    if (Member.Member == mTarget)
        FFormerType = FDataSet->FieldByName(QStringLiteral("ItemType"))->AsVariant();
    // Must come before the combo is filled below, since it collects FSuggestions.
    if (Member.Member == mGrowthStage)
        BuildSuggestions();
    LoadControls();
    if (FNameCombo) {
        QStringList items = FSuggestions;
        if (!items.isEmpty()) {
            // The row's own name is added when the suggestions lack it, because BuildSuggestions()
            // leaves out stages that are already in the master list.
            const QString current = NameText().trimmed();
            if (!items.contains(current))
                items << current;
            items.sort(Qt::CaseInsensitive);
            // Adding items to an empty combo selects the first of them and overwrites the edit
            // text, so the text is saved before and put back after.
            const QString text = NameText();
            FNameCombo->addItems(items);
            FNameCombo->setEditText(text);
        }
    }
    // An edit starts past the name, which seldom needs changing, except for pest stages; these and
    // all new rows start on the name.
    if (IsEdit && Member.Member == mTarget)
        FCACode->setFocus();
    else if (IsEdit && Member.Member != mPestStage)
        FShortName->setFocus();
    else
        nameControl->setFocus();
}

// Collects stage descriptions from the local crop table that the master list does not have yet,
// ignoring case and outer spaces: with "Flowering" in the master list, " flowering " is not
// suggested. A failure is shown to the user and the dialog carries on with the suggestions
// gathered so far.
void TMasterItemDialog::BuildSuggestions()
{
    try {
        QStringList stages;
        {
            TovQuery query;
            query.SetDatabaseName(dbUtil::CurrentDataAlias);
            query.SetSQL(QStringLiteral("SELECT Stage FROM GrowthStagesMaster"));
            query.Open();
            for (query.First(); !query.Eof(); query.Next())
                stages << query.Field(0)->AsString().trimmed();
        }
        TovQuery query;
        query.SetDatabaseName(QStringLiteral("VEKCBLocal"));
        query.SetSQL(
            QStringLiteral("SELECT CropGrowthStages.Crop_GS_Description FROM CropGrowthStages GROUP BY "
                           "CropGrowthStages.Crop_GS_Description ORDER BY CropGrowthStages.Crop_GS_Description"));
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            const QString description = query.Field(0)->AsString().trimmed();
            if (description.isEmpty())
                continue;
            const bool known = std::any_of(stages.begin(), stages.end(), [&](const QString &s) {
                return s.compare(description, Qt::CaseInsensitive) == 0;
            });
            // The query groups by the raw text, so descriptions that differ in case or outer
            // spaces can still arrive separately; this second test keeps one of them.
            if (!known && !FSuggestions.contains(description, Qt::CaseInsensitive))
                FSuggestions << description;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".FormShow()"));
    }
}

QString TMasterItemDialog::NameText() const
{
    return FNameCombo ? FNameCombo->currentText() : FName->text();
}

void TMasterItemDialog::SetNameText(const QString &Text)
{
    if (FNameCombo)
        FNameCombo->setEditText(Text);
    else
        FName->setText(Text);
}

// Fills the controls from the current row. The name goes through SetNameText(), as it may be held
// by the combo or by the edit.
void TMasterItemDialog::LoadControls()
{
    SetNameText(FDataSet->FieldByName(FMember.NameField)->AsString());
    TField *shortName = FDataSet->FieldByName(QStringLiteral("ShortName"));
    // The field's size limits typing. The lower bound of 1 keeps the edit usable when the field
    // reports a size of 0, which would otherwise block all input.
    FShortName->setMaxLength(std::max(1, shortName->Size()));
    FShortName->setText(shortName->AsString());
    FCACode->setText(FDataSet->FieldByName(QStringLiteral("CACode"))->AsString());
    if (FMerado) {
        TField *merado = FDataSet->FieldByName(QStringLiteral("MeradoGrowthStageID"));
        FMerado->setText(merado->IsNull() ? QString() : merado->AsString());
    }
    if (FType) {
        TField *type = FDataSet->FieldByName(QStringLiteral("ItemType"));
        // The combo has entries 0 and 1 alone. A null type or another value, such as the 2 used
        // for weeds, selects nothing.
        FType->setCurrentIndex(!type->IsNull() && type->AsInteger() >= 0 && type->AsInteger() <= 1 ? type->AsInteger()
                                                                                                   : -1);
    }
    // The dialog is not on screen yet, so isVisible() would be false here; isVisibleTo() tells
    // whether the box will show once the dialog does.
    if (FContaminant && FContaminant->isVisibleTo(this))
        FContaminant->setChecked(FDataSet->FieldByName(QStringLiteral("IsContaminant"))->AsBoolean());
    if (FIsCurrent) {
        TField *current = FDataSet->FieldByName(QStringLiteral("IsCurrent"));
        // A new row starts as current. The value is written to the field too, so the field and the
        // check box agree from the start.
        if (FDataSet->State() == dsInsert && current->IsNull())
            current->SetAsBoolean(true);
        FIsCurrent->setChecked(current->AsBoolean());
    }
}

// Gives the ItemType value to store: 2 for weeds, 0 for a disease, 1 for a pest. A result of -1
// means that nothing is chosen or that this kind of item has no type; callers test for >= 0 before
// storing it.
int TMasterItemDialog::SelectedType() const
{
    if (FKind == 1)
        return 2;
    return FType ? FType->currentIndex() : -1;
}

// Moves the control values into the row without posting. Fields whose control is hidden by a
// setting or by the kind of dataset are skipped, so their stored values survive the edit.
// Invalid() reads the row and not the controls, so this has to run before it.
void TMasterItemDialog::CopyControls()
{
    // The row may have left edit state since the dialog opened, and writing to a field needs it.
    if (!Editing(FDataSet))
        FDataSet->Edit();
    if (FMember.TrimName)
        SetNameText(NameText().trimmed());
    TField *name = FDataSet->FieldByName(FMember.NameField);
    if (NameText() != name->AsString())
        name->SetAsString(NameText());
    // Empty text is stored as null and not as an empty string. Text equal to the stored value is
    // not written again.
    const auto setText = [this](const QString &Field, const QString &Text) {
        TField *f = FDataSet->FieldByName(Field);
        if (Text.isEmpty())
            f->Clear();
        else if (f->AsString() != Text)
            f->SetAsString(Text);
    };
    setText(QStringLiteral("ShortName"), FShortName->text());
    if (AppContext::Current.Settings.ShowCACode)
        setText(QStringLiteral("CACode"), FCACode->text());
    if (FMerado && FMerado->isVisibleTo(this)) {
        TField *merado = FDataSet->FieldByName(QStringLiteral("MeradoGrowthStageID"));
        if (FMerado->text().trimmed().isEmpty())
            merado->Clear();
        else
            merado->SetAsInteger(FMerado->text().toInt());
    }
    // For weeds the hidden combo holds no choice, and copying it would clear the type; the
    // ckWeedType check sets it instead.
    if (FType && FKind == 0) {
        TField *type = FDataSet->FieldByName(QStringLiteral("ItemType"));
        if (FType->currentIndex() < 0)
            type->Clear();
        else
            type->SetAsInteger(FType->currentIndex());
    }
    if (FContaminant && FContaminant->isVisibleTo(this))
        FDataSet->FieldByName(QStringLiteral("IsContaminant"))->SetAsBoolean(FContaminant->isChecked());
    if (FIsCurrent)
        FDataSet->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(FIsCurrent->isChecked());
}

// For a new row the former name reads as empty, so an empty name returns false here. That is why a
// list with ckAddDuplicate ahead of ckEmptyName still reports an empty name as missing, not as a
// duplicate.
bool TMasterItemDialog::NameExists(const QString &Name) const
{
    // Only a name that differs other than in letter case is looked up: a change of case alone passes.
    if (Name.compare(FFormerName.toString(), Qt::CaseInsensitive) == 0)
        return false;
    return dbUtil::NameTaken(FMember.Table, FMember.NameField, Name);
}

// Shows the refusal first and moves the focus afterwards, so the user lands on the control to
// correct once the message is closed.
void TMasterItemDialog::Refuse(const QString &Text, QWidget *Focus)
{
    VekMessage::ShowMessageBox(FMember.NoteCaption.isEmpty() ? windowTitle() : FMember.NoteCaption,
                               QStringLiteral("Please Note"), TryAgain(Text), VekMessage::mkNote, VekMessage::taCenter);
    Global::TrySetFocus(Focus);
}

// Returns true when a check refused the row, after the user has been told. It is more than a test:
// ckWeedType writes the item type, and ckEditDuplicate puts the former name back.
bool TMasterItemDialog::Invalid()
{
    QWidget *nameControl = FNameCombo ? static_cast<QWidget *>(FNameCombo) : FName;
    const QString name = FDataSet->FieldByName(FMember.NameField)->AsString();
    for (const TCheck check : FMember.Checks) {
        switch (check) {
        case ckEmptyName:
            if (name.trimmed().isEmpty()) {
                Refuse(QStringLiteral("\"%1\" must have a value").arg(FMember.ItemLabel), nameControl);
                return true;
            }
            break;
        case ckAddDuplicate:
            if (!FIsEdit && NameExists(name)) {
                Refuse(QStringLiteral("%1 \"%2\" already exists").arg(FMember.ItemLabel, name), nameControl);
                return true;
            }
            break;
        case ckEditDuplicate:
            if (FIsEdit && name != FFormerName.toString() && NameExists(name)) {
                // Both the field and the control go back to the former name, so a second OK does
                // not meet the same duplicate again.
                FDataSet->FieldByName(FMember.NameField)->SetAsString(FFormerName.toString());
                SetNameText(FFormerName.toString());
                Refuse(QStringLiteral("Edited %1 already exists").arg(FMember.ItemLabel), nameControl);
                return true;
            }
            break;
        // Does not refuse anything; it stores type 2 for weeds. It has to stand before ckEmptyType
        // in the list, or a new weed would be refused for a missing type that the user has no
        // control to enter.
        case ckWeedType:
            if (FKind == 1)
                FDataSet->FieldByName(QStringLiteral("ItemType"))->SetAsInteger(2);
            break;
        case ckEmptyType:
            // A null type reads as empty text, which is what CopyControls() leaves when no entry
            // is chosen.
            if (FDataSet->FieldByName(QStringLiteral("ItemType"))->AsString().trimmed().isEmpty()) {
                Refuse(QStringLiteral("\"%1\" must have a value").arg(QStringLiteral("Item Type")), FType);
                return true;
            }
            break;
        }
    }
    return false;
}

// Proposes a short name when the name is left. With ValidateOnLeave the row is copied and checked
// first and the proposal is made for edits too; otherwise it is made for new rows alone, and only
// if DefaultShortName allows it.
void TMasterItemDialog::NameExit()
{
    // Text already in the short name is kept. For "Flowering" the proposal is "Flo", cut further
    // to "Fl" if the field holds two characters.
    const auto fillShortName = [this] {
        if (!FShortName->text().isEmpty())
            return;
        const QString name = NameText();
        const QString value = FMember.CleanShortName ? DefaultGrowthStageShortName(name) : SysUtils::LeftChars(name, 3);
        FShortName->setText(SysUtils::LeftChars(value, FShortName->maxLength()));
    };
    try {
        if (FMember.ValidateOnLeave) {
            CopyControls();
            if (!Invalid())
                fillShortName();
            return;
        }
        if (!FIsEdit && FMember.DefaultShortName)
            fillShortName();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".NameExit()"));
    }
}

// Repeats the copy and the checks for kinds that validate on leaving. The result of Invalid() is
// not needed here, as Refuse() has already shown the message and moved the focus.
void TMasterItemDialog::CACodeEnter()
{
    if (!FMember.ValidateOnLeave)
        return;
    try {
        CopyControls();
        Invalid();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".CACodeEnter()"));
    }
}

bool TMasterItemDialog::eventFilter(QObject *Watched, QEvent *Event)
{
    QLineEdit *nameEdit = FNameCombo ? FNameCombo->lineEdit() : FName;
    // For targets, leaving the short name counts as well, so a short name that was emptied on a
    // new row is proposed again. The event is passed on to the base class in every case, so normal
    // focus handling still takes place.
    if (Event->type() == QEvent::FocusOut &&
        (Watched == nameEdit || (FMember.Member == mTarget && Watched == FShortName)))
        NameExit();
    else if (Event->type() == QEvent::FocusIn && Watched == FCACode)
        CACodeEnter();
    return T_KeyDlgDBTranForm::eventFilter(Watched, Event);
}

// Closes with 1 when the row is accepted and with 2 when posting or allotting the key failed; a
// refused check leaves the dialog open. An edit is posted here only when the name or type changed.
// Other edits and new rows are not posted by this method.
void TMasterItemDialog::btOKClick()
{
    try {
        CopyControls();
        if (Invalid())
            return;
        TField *type = FType ? FDataSet->FieldByName(QStringLiteral("ItemType")) : nullptr;
        if (FIsEdit) {
            const bool renamed = FDataSet->FieldByName(FMember.NameField)->AsString() != FFormerName.toString();
            // A type counts as changed when one is chosen and the former one was null or
            // different. A row of type 3 opens as a weed, where SelectedType() gives 2, so it is
            // stored as 2 on OK.
            const bool retyped = type && SelectedType() >= 0 && FFormerType != QVariant(SelectedType()) &&
                                 (FFormerType.isNull() || FFormerType.toInt() != SelectedType());
            if (renamed || retyped) {
                if (type && SelectedType() >= 0)
                    type->SetAsInteger(SelectedType());
                try {
                    FDataSet->Post();
                } catch (...) {
                    // Kept instead of shown, so that RunDialog() can raise it again once the form
                    // is gone and the edit is cancelled.
                    FPostError = std::current_exception();
                    done(2);
                    return;
                }
                // Set after a successful post, so a failed one does not cause a refresh. For
                // targets FListChanged is set by a rename as well as by a change of type.
                FNameChanged = renamed;
                FListChanged = type != nullptr;
            }
            done(1);
            return;
        }
        try {
            // The key is taken after the checks have passed, so a refused or cancelled new row
            // uses up no ID.
            FDataSet->FieldByName(FMember.KeyField)->SetAsInteger(Formulae::GetNextPrimaryID());
        } catch (...) {
            Errors::ShowErrorTrapDataSet(std::current_exception(), FDataSet, FMember.AddFailure);
            done(2);
            return;
        }
        if (type && SelectedType() >= 0)
            type->SetAsInteger(SelectedType());
        done(1);
    } catch (...) {
        // Errors not handled above are shown and the dialog stays open, because done() has not
        // been called.
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".btOKClick()"));
    }
}

namespace MasterItemDialogs {

namespace {

// Starts the row, shows the dialog, and leaves nothing pending. The posting error of a rename is raised here.
bool RunDialog(const TMasterMember &Member, TDataSet *Master, bool IsEdit, int Kind = 0)
{
    // Comes before the form is created, because the constructor reads the current row and
    // LoadControls() tests for dsInsert.
    if (IsEdit)
        Master->Edit();
    else
        Master->Append();
    bool ok = false;
    bool renamed = false;
    bool listChanged = false;
    std::exception_ptr error;
    {
        // The block ends the form's life before the pending row is cancelled and an error is
        // raised, so the results are copied out of it first.
        std::unique_ptr<TMasterItemDialog> form;
        try {
            if (Member.Member == mGrowthStage)
                form = std::make_unique<TfrmGrowthStagesMaster>(Member, Master, IsEdit, Kind);
            else
                form = std::make_unique<TMasterItemDialog>(Member, Master, IsEdit, Kind);
        } catch (...) {
            // If the constructor fails, the row started above would stay in edit or insert state;
            // it is cancelled before the error goes on to the caller.
            Global::CancelIfEditing(Master);
            throw;
        }
        ok = T_KeyDlgDBTranForm::ShowForm(form.get(), Master, 2);
        renamed = form->NameChanged();
        listChanged = form->ListChanged();
        error = form->PostError();
    }
    // Drops a row that is still pending, for instance after a failed post. It stands ahead of the
    // rethrow so that the dataset is back in browse state when the caller sees the error.
    Global::CancelIfEditing(Master);
    if (error)
        std::rethrow_exception(error);
    // FListChanged is set for targets alone, which is why the targets list number can be fixed
    // here.
    if (listChanged)
        ListRefresh::MarkListChanged(kTargetsListNo);
    if (IsEdit && (renamed || listChanged))
        Global::RefreshMainPanelView(0);
    return ok;
}

} // namespace

bool AddGrowthStage(TDataSet *Master)
{
    // Done before RunDialog() starts the row: closing the master table afterwards would end an
    // edit pending on it.
    ReopenGrowthStageLists();
    return RunDialog(Member(mGrowthStage), Master, false);
}

bool EditGrowthStage(TDataSet *Master)
{
    ReopenGrowthStageLists();
    return RunDialog(Member(mGrowthStage), Master, true);
}

// Closes and opens the crop and master growth stage tables so that they read current data. Does
// nothing when Lists does not exist.
void ReopenGrowthStageLists()
{
    if (!Lists)
        return;
    for (TDataSet *table :
         {static_cast<TDataSet *>(Lists->GrowthStages()), static_cast<TDataSet *>(Lists->GrowthStagesMaster())}) {
        dbUtil::SafeCloseDataset(table);
        dbUtil::SafeOpenDataset(table);
    }
}

// Links each named stage to the crop, creating master stages that do not exist yet. The result
// counts new crop links, not new master stages. Blank names are skipped, and a name given twice is
// linked once, since the second pass finds the existing link. A failure is shown and the loop goes
// on with the next name.
int AddGrowthStagesToCrop(const QVariant &CropID, const QStringList &Names)
{
    ovData::Initialise();
    // Trimmed stage (upper case) to its ID.
    QHash<QString, int> lookup;
    {
        TovQuery query;
        query.SetDatabaseName(dbUtil::CurrentDataAlias);
        query.SetSQL(QStringLiteral("Select * from GrowthStagesMaster"));
        query.Open();
        // Trimming and upper case make " Flowering " and "FLOWERING" the same key. If the table
        // holds both, the row read last supplies the ID.
        for (query.First(); !query.Eof(); query.Next())
            lookup.insert(query.FieldByName(QStringLiteral("Stage"))->AsString().trimmed().toUpper(),
                          query.FieldByName(QStringLiteral("GrowthID"))->AsInteger());
    }
    TovTable master;
    master.SetDatabaseName(dbUtil::CurrentDataAlias);
    master.SetTableName(QStringLiteral("GrowthStagesMaster"));
    int added = 0;
    for (const QString &raw : Names) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        const QString key = name.toUpper();
        if (!lookup.contains(key)) {
            try {
                // Opened when the first missing stage turns up, so a run with known names does not
                // open the table at all.
                if (!master.Active())
                    master.Open();
                master.Append();
                const int id = Formulae::GetNextPrimaryID();
                master.FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(id);
                master.FieldByName(QStringLiteral("Stage"))->SetAsString(name);
                master.Post();
                // Recorded after the post succeeded, so a repeat of the name later in the list
                // finds the new ID, while a failed name is not taken as known.
                lookup.insert(key, id);
            } catch (...) {
                Global::CancelIfEditing(&master);
                Errors::ShowErrorTrapDataSet(std::current_exception(), &master, QStringLiteral("Add New Growth Stage"));
                continue;
            }
        }
        TovQuery stage;
        try {
            stage.SetDatabaseName(dbUtil::CurrentDataAlias);
            // The result set must be updatable, because a missing link is appended through this
            // same query.
            stage.SetRequestLive(true);
            stage.SetSQL(QStringLiteral("Select * from GrowthStages where CropID=:CropID and GrowthID=:GrowthID"));
            stage.ParamByName(QStringLiteral("CropID")).SetAsInteger(CropID.toInt());
            stage.ParamByName(QStringLiteral("GrowthID")).SetAsInteger(lookup.value(key));
            stage.Open();
            // An existing link is left as it is, including its DaysFromOrigin, and is not counted.
            if (stage.IsEmpty()) {
                stage.Append();
                stage.FieldByName(QStringLiteral("CropID"))->SetAsInteger(CropID.toInt());
                stage.FieldByName(QStringLiteral("GrowthID"))->SetAsInteger(lookup.value(key));
                stage.FieldByName(QStringLiteral("DaysFromOrigin"))->SetAsInteger(0);
                stage.Post();
                ++added;
            }
        } catch (...) {
            // Cancels the unfinished link only; a master stage posted for this name just before
            // remains.
            Global::CancelIfEditing(&stage);
            Errors::ShowErrorTrapDataSet(std::current_exception(), Lists ? Lists->GrowthStages() : nullptr,
                                         QStringLiteral("Add New Crop Growth Stage"));
        }
    }
    return added;
}

bool AddMonItem(TDataSet *Master)
{
    return RunDialog(Member(mCMonItem), Master, false);
}

bool EditMonItem(TDataSet *Master)
{
    return RunDialog(Member(mCMonItem), Master, true);
}

bool AddHarvMonItem(TDataSet *Master)
{
    return RunDialog(Member(mHarvMonItem), Master, false);
}

bool EditHarvMonItem(TDataSet *Master)
{
    return RunDialog(Member(mHarvMonItem), Master, true);
}

bool AddTargetItem(TDataSet *Master, int Kind)
{
    // Kind is passed twice: Member() uses it for the heading and help page, the dialog for
    // handling the type. Both must get the same value.
    return RunDialog(Member(mTarget, Kind), Master, false, Kind);
}

bool EditTargetItem(TDataSet *Master)
{
    // Types 0 and 1 open as crop pests, and 2 or more as weeds.
    const int kind = Master->FieldByName(QStringLiteral("ItemType"))->AsInteger() > 1 ? 1 : 0;
    return RunDialog(Member(mTarget, kind), Master, true, kind);
}

bool AddPestGrowthStage(TDataSet *Master)
{
    return RunDialog(Member(mPestStage), Master, false);
}

bool EditPestGrowthStage(TDataSet *Master)
{
    return RunDialog(Member(mPestStage), Master, true);
}

bool AddMasterNutrient(TDataSet *Master)
{
    return RunDialog(Member(mNutrient), Master, false);
}

bool EditMasterNutrient(TDataSet *Master)
{
    return RunDialog(Member(mNutrient), Master, true);
}

// First of the two questions before a removal. No and Cancel both give false. The texts are filled
// in by a single arg() call, so a name containing "%2" is shown as it is and not taken for a
// placeholder.
bool AskDeleteItem(const QString &Caption, const QString &ItemWord, const QString &Name)
{
    const QString question =
        QStringLiteral("Delete the %1 and all its associated data?\n\nThis will remove the %2 from all areas of %3")
            .arg(ItemWord + QStringLiteral(" \"") + Name + QLatin1Char('"'), ItemWord,
                 QLatin1Char('\n') + QCoreApplication::applicationName() + QLatin1Char('.')) +
        QStringLiteral("\n\nDo you wish to proceed?");
    return VekMessage::AskYesNoCancel(Caption, QStringLiteral("Confirmation"), question, VekMessage::mkQuestion,
                                      VekMessage::taCenter) == VekMessage::mrYes;
}

// Second question, giving the number of rows. RemoveTargetItem() asks it after the deletions have
// run but before they are committed.
bool AskDeleteRows(const QString &Caption, int Rows)
{
    const QString count = QStringLiteral("The number of records that will be removed from %1 is %2")
                              .arg(QLatin1Char('\n') + QCoreApplication::applicationName(),
                                   QStringLiteral("\n\n") + QString::number(Rows));
    return VekMessage::AskYesNoCancel(Caption, QStringLiteral("Confirmation"),
                                      count + QStringLiteral("\n\nDo you wish to proceed?"), VekMessage::mkQuestion,
                                      VekMessage::taCenter) == VekMessage::mrYes;
}

// The records refer to a target through the columns the field metadata lists; a column shared with another list
// (a crop monitoring record's problem) is limited to the record kinds that name targets.
bool RemoveTargetItem(TDataSet *Master)
{
    // Checked before the ID is read and anything is asked, so a removal does not start while the
    // row is being edited.
    if (!unDBDelete::CheckNotEditing(Master))
        return false;
    const int id = Master->FieldByName(QStringLiteral("ItemId"))->AsInteger();
    const QString name = Master->FieldByName(QStringLiteral("ItemName"))->AsString();
    const QString caption = QStringLiteral("Remove a %1").arg(QStringLiteral("Item"));
    if (!AskDeleteItem(caption, QStringLiteral("Item"), name))
        return false;

    TDatabase *db = dbUtil::MainDatabaseObject();
    // A transaction that is already open is joined, and its commit or rollback is left to whoever
    // started it.
    const bool own = !db->InTransaction();
    try {
        if (own)
            db->StartTransaction();
        int rows = 0;
        {
            // The block ends the busy cursor before the second question appears; the guard also
            // ends it when an exception leaves the block.
            Global::BeginBusyCursor();
            const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
            QList<ListFieldReferences::TFieldReference> refs =
                ListFieldReferences::ReferencesTo(QStringLiteral("TargetsList"), QStringLiteral("ItemID"));
            // The target's own row goes last, after the rows that refer to it, and is included in
            // the count.
            refs.append({QStringLiteral("TargetsList"), QStringLiteral("ItemID"), QString(), QString()});
            for (const ListFieldReferences::TFieldReference &ref : refs) {
                // For ID 57 the condition is "[ProblemID] = 57", and for crop monitoring records "
                // AND CmonType IN (1, 2, 4)" follows. Without that limit, records of other kinds
                // whose problem happens to have the number 57 would be deleted too.
                QString condition = QStringLiteral("[%1] = %2").arg(ref.FieldName).arg(id);
                if (ref.TableName.compare(QLatin1String("CMonRecs"), Qt::CaseInsensitive) == 0 &&
                    ref.FieldName.compare(QLatin1String("ProblemID"), Qt::CaseInsensitive) == 0)
                    condition += QStringLiteral(" AND CmonType IN (1, 2, 4)");
                // Counted before deleting, as the total is shown to the user: three referring rows
                // and the target itself give 4.
                const int count = dbUtil::GetSQLInteger(
                    QStringLiteral("SELECT Count(*) FROM [%1] WHERE %2").arg(ref.TableName, condition));
                if (count > 0) {
                    dbUtil::DeleteWhere(QLatin1Char('[') + ref.TableName + QLatin1Char(']'), condition);
                    rows += count;
                }
            }
        }
        // The deletions have already been made inside the transaction, so the number shown is the
        // real one, and declining rolls them back if the transaction was started here.
        if (!AskDeleteRows(caption, rows)) {
            if (own)
                db->Rollback();
            return false;
        }
        if (own)
            db->Commit();
    } catch (...) {
        // The error may come from starting the transaction, in which case there is none to roll
        // back.
        if (own && db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MasterItemDialogs.RemoveTargetItem()"));
        return false;
    }
    // Spray lines being entered lose the target only once it is really gone.
    try {
        dbUtil::RunWorkSQL(QStringLiteral("delete from ChemRecsTgtWork where TargetID = %1").arg(id));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MasterItemDialogs.RemoveTargetItem()"));
    }
    // Still true when clearing the work table failed, because the removal of the target itself has
    // gone through by then.
    return true;
}

} // namespace MasterItemDialogs
