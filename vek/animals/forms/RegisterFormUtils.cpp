/*
 * Fills, checks and decorates controls on behalf of forms. The checks share Warn, which shows a
 * message and then moves the focus, and they report the outcome as a bool so that the caller can
 * stop. The combo fillers build a query and hand it to dBLists::FillObjectFromSQL with a text
 * column and an ID column. Guarded wraps the work of slots so that their exceptions end in the
 * error trap.
 */
#include "vek/animals/forms/RegisterFormUtils.h"

#include "platform/dbcontrols/Grids.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/db/DB.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QPalette>
#include <QRegularExpression>

void TMarkupLabel::SetMarkup(const QString &Markup)
{
    FMarkup = Markup;
    QString shown = Markup;
    // Inside a font element, size="8" becomes style="font-size:8pt". A size outside a font
    // element, or one not written as digits in double quotes, stays as it is.
    static const QRegularExpression size(QStringLiteral("(<font[^>]*)\\bsize=\"(\\d+)\""));
    shown.replace(size, QStringLiteral("\\1style=\"font-size:\\2pt\""));
    setText(shown);
}

namespace RegisterFormUtils {

void ClearGridRows(TStringGrid *Grid, int FirstRow, int NewRowCount)
{
    // Clearing comes before the resize so that rows about to go are cleared too: with FirstRow 1,
    // ten rows and a new count of 2, rows 1 to 9 are emptied and row 0 is kept.
    for (int row = FirstRow; row < Grid->RowCount(); ++row)
        Grid->ClearRow(row);
    Grid->SetRowCount(NewRowCount);
}

void SetMarkupLabelText(TMarkupLabel *Label, const QString &Text)
{
    QPalette palette = Label->palette();
    const QWidget *parent = Label->parentWidget();
    palette.setColor(QPalette::Window, parent ? parent->palette().color(QPalette::Window)
                                              : QApplication::palette().color(QPalette::Button));
    Label->setPalette(palette);
    Label->setAutoFillBackground(true);
    Label->setTextFormat(Qt::RichText);
    Label->setContentsMargins(0, 0, 0, 0);
    Label->setMinimumHeight(13);
    // Text goes in as markup, so a plain less-than sign or ampersand must arrive escaped.
    Label->SetMarkup(QStringLiteral("<font face=\"Arial\" size=\"8\">") + Text + QStringLiteral("</font>"));
}

namespace {

void Warn(QWidget *Control, const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Warning"), Text, VekMessage::mkWarning, VekMessage::taCenter);
    // Set after the message box, which takes the focus itself while it is up.
    Control->setFocus();
}

// An option of the breeding services, in force only where individual animal records are in use.
bool ServiceOption(const char *Setting)
{
    return Version::Flags().UseSA && ConfigFiler::GetConfigBoolean(3, QLatin1String(Setting), false);
}

} // namespace

bool WarnIfComboEmpty(QComboBox *Combo, const QString &Caption, const QString &Text)
{
    // An item with an empty text counts as chosen; index -1 is what warns.
    if (Combo->currentIndex() >= 0)
        return false;
    Warn(Combo, Caption, Text);
    return true;
}

bool WarnIfEditEmpty(QLineEdit *Edit, const QString &Caption, const QString &Text)
{
    // Blanks count as text here.
    if (!Edit->text().isEmpty())
        return false;
    Warn(Edit, Caption, Text);
    return true;
}

bool CheckEditUnique(TDataSet *Table, const QString &FieldName, QLineEdit *Edit, const QString &Caption,
                     const QString &Text)
{
    if (!Table->Active())
        Table->Open();
    // Locate moves the table's current record, so the bookmark brings it back after the lookup and
    // the controls are held still meanwhile. Both ways out, the throw included, call
    // EnableControls once to match.
    Table->DisableControls();
    bool found = false;
    try {
        const TBookmark at = Table->GetBookmark();
        found = Table->Locate(FieldName, Edit->text(), {loCaseInsensitive});
        Table->GotoBookmark(at);
    } catch (...) {
        Table->EnableControls();
        throw;
    }
    Table->EnableControls();
    if (found)
        Warn(Edit, Caption, Text);
    return !found;
}

void ShowFeatureNotImplemented()
{
    VekMessage::ShowMessageBox(QStringLiteral("Sorry..."), QStringLiteral("Feature Not Implemented"),
                               QStringLiteral("This feature is not part of ") +
                                   QCoreApplication::applicationName() + QStringLiteral("\n\nThank you"),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void FillPaddockCombo(QComboBox *Combo)
{
    // TfmSearchAnimal looks for "*Yards*" in this joined text and restores a saved choice by exact
    // text, so the form of the column matters beyond its display.
    dBLists::FillObjectFromSQL(Combo,
                               QStringLiteral("SELECT PdkID, Farm & ' : ' & Pdk AS FarmPdk FROM LSPaddockList ORDER BY "
                                              "Farm, Pdk"),
                               QStringLiteral("FarmPdk"), QStringLiteral("PdkID"), false, 0);
}

void FillMobCombo(QComboBox *Combo, const QString &Sex)
{
    QString sql = QStringLiteral("SELECT MobID, MobCode & ' : ' & Nickname AS MobText FROM LS_MobsList WHERE "
                                 "([Current] <> 0) AND (MobCode IS NOT NULL)");
    if (!Sex.isEmpty())
        sql += QStringLiteral(" AND (Sex = ") + dbUtil::Quote(Sex) + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY MobCode");
    dBLists::FillObjectFromSQL(Combo, sql, QStringLiteral("MobText"), QStringLiteral("MobID"), false, 0);
}

void FillWeightCombo(QComboBox *Combo, bool BreedPlan, bool LambPlan, bool Ordinary)
{
    QString sql = QStringLiteral("SELECT WeightID, WeightName FROM SA_WeightList WHERE (IsCurrent <> 0)");
    // A kind not wanted is shut out by its own condition. With both shut out and Ordinary false,
    // the last condition contradicts them and the list is empty; with BreedPlan alone let in and
    // Ordinary false, just the BreedPlan kinds remain.
    if (!(ServiceOption("SA_BreedPlan") && BreedPlan))
        sql += QStringLiteral(" AND (IsBreedPlan = 0)");
    if (!(ServiceOption("SA_LambPlan") && LambPlan))
        sql += QStringLiteral(" AND (IsLambPlan = 0)");
    if (!Ordinary)
        sql += QStringLiteral(" AND ((IsBreedPlan <> 0) OR (IsLambPlan <> 0))");
    sql += QStringLiteral(" ORDER BY WeightName");
    dBLists::FillObjectFromSQL(Combo, sql, QStringLiteral("WeightName"), QStringLiteral("WeightID"), false, 0);
}

void FillBreedCombo(QComboBox *Combo, int Options)
{
    dBLists::FillObjectFromSQL(Combo, QStringLiteral("SELECT BreedID, Breed FROM QV_Breeds ORDER BY Breed"),
                               QStringLiteral("Breed"), QStringLiteral("BreedID"), false, Options);
}

void FillOutlineFromDataSet(TMultiOutline *Outline, TDataSet *DataSet, const QString &FieldName)
{
    Outline->Clear();
    // The field object follows the current record, so one lookup serves the whole loop. The
    // dataset is left at its end.
    TField *field = DataSet->FieldByName(FieldName);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
        Outline->Add(0, field->AsString());
}

void ShowFormulaInRichEdit(QTextEdit *RichEdit, const std::vector<TFormulaElement> &Elements, int Selected)
{
    RichEdit->clear();
    RichEdit->setPlainText(RegisterUtils::FormulaLine(Elements));
    if (Selected < 0 || Selected >= int(Elements.size()))
        return;
    QTextCursor cursor = RichEdit->textCursor();
    // The second call keeps the anchor, so the text from StartPos up to EndPos is selected; both
    // must be positions in the line just set.
    cursor.setPosition(Elements[size_t(Selected)].StartPos);
    cursor.setPosition(Elements[size_t(Selected)].EndPos, QTextCursor::KeepAnchor);
    RichEdit->setTextCursor(cursor);
}

void Guarded(const char *Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
    }
}

void MakeTitle(QLabel *Label)
{
    QFont big = Label->font();
    big.setBold(true);
    // Counted from the label's present font, 9 points becoming 11, so a second call on the same
    // label would enlarge it again.
    big.setPointSize(big.pointSize() + 2);
    Label->setFont(big);
}

} // namespace RegisterFormUtils
