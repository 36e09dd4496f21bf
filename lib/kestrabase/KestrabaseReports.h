#pragma once
// The chemical database's thirteen printable listings, as data: for each report kind its menu caption, saved
// report query, the fields its three option lists narrow, the gap between its columns, its column layouts
// and the pick lists of its options dialog; the parser of a column layout ("Name;W=120;J=R"), the report
// name made from a menu caption, and the rule that keeps or drops a row for the option lists' selections.

#include "lib/kestrabase/dbKestrabase.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace KestrabaseReports {

inline constexpr int kReportKinds = 13;
inline constexpr int kModesOfAction = 7;

// One column as its layout text sets it. Left < 0: the running position.
struct TColumnSettings {
    int Left = -1;
    int Top = 2;
    int Width = 120;
    int Height = 15;
    bool AutoSize = false;
    bool WordWrap = false;
    bool Transparent = true;
    bool Stretch = false;
    // 'L' left, 'R' right, 'C' centred.
    char Alignment = 'L';
};

// Parses the settings of a layout text into Settings (absent ones at their defaults) and returns what is
// left: the caption of a header label or the field name of a data value.
QString ExtractPropertyValues(const QString &Spec, TColumnSettings &Settings);

// One option list: its label word and the pick list that fills it.
struct TOptionList {
    QString Word;
    dbKestrabase::TKestrabaseFill Fill = dbKestrabase::TKestrabaseFill::Pests;
};

struct TReportKind {
    int Kind = -1;
    QString Caption;
    QString SQL;
    // Empty where the kind has no such filter field.
    std::array<QString, 3> FilterFields;
    int ColumnGap = 10;
    QStringList Headers;
    QStringList Values;
    // The lists the options dialog shows (one to three).
    std::vector<TOptionList> Lists;
};

// The kind's description; nullopt outside 0-12.
std::optional<TReportKind> ReportKind(int Kind);
// The menu caption without ".", with "&&" as "and" and no other "&".
QString ReportName(const QString &Caption);
// The caption of the MRL column: "MRL " and the unit text.
QString MRLCaption();

// What a row's filtering needs of one option list: whether it exists, its items and which are selected.
struct TFilterList {
    bool Present = false;
    QString Field;
    QStringList Items;
    QList<bool> Selected;
};

// Whether the row stays: lists are taken in order while the row is kept; a list with no items drops every row,
// one with none or all selected keeps it, otherwise the row's text of the field must be a selected item (any
// case). FieldText answers nullopt when the row has no such field (the row then stays).
bool AcceptRow(const std::array<TFilterList, 3> &Lists,
               const std::function<std::optional<QString>(const QString &Field)> &FieldText);

} // namespace KestrabaseReports
