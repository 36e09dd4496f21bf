/*
 * Edits the season figures of one crop row and works on the caller's dataset directly. The
 * constructor reads the row into the controls and into FTexts, a table of percentage texts keyed
 * by month. The grid is only a view of that table: its columns are rotated so that the chosen end
 * month comes last, and cell edits flow back into the table by month, not by column. OK writes the
 * controls and the table into the row and leaves posting to the caller.
 */
#include "vek/lists/forms/fmCropSeason.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include "lib/ovdata/ovData.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QValidator>

namespace {

// The edit mask of a season cell: digits only, never above 100.
class TPercentValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &Input, int &) const override
    {
        // Returning Invalid rather than Intermediate makes the editor refuse the keystroke itself,
        // so a bad value cannot stand in the cell even for a moment.
        return TfrmCropSeason::AcceptsCellText(Input) ? Acceptable : Invalid;
    }
};

// Puts the percentage validator on the grid's own cell editor. The validator is a child of the
// line edit and is deleted with it.
class TPercentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setValidator(new TPercentValidator(edit));
            edit->setAlignment(Qt::AlignCenter);
        }
        return editor;
    }
};

// The month is padded to two digits, so month 3 gives PercRain03 and month 12 gives PercRain12.
QString RainField(int Month)
{
    return QStringLiteral("PercRain%1").arg(Month, 2, 10, QLatin1Char('0'));
}

} // namespace

bool TfrmCropSeason::AcceptsCellText(const QString &Text)
{
    // Empty must pass, or the user could not clear a cell before typing a new number.
    if (Text.isEmpty())
        return true;
    for (const QChar c : Text)
        if (!c.isDigit())
            return false;
    // The length limit comes first and keeps toInt within range: "100" passes, "101" fails on
    // value and "0100" fails on length.
    return Text.size() <= 3 && Text.toInt() <= 100;
}

TfrmCropSeason::TfrmCropSeason(TDataSet *CropTable, QWidget *Parent) : T_KeyDlgForm(Parent), FCrop(CropTable)
{
    setObjectName(QStringLiteral("frmCropSeason"));
    setWindowTitle(QStringLiteral("Growing Season Information"));
    resize(620, 300);
    auto *name = new QLabel(CropTable->FieldByName(QStringLiteral("CropName"))->AsString(), this);
    name->setObjectName(QStringLiteral("lblCropName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setGeometry(12, 8, 400, 20);
    const auto label = [this](const QString &Text, int Top, QWidget *Buddy) {
        auto *l = new QLabel(Text, this);
        l->setGeometry(12, Top + 3, 330, 18);
        l->setBuddy(Buddy);
    };
    FEndMonth = new QComboBox(this);
    FEndMonth->setObjectName(QStringLiteral("cbEndMonth"));
    for (int m = 1; m <= 12; ++m)
        FEndMonth->addItem(QLocale::c().standaloneMonthName(m), m);
    FEndMonth->setGeometry(350, 36, 140, 22);
    label(QStringLiteral("Harvest month or month of last effective &rainfall"), 36, FEndMonth);
    FYield = new QLineEdit(this);
    FYield->setObjectName(QStringLiteral("edPotentialYield"));
    FYield->setGeometry(350, 64, 80, 22);
    label(QStringLiteral("Potential &Yield"), 64, FYield);
    FYieldUnits = new QLabel(this);
    FYieldUnits->setObjectName(QStringLiteral("lblYieldUnits"));
    FYieldUnits->setGeometry(436, 67, 180, 18);
    FLoss = new QLineEdit(this);
    FLoss->setObjectName(QStringLiteral("edLossToRunoff"));
    FLoss->setGeometry(350, 92, 80, 22);
    label(QStringLiteral("&Total mm. of Rainfall lost to evaporation or runoff"), 92, FLoss);
    FGrid = new QTableWidget(1, 12, this);
    FGrid->setObjectName(QStringLiteral("grdPercRain"));
    FGrid->verticalHeader()->hide();
    FGrid->setGeometry(12, 148, 536, 60);
    FGrid->setItemDelegate(new TPercentDelegate(FGrid));
    for (int c = 0; c < 12; ++c)
        FGrid->setColumnWidth(c, 43);
    label(QStringLiteral("&Percentages of rainfall used by the crop for each month"), 124, FGrid);

    const QString type = CropTable->FieldByName(QStringLiteral("CropType"))->AsString();
    bool cotton = false;
    try {
        // The text test runs first, so the lookup is made only for types that contain "cotton". If
        // the lookup throws, the dialog still opens, with the general unit label.
        cotton = type.contains(QLatin1String("cotton"), Qt::CaseInsensitive) && dBLists::IsCottonCropName(type);
    } catch (...) {
        cotton = false;
    }
    FYieldUnits->setText(cotton ? Global::GetBalesPerAreaPerVolumeFormat().arg(QString()).trimmed()
                                : QStringLiteral("(Kg/Ha/mm Available Water)"));

    // Null, zero and negative values are shown as an empty box. OK turns an empty box back into 0,
    // so a null field becomes 0 once the dialog is accepted.
    const auto shown = [CropTable](const char *Field) {
        TField *f = CropTable->FieldByName(QLatin1String(Field));
        return !f->IsNull() && f->AsFloat() > 0 ? f->AsString() : QString();
    };
    FYield->setText(shown("PotentialYieldGS"));
    FLoss->setText(shown("LossToRunoff"));
    TField *end = CropTable->FieldByName(QStringLiteral("CropEndMonth"));
    // A missing or out-of-range end month falls back to January, because the combo index is taken
    // from it.
    const int month = !end->IsNull() && end->AsInteger() >= 1 && end->AsInteger() <= 12 ? end->AsInteger() : 1;
    for (int m = 1; m <= 12; ++m) {
        TField *f = CropTable->FieldByName(RainField(m));
        // A null end month is taken to mean that the season was never filled in: the months then
        // start at 100 whatever their fields hold. Otherwise a null month is shown empty.
        FTexts[m] = end->IsNull() ? QStringLiteral("100") : (f->IsNull() ? QString() : f->AsString());
    }
    FEndMonth->setCurrentIndex(month - 1);
    ShowColumns();
    // Connected only after the first fill, so setting the initial month does not run it. By the
    // time it fires, MonthOfColumn already answers for the new end month, so the old cells are
    // saved under the month stored in each item, and only then is the grid rebuilt.
    connect(FEndMonth, &QComboBox::currentIndexChanged, this, [this] {
        for (int c = 0; c < 12; ++c)
            if (QTableWidgetItem *item = FGrid->item(0, c))
                FTexts[item->data(Qt::UserRole).toInt()] = item->text();
        ShowColumns();
    });
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (!FShowing)
            FTexts[Item->data(Qt::UserRole).toInt()] = Item->text();
    });
    // Drops whatever was already connected to the button's click, so that btOKClick alone decides
    // whether the dialog closes.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
}

int TfrmCropSeason::MonthOfColumn(int Column) const
{
    const int end = FEndMonth->currentIndex() + 1;
    // With end month 6, column 0 gives 6 % 12 + 1 = 7 (July) and column 11 gives 17 % 12 + 1 = 6
    // (June). With end month 12 the columns run from January to December.
    return (end + Column) % 12 + 1;
}

QString TfrmCropSeason::MonthText(int Month) const
{
    return FTexts.value(Month);
}

// Writes through the cell, so the itemChanged handler brings FTexts up to date as well. A month
// outside 1 to 12 matches no column and changes nothing.
void TfrmCropSeason::SetMonthText(int Month, const QString &Text)
{
    for (int c = 0; c < 12; ++c)
        if (MonthOfColumn(c) == Month)
            FGrid->item(0, c)->setText(Text);
}

void TfrmCropSeason::ShowColumns()
{
    // While the flag is set the itemChanged handler ignores the grid, so filling the cells cannot
    // write back into FTexts.
    FShowing = true;
    QStringList headers;
    for (int c = 0; c < 12; ++c) {
        const int month = MonthOfColumn(c);
        headers << QLocale::c().standaloneMonthName(month, QLocale::ShortFormat);
        auto *item = new QTableWidgetItem(FTexts.value(month));
        // Each cell carries its month, which lets the handlers store its text correctly even after
        // the end month has moved.
        item->setData(Qt::UserRole, month);
        item->setTextAlignment(Qt::AlignCenter);
        FGrid->setItem(0, c, item);
    }
    FGrid->setHorizontalHeaderLabels(headers);
    FShowing = false;
}

// Fields are written only where the value differs. Any exception is shown and the dialog stays
// open, because done(1) is the last step; fields set before the failure keep their new values in
// the edit buffer.
void TfrmCropSeason::btOKClick()
{
    try {
        if (FCrop->State() != dsEdit && FCrop->State() != dsInsert)
            FCrop->Edit();
        TField *end = FCrop->FieldByName(QStringLiteral("CropEndMonth"));
        const int month = FEndMonth->currentIndex() + 1;
        if (end->IsNull() || end->AsInteger() != month)
            end->SetAsInteger(month);
        for (const auto &[field, edit] : {std::pair{QStringLiteral("PotentialYieldGS"), FYield},
                                          std::pair{QStringLiteral("LossToRunoff"), FLoss}}) {
            const double value = edit->text().trimmed().isEmpty() ? 0 : edit->text().trimmed().toDouble();
            TField *f = FCrop->FieldByName(field);
            if (f->IsNull() || f->AsFloat() != value)
                f->SetAsFloat(value);
        }
        for (int m = 1; m <= 12; ++m) {
            const QString text = FTexts.value(m).trimmed();
            TField *f = FCrop->FieldByName(RainField(m));
            // A null field with empty text passes this test and is cleared again, which leaves it
            // null. Text that equals the stored value is skipped, so a stored value that is not a
            // whole number survives untouched.
            if (text == f->AsString() && !f->IsNull())
                continue;
            bool whole = false;
            const int value = text.toInt(&whole);
            if (text.isEmpty())
                f->Clear();
            else if (whole)
                f->SetAsInteger(value);
        }
        done(1);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmCropSeason.btOKClick()"));
    }
}

namespace fmCropSeason {

bool ShowCropSeason(TDataSet *CropTable)
{
    TfrmCropSeason form(CropTable);
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace fmCropSeason
