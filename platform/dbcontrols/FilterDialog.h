#pragma once
// The grid's filter dialog: one value box per visible field of a dataset. A value matches any part of the
// field's text; within one box "or" and "and" join values, "null" asks for an empty field and "*" stands for
// any run of characters. The boxes together become the dataset's Filter text (an in-memory filter), every
// typed value quoted in the filter language, so no typed character can change the expression.

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class TDataSet;

class TFilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFilterDialog(QWidget *Parent = nullptr);

    struct TCriterion {
        QString FieldName;
        QString Value;
    };
    // The criteria in force (kept between runs, so they can be applied again after a sort).
    QList<TCriterion> Criteria;
    bool HasCriteria() const { return !Criteria.isEmpty(); }
    void ClearCriteria() { Criteria.clear(); }

    // Shows the boxes for DataSet's visible fields filled from the criteria; OK takes the boxes and applies
    // them. False when cancelled.
    bool Execute(TDataSet *DataSet);
    // Writes the criteria into the dataset's Filter (none: unfiltered).
    void Apply(TDataSet *DataSet) const;

    // The filter text of one field's typed value; empty for a blank value.
    static QString FieldCondition(const QString &FieldName, const QString &Value);
    static QString FilterText(const QList<TCriterion> &Criteria);

    // How the dialog is run; tests fill the boxes instead of a modal loop. Empty: exec().
    static std::function<int(TFilterDialog &Dialog)> &Runner();
    QList<QLineEdit *> Boxes;
};
