#pragma once
// A dataset's fields by name, each looked up at its first use and kept for the rows read after it, so that a
// loop over many rows does not search the field list again for every value.

#include "platform/db/DB.h"

#include <QHash>
#include <QString>

class TFieldsByName {
public:
    explicit TFieldsByName(TDataSet *DataSet) : FDataSet(DataSet) {}

    // As FieldByName: raises when the dataset has no such field.
    TField *operator()(const QString &Name)
    {
        const auto it = FFields.constFind(Name);
        if (it != FFields.constEnd() && *it)
            return *it;
        TField *field = FDataSet->FieldByName(Name);
        FFields.insert(Name, field);
        return field;
    }

    // As FindField: null when the dataset has no such field.
    TField *Find(const QString &Name)
    {
        const auto it = FFields.constFind(Name);
        if (it != FFields.constEnd())
            return *it;
        TField *field = FDataSet->FindField(Name);
        FFields.insert(Name, field);
        return field;
    }

private:
    TDataSet *FDataSet;
    QHash<QString, TField *> FFields;
};
