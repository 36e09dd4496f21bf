/*
 * Asks for one value per visible field and turns the answers into a filter expression on the
 * dataset. Execute builds the boxes from the fields and from Criteria, runs the dialog, and on
 * acceptance reads the boxes back into Criteria and calls Apply. Apply gets its text from
 * FilterText, which joins what FieldCondition makes of each value. Criteria outlives a run, so the
 * next Execute starts with the last accepted values.
 */
#include "platform/dbcontrols/FilterDialog.h"

#include "platform/db/DB.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString Quoted(QString Text)
{
    // Quotes inside are doubled, so O'Neil stays one literal: 'O''Neil'.
    return QLatin1Char('\'') + Text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// One word of a value: "null", or any part of the text (an explicit "*" keeps its place).
QString Term(const QString &Field, const QString &Word)
{
    // The word null in any case tests for an empty field, so the text "null" itself cannot be
    // searched for this way.
    if (Word.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return Field + QStringLiteral(" = null");
    return Field + QStringLiteral(" like ") + Quoted(QLatin1Char('*') + Word + QLatin1Char('*'));
}

} // namespace

TFilterDialog::TFilterDialog(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("FilterDialog"));
    setWindowTitle(tr("Filter"));
}

std::function<int(TFilterDialog &)> &TFilterDialog::Runner()
{
    static std::function<int(TFilterDialog &)> runner;
    return runner;
}

QString TFilterDialog::FieldCondition(const QString &FieldName, const QString &Value)
{
    const QString field = QLatin1Char('[') + FieldName + QLatin1Char(']');
    // "a or b and c": the "or" parts each hold "and" parts; every word between them is matched as typed.
    static const QRegularExpression orWord(QStringLiteral("\\s+or\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression andWord(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption);
    QStringList alternatives;
    // For field F, "a or b and c" splits into "a" and "b and c", giving ([F] like '*a*' or ([F]
    // like '*b*' and [F] like '*c*')).
    for (const QString &alternative : Value.trimmed().split(orWord, Qt::SkipEmptyParts)) {
        QStringList all;
        for (const QString &word : alternative.split(andWord, Qt::SkipEmptyParts))
            if (!word.trimmed().isEmpty())
                all << Term(field, word.trimmed());
        if (!all.isEmpty())
            alternatives << (all.size() == 1 ? all.first() : QLatin1Char('(') + all.join(QStringLiteral(" and ")) + QLatin1Char(')'));
    }
    if (alternatives.isEmpty())
        return QString();
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString TFilterDialog::FilterText(const QList<TCriterion> &Criteria)
{
    QStringList parts;
    for (const TCriterion &c : Criteria) {
        const QString condition = FieldCondition(c.FieldName, c.Value);
        if (!condition.isEmpty())
            parts << condition;
    }
    // Each condition brings its own outer parentheses, so an "or" within one field cannot mix with
    // the "and" between fields.
    return parts.join(QStringLiteral(" and "));
}

void TFilterDialog::Apply(TDataSet *DataSet) const
{
    const QString text = FilterText(Criteria);
    // The filter is off while its options and text change, so the dataset is not filtered by a
    // half-set state. With no criteria it stays off and all records show.
    DataSet->SetFiltered(false);
    DataSet->SetFilterOptions({foCaseInsensitive});
    DataSet->SetFilter(text);
    DataSet->SetFiltered(!text.isEmpty());
}

bool TFilterDialog::Execute(TDataSet *DataSet)
{
    // The old layout has to go before a new one can be set. Only direct children are deleted, as
    // each takes its own children along; listing those too would delete them twice. Boxes held
    // pointers to them and is cleared as well.
    delete layout();
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    Boxes.clear();
    auto *outer = new QVBoxLayout(this);
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto *inner = new QWidget(area);
    auto *form = new QFormLayout(inner);
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField *f = DataSet->Field(i);
        if (!f->Visible())
            continue;
        auto *box = new QLineEdit(inner);
        // The object name carries the field name through to the reading of the boxes below.
        box->setObjectName(f->FieldName());
        for (const TCriterion &c : Criteria)
            if (c.FieldName.compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                box->setText(c.Value);
        form->addRow(QString(f->DisplayLabel()).replace(QLatin1Char('~'), QLatin1Char(' ')).trimmed(), box);
        Boxes << box;
    }
    area->setWidget(inner);
    outer->addWidget(area, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *clear = buttons->addButton(tr("C&lear"), QDialogButtonBox::ResetRole);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] {
        for (QLineEdit *box : Boxes)
            box->clear();
    });
    // Five fields give a height of 240; from 17 fields on it stays at 600 and the area scrolls.
    resize(420, std::min(600, 90 + 30 * int(Boxes.size())));
    // A runner, when set, stands in for the modal loop: it gets the dialog with its boxes filled
    // and must return QDialog::Accepted for the filter to be applied.
    const int result = Runner() ? Runner()(*this) : exec();
    if (result != QDialog::Accepted)
        return false;
    // Reached only on acceptance, so Cancel leaves both Criteria and the dataset's filter alone.
    // The list is rebuilt from the boxes, so a criterion on a field that is not visible is dropped
    // here.
    Criteria.clear();
    for (QLineEdit *box : Boxes)
        if (!box->text().trimmed().isEmpty())
            Criteria.append({box->objectName(), box->text()});
    Apply(DataSet);
    return true;
}
