/*
 * Adds or edits one laboratory test item in a dataset owned by the caller. AddTestItem and
 * EditTestItem both go through Run, which puts the row in insert or edit state and then builds the
 * dialog on it. The constructor builds the controls and loads them from the row, which then stays
 * untouched until OK. btOKClick checks the boxes and only then copies them into the fields, so a
 * refused OK leaves the row as it was. Run cancels a row that is still pending once the dialog is
 * gone.
 */
#include "vek/lists/forms/fmSoilTestEdit.h"

#include "lib/ovglob/GlobalTools.h"
#include "platform/db/DB.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/base/VekMessage.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Ties a table name to the heading and help context shown for it. The constructor compares names
// without regard to case; a table with no entry here gets an empty heading and no help context.
struct TKind {
    const char *Table;
    const char *Heading;
    int HelpContext;
};
const TKind kKinds[] = {
    {"SoilTest", "Soil Test", 15202},
    {"LeafTest", "Leaf Test", 15206},
    {"WaterTest", "Water Test", 15208},
    {"SapTest", "Sap Test", 15204},
};

constexpr auto Editing = Global::IsEditOrInsert;

// Keeps null and zero apart on screen: a null guide gives an empty box, a stored 0 gives "0".
// CopyControls turns an empty box back into null.
QString FloatText(TField *Field)
{
    return Field->IsNull() ? QString() : QString::number(Field->AsFloat());
}

} // namespace

TfrmSoilTestEdit::TfrmSoilTestEdit(TDataSet *DataSet, const QString &Table, bool IsEdit, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FDataSet(DataSet), FTable(Table), FIsEdit(IsEdit)
{
    setObjectName(QStringLiteral("frmSoilTestEdit"));
    setWindowTitle(IsEdit ? QStringLiteral("Edit...") : QStringLiteral("Add..."));
    QString heading;
    for (const TKind &k : kKinds)
        if (Table.compare(QLatin1String(k.Table), Qt::CaseInsensitive) == 0) {
            heading = QLatin1String(k.Heading);
            SetHelpContext(k.HelpContext);
        }

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("paData"));
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(8, 8, 8, 8);
    FHeading = new QLabel(heading);
    FHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = FHeading->font();
    bold.setBold(true);
    FHeading->setFont(bold);
    layout->addWidget(FHeading);

    // Puts a caption and its edit side by side in a panel and adds the panel to the column. The
    // panel is returned so that the caller can hide caption and edit together, as happens below
    // for two of the rows. Adding it to the layout also gives it a parent, which then owns it.
    const auto row = [layout](const QString &Caption, QWidget *Edit, QLabel **Label = nullptr) {
        auto *panel = new QWidget;
        auto *h = new QHBoxLayout(panel);
        h->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(Caption);
        label->setMinimumWidth(90);
        label->setBuddy(Edit);
        h->addWidget(label);
        h->addWidget(Edit, 1);
        layout->addWidget(panel);
        if (Label)
            *Label = label;
        return panel;
    };
    const auto edit = [](const char *Name) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(Name));
        return e;
    };
    FLongName = edit("edLongName");
    FLongName->setMaxLength(50);
    row(QStringLiteral("Long N&ame"), FLongName);
    FShortName = edit("edShortName");
    FShortName->setMaxLength(10);
    row(QStringLiteral("&Short Name"), FShortName);
    FMerado = edit("edMeradoID");
    QWidget *meradoPanel = row(QStringLiteral("Merado ID"), FMerado, &FMeradoLabel);
    FGuideLow = edit("edGuideLow");
    row(QStringLiteral("Guide &Low"), FGuideLow);
    FGuideHigh = edit("edGuideHigh");
    row(QStringLiteral("Guide &High"), FGuideHigh);
    NumberBoxes::ForColumn(FGuideLow, Table, QStringLiteral("GuideLow"));
    NumberBoxes::ForColumn(FGuideHigh, Table, QStringLiteral("GuideHigh"));

    auto *group = new QGroupBox(QStringLiteral("Type"));
    group->setObjectName(QStringLiteral("rgType"));
    auto *g = new QHBoxLayout(group);
    FText = new QRadioButton(QStringLiteral("&Text"));
    FNumeric = new QRadioButton(QStringLiteral("Nu&meric"));
    g->addWidget(FText);
    g->addWidget(FNumeric);
    FTypeGroup = group;
    layout->addWidget(group);

    FNotes = new QPlainTextEdit;
    FNotes->setObjectName(QStringLiteral("edNotes"));
    FNotes->setFixedHeight(60);
    row(QStringLiteral("&Notes"), FNotes);
    FCACode = edit("edCACode");
    FCACode->setMaxLength(20);
    FCACodePanel = row(QStringLiteral("CA Cod&e"), FCACode);
    FCACodePanel->setObjectName(QStringLiteral("paCACode"));

    // The vineyard models' nutrient number belongs to leaf items of a viticulture-only dataset.
    const bool merado = Table.compare(QLatin1String("LeafTest"), Qt::CaseInsensitive) == 0 &&
                        ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);
    meradoPanel->setVisible(merado);
    FCACodePanel->setVisible(AppContext::Current.Settings.ShowCACode);
    // Only a new item chooses its type.
    FTypeGroup->setVisible(!IsEdit);

    // Measured after the panels are shown or hidden, since a hidden panel takes no room in the
    // layout. The area is at least 360 wide and the dialog 10 wider: a size hint of 300 gives an
    // area of 360 and a dialog of 370.
    area->adjustSize();
    area->move(0, 0);
    const int width = std::max(area->sizeHint().width(), 360);
    area->resize(width, area->sizeHint().height());
    resize(width + 10, area->height() + paKeyButtons()->height() + 20);

    // Drops the connections already made to OK's click, so that btOKClick alone decides whether
    // the dialog closes.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    LoadControls();
}

void TfrmSoilTestEdit::LoadControls()
{
    // Trimmed like the name in btOKClick, so that the two compare equal when the user changes
    // nothing. It stays empty for a new item, and since an empty name is refused first, each new
    // name goes through the duplicate check.
    FOpeningName = FIsEdit ? FDataSet->FieldByName(QStringLiteral("LongName"))->AsString().trimmed() : QString();
    FLongName->setText(FDataSet->FieldByName(QStringLiteral("LongName"))->AsString());
    FShortName->setText(FDataSet->FieldByName(QStringLiteral("ShortName"))->AsString());
    if (TField *merado = FDataSet->FindField(QStringLiteral("MeradoNutrientID")))
        FMerado->setText(merado->IsNull() ? QString() : merado->AsString());
    FGuideLow->setText(FloatText(FDataSet->FieldByName(QStringLiteral("GuideLow"))));
    FGuideHigh->setText(FloatText(FDataSet->FieldByName(QStringLiteral("GuideHigh"))));
    const QString type = FDataSet->FieldByName(QStringLiteral("TextOrNum"))->AsString();
    // Only "T" counts as text; a null or other value shows as numeric and is written back as "N"
    // on OK.
    FText->setChecked(type == QLatin1String("T"));
    FNumeric->setChecked(type != QLatin1String("T"));
    FNotes->setPlainText(FDataSet->FieldByName(QStringLiteral("Notes"))->AsString());
    if (TField *code = FDataSet->FindField(QStringLiteral("CACode")))
        FCACode->setText(code->AsString());
}

// Moves the control values into the row, opening it for editing if needed. It refuses nothing
// itself, so btOKClick has to run its checks first: a guide that cannot be read as a number simply
// becomes null here.
void TfrmSoilTestEdit::CopyControls()
{
    if (!Editing(FDataSet))
        FDataSet->Edit();
    const auto setText = [this](const QString &Name, const QString &Text) {
        TField *f = FDataSet->FindField(Name);
        if (!f)
            return;
        if (Text.isEmpty())
            f->Clear();
        else if (f->AsString() != Text)
            f->SetAsString(Text);
    };
    const auto setFloat = [this](const QString &Name, const QString &Text) {
        TField *f = FDataSet->FieldByName(Name);
        bool ok = false;
        const double v = Text.trimmed().toDouble(&ok);
        if (Text.trimmed().isEmpty() || !ok)
            f->Clear();
        else
            f->SetAsFloat(v);
    };
    setText(QStringLiteral("LongName"), FLongName->text());
    setText(QStringLiteral("ShortName"), FShortName->text());
    // isVisibleTo asks whether the box would show along with the dialog, which follows from the
    // panel's setting in the constructor. Where it is hidden, the stored number is left alone and
    // the column need not exist.
    if (FMerado->isVisibleTo(this)) {
        TField *merado = FDataSet->FieldByName(QStringLiteral("MeradoNutrientID"));
        if (FMerado->text().trimmed().isEmpty())
            merado->Clear();
        else
            merado->SetAsInteger(FMerado->text().trimmed().toInt());
    }
    setFloat(QStringLiteral("GuideLow"), FGuideLow->text());
    setFloat(QStringLiteral("GuideHigh"), FGuideHigh->text());
    FDataSet->FieldByName(QStringLiteral("TextOrNum"))
        ->SetAsString(FText->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
    setText(QStringLiteral("Notes"), FNotes->toPlainText());
    if (AppContext::Current.Settings.ShowCACode)
        setText(QStringLiteral("CACode"), FCACode->text());
}

void TfrmSoilTestEdit::Refuse(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
    Global::TrySetFocus(FLongName);
}

void TfrmSoilTestEdit::btOKClick()
{
    try {
        const QString name = FLongName->text().trimmed();
        if (name != FLongName->text())
            FLongName->setText(name);
        if (name.isEmpty()) {
            Refuse(windowTitle(), QStringLiteral("A name for the item must be present."));
            return;
        }
        // The item's own name is in the table already, so an unchanged name skips the lookup.
        if (name != FOpeningName && dbUtil::NameTaken(FTable, QStringLiteral("LongName"), name)) {
            Refuse(QStringLiteral("Test Items"),
                   QStringLiteral("You already have a Test Item by this name:\n\n") + name);
            return;
        }
        if (!NumberBoxes::CheckBoxes({FGuideLow, FGuideHigh}))
            return;
        // A numeric item's guide runs from its low end up to its high end.
        double low = 0, high = 0;
        // The order is checked only for a numeric item and only when both boxes read as numbers.
        // Low 5 with high 3 is refused; 5 with 5 passes.
        if (!FText->isChecked() && InputRanges::ReadNumber(FGuideLow->text(), low) &&
            InputRanges::ReadNumber(FGuideHigh->text(), high) && low > high) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("The Guide Low (%1) is above the Guide High (%2).\n\nPlease "
                                                      "give a guide whose low end is not above its high end.")
                                           .arg(SysUtils::FloatToStr(low), SysUtils::FloatToStr(high)),
                                       VekMessage::mkNote, VekMessage::taCenter);
            Global::TrySetFocus(FGuideLow);
            FGuideLow->selectAll();
            return;
        }
        CopyControls();
        // The ID is fetched after all the checks, so a refused OK does not ask for one.
        if (!FIsEdit) {
            FDataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        }
        // A text result has no guide range.
        if (FText->isChecked()) {
            // Must follow CopyControls, which writes what the guide boxes hold; the other way
            // round, typed values would replace the zeros.
            FDataSet->FieldByName(QStringLiteral("GuideLow"))->SetAsFloat(0);
            FDataSet->FieldByName(QStringLiteral("GuideHigh"))->SetAsFloat(0);
        }
        done(1);
    } catch (...) {
        // An error while checking or copying is reported and the dialog stays open with the
        // entries still in it.
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".btOKClick()"));
    }
}

namespace SoilTestEdit {

namespace {

bool Run(TDataSet *Table, const QString &TableName, bool IsEdit)
{
    if (IsEdit)
        Table->Edit();
    else
        Table->Append();
    bool ok = false;
    {
        // The inner block destroys the form, and with it the form's pointer to the dataset, before
        // the row is cancelled below.
        std::unique_ptr<TfrmSoilTestEdit> form;
        try {
            form = std::make_unique<TfrmSoilTestEdit>(Table, TableName, IsEdit);
        } catch (...) {
            // The constructor reads fields and may throw; without this the caller would get the
            // dataset back with a row still open.
            Global::CancelIfEditing(Table);
            throw;
        }
        ok = T_KeyDlgDBTranForm::ShowForm(form.get(), Table, 2);
    }
    // Covers a dialog left without OK: a new row is dropped and an edited one returns to its
    // stored values.
    Global::CancelIfEditing(Table);
    return ok;
}

} // namespace

bool AddTestItem(TDataSet *Table, const QString &TableName)
{
    return Run(Table, TableName, false);
}

bool EditTestItem(TDataSet *Table, const QString &TableName)
{
    return Run(Table, TableName, true);
}

} // namespace SoilTestEdit
