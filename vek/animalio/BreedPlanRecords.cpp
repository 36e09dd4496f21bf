/*
 * Cuts the lines of four kinds of fixed-width text file into records held in memory. The layouts
 * give the columns in file order, SplitFixedWidth walks a layout along a line to get one trimmed
 * field per column, and ReadLines chooses the layout by data type, gathers the fields and keys
 * them by an ident column. A field's place in a record is its column's place in the layout, and
 * the import writers address columns by that place, so adding, dropping or moving a column shifts
 * numbers used elsewhere.
 */
#include "vek/animalio/BreedPlanFiles.h"

// The layouts and the readers of the fixed-width files: text in, records out, no database (the fuzz target builds
// them alone).

#include <QHash>

#include <algorithm>

namespace BreedPlanFiles {

namespace {

// A column: width, caption, type letter (N number, T text, L list code, B yes/no, D date), list codes, unit and
// range.
TTraitInfoRec C(int Width, const char *Caption = "", char Type = 'T', const char *Codes = "", const char *Unit = "",
                int From = 0, int To = 0)
{
    TTraitInfoRec r;
    r.Width = Width;
    r.DataLength = Width;
    // An empty caption marks a column that takes up width but never becomes a trait: LayoutTraits
    // in the writers skips columns without a long name.
    r.LongName = QString::fromLatin1(Caption);
    // The numbers are those the writers switch on: 0 number, 1 text, 2 list, 3 yes/no, 4 date. A
    // letter not tested here ends as 1, text.
    r.TraitType = Type == 'N' ? 0 : Type == 'L' ? 2 : Type == 'B' ? 3 : Type == 'D' ? 4 : 1;
    r.ListCodes = QString::fromLatin1(Codes);
    r.Unit = QString::fromLatin1(Unit);
    r.RangeFrom = From;
    r.RangeTo = To;
    return r;
}

TTraitInfoRec Pct(int Width, const char *Caption)
{
    return C(Width, Caption, 'N', "", "%");
}

} // namespace

const QStringList &DataTypeNames()
{
    static const QStringList names{QStringLiteral("Animals"), QStringLiteral("EBV's"), QStringLiteral("Weights"),
                                   QStringLiteral("Abattoir Carcass Data")};
    return names;
}

// The two numberings run in the same order one apart, so data type 0 gives kind 1; inserting a
// value in one needs the same in the other.
int ImportKind(int DataType)
{
    return DataType + 1;
}

// Column index 2, the 19 characters from offset 15 (8 + 7), is the key ReadLines uses. The last
// column, number 38 counted from 1, has no caption because AnimalDetails stores it as the birth
// date and not as a trait.
const TTraitLayout &AnimalLayout()
{
    static const TTraitLayout layout{
        C(8, "Society Code"), C(7, "Owner Herd"), C(19), C(9, "ABRI Key", 'N'), C(7, "Breeder Herd"), C(11),
        C(20, "Name Prefix"), C(20, "Name Suffix"), C(1), C(1, "Registration Status"),
        C(1, "Number in Birth", 'N'), C(1, "By AI", 'L', "Y,A,N,P,H,"), C(1, "By ET", 'L', "Y,N,"),
        C(1, "Horn Status", 'L', "H,P,S,D,U,"), C(8, "Blood Case No."), C(8, "Breed"), C(2, "Colour"),
        C(2, "Grade"), C(1, "Appendix"), C(10, "Society No."), C(1, "Calving Season", 'N'),
        C(2, "Calving Year", 'N'), C(4, "Left Eye Pigment", 'N', "", "%"), C(4, "Right Eye Pigment", 'N', "", "%"),
        C(9, "Sire ABRI Key", 'N'), C(9, "Dam ABRI Key", 'N'), C(9, "Recip. Dam ABRI Key", 'N'),
        C(9, "Foster Dam ABRI Key", 'N'), C(1, "Fate Code"), C(8, "Fate Date", 'D'), C(8, "Record Date", 'D'),
        C(8, "Registration Date", 'D'), C(8, "Mating Date", 'D'), C(8), C(8), C(8), C(8, "Purchase Date", 'D'),
        C(8)};
    return layout;
}

// ReadLines looks at the first two columns only: the letter that marks the file and the version,
// which decides the columns of the detail lines.
const TTraitLayout &EBVHeaderLayout()
{
    static const TTraitLayout layout{C(1), C(5), C(7), C(7), C(1), C(8), C(5), C(10),
                                     C(32), C(32), C(32), C(32), C(32), C(32)};
    return layout;
}

// EBVDetailColumnPresent names columns of this list by index: 46 is the mature cow weight EBV, 63
// the net feed efficiency ACC, 64 the 15 wide column without a caption and 65 the docility EBV. A
// change in the order here must be carried over there.
const TTraitLayout &EBVDetailLayout()
{
    static const TTraitLayout layout{
        C(19), C(2, "Calving Year"), C(1), C(1), C(1, "Registration Status"), C(1, "Owner Herd"), C(19), C(1), C(1),
        C(5, "Birth Weight EBV", 'N'), C(4, "200 Day Milk EBV", 'N'), C(4, "200 Day Growth EBV", 'N'),
        C(4, "400 Day Weight EBV", 'N'), C(4, "600 Day Weight EBV", 'N'), C(4, "900 Day Weight EBV", 'N'),
        C(4, "Maternal Value EBV", 'N'), C(5, "Birth Weight Maternal EBV", 'N'), C(5, "Gestation Length EBV", 'N'),
        C(5, "Scrotal Size EBV", 'N'), C(5, "Days To Calving EBV", 'N'), C(5, "Rib Fat EBV", 'N'),
        C(5, "Rump Fat EBV", 'N'), C(5, "Eye Muscle Area EBV", 'N'), C(5, "ETMY EBV", 'N'), Pct(5, "EMY% EBV"),
        C(5, "Calving Ease Direct EBV", 'N'), C(5, "Calving Ease Maternal EBV", 'N'), Pct(2, "Birth Weight ACC"),
        Pct(2, "200 Day Milk ACC"), Pct(2, "200 Day Growth ACC"), Pct(2, "400 Day Growth ACC"),
        Pct(2, "600 Day Weight ACC"), Pct(2, "900 Day Weight ACC"), Pct(2, "Maternal Value ACC"),
        Pct(2, "Birth Weight Maternal ACC"), Pct(2, "Gestation Length ACC"), Pct(2, "Scrotal Size ACC"),
        Pct(2, "Days To Calving ACC"), Pct(2, "Rib Fat ACC"), Pct(2, "Rump Fat ACC"), Pct(2, "Eye Muscle Area ACC"),
        Pct(2, "ETMY ACC"), Pct(2, "EMY% ACC"), Pct(2, "Calving Ease Direct ACC"), Pct(2, "Calving Ease Maternal ACC"),
        C(4, "Calving Year (Long)", 'N'), C(4, "Mature Cow Weight EBV", 'N'), C(4, "Carcass Weight EBV", 'N'),
        C(5, "Carcass Rib Fat EBV", 'N'), C(5, "Carcass Rump Fat EBV", 'N'), C(5, "Carcass EMA EBV", 'N'),
        C(5, "Carcass Retail Beef Yield EBV", 'N'), C(5, "Carcass Intramuscular Fat EBV", 'N'),
        C(5, "Carcass Tenderness EBV", 'N'), C(5, "Net Feed Efficiency EBV", 'N'), Pct(2, "Mature Cow Weight ACC"),
        Pct(2, "Carcass Weight ACC"), Pct(2, "Carcass Rib Fat ACC"), Pct(2, "Carcass Rump Fat ACC"),
        Pct(2, "Carcass EMA ACC"), Pct(2, "Carcass Retail Beef Yield ACC"), Pct(2, "Carcass Intramuscular Fat ACC"),
        Pct(2, "Carcass Tenderness ACC"), Pct(2, "Net Feed Efficiency ACC"), C(15), C(4, "Docility EBV", 'N'),
        Pct(2, "Docility ACC"), C(5, "Net Feed Intake EBV", 'N'), Pct(2, "Net Feed Intake ACC"),
        C(4, "BreedObject Index 1"), C(4, "BreedObject Index 2"), C(4, "BreedObject Index 3"),
        C(4, "BreedObject Index 4"), C(4, "BreedObject Index 5"), C(4, "BreedObject Index 6")};
    return layout;
}

// No captions, since these columns do not become traits. The writers take the date, weight, code
// and group from indexes 4, 5, 6 and 7.
const TTraitLayout &WeightLayout()
{
    static const TTraitLayout layout{C(19), C(19), C(2), C(1), C(8), C(6), C(3), C(3)};
    return layout;
}

// Values captioned as tenths stay in tenths, and so do their ranges: the pH range of 45 to 80 is
// compared with the digits as they stand in the file, with no decimal point put in.
const TTraitLayout &CarcassLayout()
{
    static const TTraitLayout layout{
        C(1), C(7), C(19), C(6, "Abattoir Establishment Number"), C(8, "Slaughter Date", 'D'), C(3, "Kill Group"),
        C(1, "Effective Electrical Stimulation", 'L', "N,L,H,"), C(4, "Works Body No (abattoir)"),
        C(1, "Dentition - permanent incisors"), C(3, "Dentition Category"), C(1, "Bruising - Left Side"),
        C(1, "Bruising - Right Side"), C(5, "Hot Std Carcass Wt kgs (tenths)", 'N'), C(3, "Hot P8 Fat (mm)"),
        C(1, "Hot P8 site damage flag"), C(2, "Butt Profile/Muscle Score"), C(4, "Cents per Kilo (Hot Wt)", 'N'),
        C(2, "Chiller Quarter Site", 'L', "6,10,12,"), C(3, "Chiller Marble Score (tenths)"),
        C(1, "Chiller Marble Score Flag"), C(2, "Chiller Meat Colour"), C(2, "Chiller Fat Colour"),
        C(1, "Chiller Meat Texture"), C(3, "Chiller Rib Fat Depth (mm)"), C(1, "Chiller Rib Fat damage flag"),
        C(3, "Chiller EMA (sq cms)", 'N'), C(3, "Chill Intramuscular Fat %", 'N'),
        C(1, "Chill I/M Fat Description code"), C(2, "Chiller pH (tenths)", 'N', "", "", 45, 80),
        C(3, "Tenderness (shear force kg) (tenth)", 'N', "", "kg"),
        C(3, "Retail Yield % (tenth)", 'N', "", "%", 400, 800), C(1, "Yield % Description Code"),
        C(5, "Yield kg (tenth)", 'N', "", "kg", 500, 5000), C(1, "Yield kg Description Flag", 'L', "A,E,"),
        C(1, "Market Description Flag", 'L', "D,J,K,"), C(1, "Trim Description Flag", 'L', "0,2,6,9"),
        C(3, "Chiller USDA Grade"), C(3, "Chiller USDA KPH % (tenth)", 'N', "", "%", 5, 50)};
    return layout;
}

bool EBVHeaderColumnPresent(int Column, double Version)
{
    return Column < 8 || Version >= 4.2;
}

bool EBVDetailColumnPresent(int Column, double Version)
{
    if (Column == 64) // never part of the file
        return false;
    if (Column >= 46 && Column <= 63)
        return Version >= 4.0;
    if (Column >= 65)
        return Version >= 4.2;
    return true;
}

// Text that is no number gives 0, which is below both version limits, so such a file is read with
// the shortest set of columns.
double EBVVersion(const QString &Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Returns exactly one field per layout column, whatever the line's length, so callers may index
// the result without a size check. Without a Present function, every column counts as present.
QStringList SplitFixedWidth(const QString &Line, const TTraitLayout &Layout, const std::function<bool(int)> &Present)
{
    QStringList fields;
    fields.reserve(qsizetype(Layout.size()));
    qsizetype pos = 0;
    for (int i = 0; i < int(Layout.size()); ++i) {
        // An absent column gets an empty field but uses up no characters. The fields after it keep
        // their layout index, while the text position stays where the next present column begins.
        if (Present && !Present(i)) {
            fields << QString();
            continue;
        }
        const qsizetype width = Layout[size_t(i)].Width;
        // A line may be short, for instance when trailing blanks were cut. With the weight layout,
        // a line of 20 characters fills column 0, gives column 1 its last character and leaves the
        // rest empty.
        fields << (pos < Line.size() ? Line.mid(pos, width).trimmed() : QString());
        pos += width;
    }
    return fields;
}

namespace {

QString Unreadable(int Number)
{
    return QStringLiteral("An error occured while attempting to read the data for record number %1.  Import "
                          "cannont continue.")
        .arg(Number);
}

// Records owns the new record and List refers to it by a plain pointer. The record lives on the
// heap, so the pointer stays good while Records grows, but not once Out is reset or gone.
TBreedPlanRecord *Add(TReadResult &Out, const QString &Key, QStringList Fields)
{
    auto record = std::make_unique<TBreedPlanRecord>();
    record->Values = std::move(Fields);
    TBreedPlanRecord *raw = record.get();
    Out.Records.push_back(std::move(record));
    Out.List.push_back({Key, raw});
    return raw;
}

} // namespace

TReadOutcome ReadLines(int DataType, const QStringList &Lines, const QString &FileName, TReadResult &Out,
                       const std::function<void()> &Step)
{
    // Out is cleared before any check, so a file refused as empty or in the wrong format leaves no
    // records of an earlier read behind.
    Out = TReadResult();
    TReadOutcome outcome;
    if (Lines.isEmpty()) {
        outcome.Status = rsEmpty;
        outcome.Message = QStringLiteral("The file \"%1\" cannot be imported because it is empty.").arg(FileName);
        return outcome;
    }
    const auto step = [&] {
        if (Step)
            Step();
    };
    switch (DataType) {
    case dtAnimals:
        for (const QString &line : Lines) {
            QStringList fields = SplitFixedWidth(line, AnimalLayout());
            // The key is copied out before the fields are moved into the record; the same order
            // matters in the other cases.
            const QString key = fields[2];
            Add(Out, key, std::move(fields));
            step();
        }
        break;
    case dtEBVs: {
        // The header is split without a version test, as the version is not known yet. That does
        // no harm, because the two columns used stand at the front of the line.
        const QStringList header = SplitFixedWidth(Lines.first(), EBVHeaderLayout());
        if (header[0] != QLatin1String("E")) {
            outcome.Status = rsWrongFormat;
            outcome.Message =
                QStringLiteral("The file \"%1\" is not in the correct format for importing.").arg(FileName);
            return outcome;
        }
        const double version = EBVVersion(header[1]);
        const auto present = [version](int Column) { return EBVDetailColumnPresent(Column, version); };
        // Starts at 1 to pass over the header; a file with nothing but a header ends without
        // records and without an error.
        for (qsizetype i = 1; i < Lines.size(); ++i) {
            QStringList fields = SplitFixedWidth(Lines[i], EBVDetailLayout(), present);
            const QString key = fields[0];
            Add(Out, key, std::move(fields));
            step();
        }
        break;
    }
    case dtWeights: {
        QHash<QString, TBreedPlanRecord *> byIdent; // lower-cased ident -> its record
        for (const QString &line : Lines) {
            QStringList fields = SplitFixedWidth(line, WeightLayout());
            const QString ident = fields[0];
            // One record per ident, whatever its case: lines for "A1", "a1" and "B2" give two
            // records, the first with two weighings and the spelling "A1". The reference into the
            // hash is used up before the next line can insert again.
            TBreedPlanRecord *&entry = byIdent[ident.toLower()];
            // The fields are copied here, not moved, because the same line is also stored as the
            // record's first weighing.
            if (!entry)
                entry = Add(Out, ident, fields);
            entry->Weights.push_back(std::move(fields));
            step();
        }
        break;
    }
    case dtCarcass:
        for (qsizetype i = 0; i < Lines.size(); ++i) {
            QStringList fields = SplitFixedWidth(Lines[i], CarcassLayout());
            if (fields[0] != QLatin1String("D")) {
                // One bad line refuses the whole file: the records read so far are dropped, and
                // the number reported counts lines from 1, so index 4 is record 5.
                Out = TReadResult();
                outcome.Status = rsUnreadable;
                outcome.RecordNumber = int(i) + 1;
                outcome.Message = Unreadable(outcome.RecordNumber);
                return outcome;
            }
            for (QString &f : fields)
                f.truncate(20);
            const QString key = fields[2];
            Add(Out, key, std::move(fields));
            step();
        }
        break;
    default:
        break;
    }
    // Sorted by ident without regard to case. The sort is stable, so lines with equal idents keep
    // their file order; Records itself stays in file order.
    std::stable_sort(Out.List.begin(), Out.List.end(), [](const TIncomingRecord &A, const TIncomingRecord &B) {
        return A.ID.compare(B.ID, Qt::CaseInsensitive) < 0;
    });
    return outcome;
}

} // namespace BreedPlanFiles
