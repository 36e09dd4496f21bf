#pragma once
// Which chosen animal details an animal lacks: the details offered (the always-shown columns of the animal
// details view but the two ages, and the columns the register shows), the query of the chosen animals and the
// test of a detail per animal.

#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;

namespace MissingInformation {

struct TDetail {
    QString Column, Caption;
};

// The details offered, in the view's column order, with their captions.
QList<TDetail> OfferedDetails();
// The chosen animals' rows of the details view (AnimalIDs joined by ",").
QString AnimalsSQL(const QString &AnimalIDs);
// The captions of the details the current row lacks, in the details' order: null or only blanks.
QStringList MissingCaptions(TDataSet *Row, const QList<TDetail> &Details);
// The statement of the animals lacking one detail (a null only).
QString LackingSQL(const QString &AnimalsSQL, const TDetail &Detail);

} // namespace MissingInformation
