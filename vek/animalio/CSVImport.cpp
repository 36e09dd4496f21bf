/*
 * Takes an animal file from disk to the matching engine in steps that share one TCSVImportState.
 * Loading splits the text into headings, data lines and a layout with a row per heading; the user
 * or a saved format then gives the rows types and fields. BuildImportColumns checks the layout and
 * maps file columns to key, pregnancy and treatment slots, and cuts the lines of fixed width
 * files. Continue runs it and calls Engine, while LoadWizardAnimals reads the maps it left behind.
 * The maps hold column places from 0, with -1 for none; FieldPosition counts from 1.
 */
#include "vek/animalio/CSVImport.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Delimited.h"
#include "platform/rtl/TextFiles.h"
#include "vek/animalio/ImportText.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/CSVLines.h"
#include "vek/base/Progress.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace CSVImport {

namespace {

const QString kProblem = QStringLiteral("Problem");

void Problem(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, kProblem, Text, VekMessage::mkError, VekMessage::taCenter);
}

bool SameText(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ReadImportFileText(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, f.errorString()));
    // The size is tested before readAll, so a huge file is refused without being loaded. readAll
    // cannot report an error itself, so the error state is tested afterwards; otherwise a read
    // that broke off would pass as a shorter file.
    if (f.size() > kMaxFileBytes)
        throw EInOutError(QStringLiteral("Cannot import file \"%1\". It is larger than 1 GB.").arg(FileName));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, f.errorString()));
    return ImportText::DecodeImportBytes(bytes, FileName);
}

QStringList ReadImportFile(const QString &FileName)
{
    return TextFiles::SplitLines(ReadImportFileText(FileName));
}

// In "Date: 5/3/2021" the slashes are at 7 and 9, so the day is read from 5 and 6, the month from
// 8 and 9 and the year from 10 to 13. Date is set only on success, so the caller's value survives
// a line without a usable date.
bool TruTestDate(const QString &Line, TDateTime &Date)
{
    // The first two slashes from the sixth character on.
    const int q = int(Line.indexOf(u'/', 5));
    if (q < 0)
        return false;
    const int r = int(Line.indexOf(u'/', q + 1));
    if (r < 0)
        return false;
    // Skips anything in the range that is not 0 to 9, so one-digit days and months work: the space
    // before the 5 and the slash after the 3 drop out. No digits at all give 0, which is refused
    // below.
    const auto digits = [&](int From, int Count) {
        QString s;
        for (int i = From; i < From + Count; ++i)
            if (i >= 0 && i < Line.size() && Line[i].isDigit() && Line[i].unicode() < 128)
                s += Line[i];
        return s.toInt();
    };
    const int day = digits(q - 2, 2), month = digits(q + 1, 2), year = digits(r + 1, 4);
    if (day == 0 || month == 0 || year == 0)
        return false;
    TDateTime date = 0;
    if (!SysUtils::TryEncodeDate(year, month, day, date))
        return false;
    Date = date;
    return true;
}

const QStringList &PregnancyFieldNames()
{
    // A name's place is its slot in PregColumns, so the order is fixed: PregTestDate is 4, the
    // slot BuildImportColumns tests. The empty name at 0 matches rows without a field, which the
    // test for a place above 0 then leaves out.
    static const QStringList names{QString(),
                                   QStringLiteral("VisualID"),
                                   QStringLiteral("ElectronicID"),
                                   QStringLiteral("Pregnant"),
                                   QStringLiteral("PregTestDate"),
                                   QStringLiteral("TimeOfPaturition"),
                                   QStringLiteral("Embryo"),
                                   QStringLiteral("FoetalAge"),
                                   QStringLiteral("Weight")};
    return names;
}

const QStringList &TreatmentFieldNames()
{
    // The places are slots of TreatColumns, which LoadWizardAnimals reads by number, so moving a
    // name here means changing the numbers there.
    static const QStringList names{QString(), QStringLiteral("Operation"), QStringLiteral("Consumable"),
                                   QStringLiteral("Rate Per Head"), QStringLiteral("Batch Number")};
    return names;
}

QStringList OfferedPregnancyFields()
{
    return {QStringLiteral("ElectronicID"), QStringLiteral("Embryo"),   QStringLiteral("Pregnant"),
            QStringLiteral("PregTestDate"), QStringLiteral("VisualID"), QStringLiteral("Weight")};
}

QStringList ColumnTypes(bool WizardPage)
{
    QStringList types{QStringLiteral("Animal"),      QStringLiteral("Trait"),
                      QStringLiteral("Trait Date"),  QStringLiteral("Weight"),
                      QStringLiteral("Weight Date"), QStringLiteral("Breed Value"),
                      QStringLiteral("Breed Value Date"), QStringLiteral("Performance Group"),
                      QStringLiteral("Performance Group Date")};
    if (WizardPage)
        types << QStringLiteral("Veterinary Treatments");
    return types;
}

TCSVImportState::TCSVImportState(int ImportType)
{
    ResetMaps();
    SetImportType(ImportType);
    // The lambda holds this and reads FormatID, FLinesBefore, PregColumns and MatingID when it is
    // called, so the engine gets their values at import time and not those of construction.
    Engine = [this](TIncomingList &Records, const QString &File, const QString &Caption, const std::array<int, 4> &Keys,
                    TDateTime Date, TColumnList &Columns, const std::array<const TCSVVIDObj *, 3> &Parts, int Type,
                    bool Duplicates) {
        return ImportMatching::ImportCSVAnimalData(Records, File, Caption, Keys, Date, Columns, Parts, Type, Duplicates,
                                                   FormatID, FLinesBefore, PregColumns, MatingID);
    };
}

void TCSVImportState::ResetMaps()
{
    KeyColumns.fill(-1);
    PregColumns.fill(-1);
    TreatColumns.fill(-1);
}

void TCSVImportState::SetImportType(int Type)
{
    FImportType = Type;
    // Fixed width rows are ranges, not headings of the file, so rows left from another type are
    // thrown away. Choosing Tru-Test with a file loaded reads the headings again from the new
    // line, which resets the layout.
    if (Type == itFixedWidth)
        Layout.clear();
    if (Type == itTruTest)
        SetLinesBefore(4, false);
}

bool TCSVImportState::LoadCSVFile(const QString &Name)
{
    // A file refused or empty changes nothing.
    QString text = ReadImportFileText(Name);
    QStringList lines = TextFiles::SplitLines(text);
    // Finds the last line with content, so that empty lines at the end do not decide the file type
    // below.
    int last = int(lines.size()) - 1;
    while (last >= 0 && lines[last].isEmpty())
        --last;
    if (!lines.isEmpty() && last < 0)
        throw Exception(QStringLiteral("The file \"%1\" holds no data: every line is empty.").arg(Name));
    const QFileInfo info(Name);
    FileName = info.absoluteFilePath();
    FFileSize = info.size();
    FFileModified = info.lastModified();
    FileText = std::move(text);
    FileLines = std::move(lines);
    VIDTag.Disable();
    VIDYear.Disable();
    VIDNumber.Disable();
    // That line chooses between two types: without a comma a delimited file becomes fixed width,
    // with one a fixed width file becomes delimited. When only the first line has content the
    // chosen type stays, and pregnancy and Tru-Test files keep theirs in any case.
    if (last > 0) {
        if (FImportType == itDelimited && !FileLines[last].contains(u','))
            SetImportType(itFixedWidth);
        else if (FImportType == itFixedWidth && FileLines[last].contains(u','))
            SetImportType(itDelimited);
    }
    // A new file starts at its first line, a Tru-Test file four lines down.
    FLinesBefore = FImportType == itTruTest ? std::min(4, MaxLinesBefore()) : 0;
    // A new file has no saved format yet. NewFile makes Continue offer to save the layout until
    // LoadFormat or SaveFormat clears it.
    FormatID = -1;
    NewFile = true;
    if (FImportType == itTruTest && FileLines.size() > 2 &&
        FileLines[2].startsWith(QLatin1String("Date:"), Qt::CaseInsensitive))
        TruTestDate(FileLines[2], DefaultDate);
    if (FImportType == itFixedWidth)
        return true;
    Loading = true;
    const bool read = ReadColumnHeadings(true);
    Loading = false;
    return read;
}

bool TCSVImportState::FileUnchanged() const
{
    const QFileInfo info(FileName);
    return info.exists() && info.size() == FFileSize && info.lastModified() == FFileModified;
}

void TCSVImportState::SetLinesBefore(int Value, bool ByUser)
{
    // Without a file there is no upper limit to apply, so the 4 set for Tru-Test at construction
    // is kept; a negative value becomes 0 either way.
    FLinesBefore = std::clamp(Value, 0, FileLines.isEmpty() ? std::max(0, Value) : MaxLinesBefore());
    if (FImportType != itFixedWidth && !FileLines.isEmpty())
        ReadColumnHeadings(!ByUser);
}

bool TCSVImportState::ReadColumnHeadings(bool Reset)
{
    // Without Reset each row keeps its type and field and takes the new heading at its place. If
    // the new heading line is shorter, the rows beyond it stay with an empty title, and
    // BuildImportColumns refuses them because they have no heading.
    if (Reset) {
        Layout.clear();
        AssignmentsChanged = false;
    } else
        for (CSVFormats::TLayoutRow &row : Layout)
            row.Title.clear();
    Headings.clear();
    HeadingColumns.clear();
    DataLines.clear();
    OddLines.clear();
    if (FileLines.isEmpty() || FLinesBefore >= FileLines.size())
        return false;
    // The heading line's and the lines after it: a quoted value may hold line ends.
    QList<QStringList> records = Delimited::SplitRecords(ImportText::TextFromLine(FileText, FLinesBefore));
    Headings = records.value(0);
    HeadingColumns.assign(size_t(Headings.size()), std::nullopt);
    for (qsizetype i = 1; i < records.size(); ++i) {
        if (records[i].isEmpty())
            continue;
        TDataLine line;
        line.Record.Values = std::move(records[i]);
        // The index is taken before the line is added, so it is the line's own. With three
        // headings and records of 3, 2 and 3 values OddLines becomes {1}. The list is ascending,
        // which DropShortLines needs.
        if (line.Record.Values.size() != Headings.size())
            OddLines.push_back(int(DataLines.size()));
        DataLines.push_back(std::move(line));
    }
    for (qsizetype i = 0; i < Headings.size(); ++i) {
        if (size_t(i) >= Layout.size()) {
            CSVFormats::TLayoutRow row;
            row.FieldPosition = int(i) + 1;
            Layout.push_back(row);
        }
        Layout[size_t(i)].Title = Headings[i];
    }
    return true;
}

void TCSVImportState::SetRowType(int Row, const QString &Type)
{
    CSVFormats::TLayoutRow &row = Layout.at(size_t(Row));
    const QString before = row.Type;
    // Both weight types have a single field, so it is filled in here. Any other change of type
    // clears the field, which belonged to the old type. This must come before the table name is
    // worked out below, since that is derived from Field.
    if (Type == QLatin1String("Weight") || Type == QLatin1String("Weight Date"))
        row.Field = QStringLiteral("Weight");
    else if (Type != before)
        row.Field.clear();
    row.Type = Type;
    row.TypeID = CSVFormats::TypeIDOfText(Type);
    if (!Type.isEmpty() && Type != before && !Loading)
        AssignmentsChanged = true;
    if (!Loading)
        row.TableFieldName =
            row.Type == QLatin1String("Animal") ? CSVLines::GetAnimalFieldName(row.Field, FFieldNames) : row.Field;
}

void TCSVImportState::SetRowField(int Row, const QString &Field)
{
    // Set the type before the field: SetRowType clears the field when the type changes, and the
    // table name worked out here depends on the type.
    CSVFormats::TLayoutRow &row = Layout.at(size_t(Row));
    if (!Field.isEmpty() && Field != row.Field && !Loading)
        AssignmentsChanged = true;
    row.Field = Field;
    if (!Loading)
        row.TableFieldName = row.Field.isEmpty()                  ? QString()
                             : row.Type == QLatin1String("Animal") ? CSVLines::GetAnimalFieldName(row.Field, FFieldNames)
                                                                   : row.Field;
}

void TCSVImportState::AddLayoutRow()
{
    CSVFormats::TLayoutRow row;
    row.FieldPosition = int(Layout.size()) + 1;
    Layout.push_back(row);
}

void TCSVImportState::RemoveLayoutRow(int Row)
{
    if (Row < 0 || size_t(Row) >= Layout.size())
        return;
    Layout.erase(Layout.begin() + Row);
    // FieldPosition is the row's place from 1, so later rows move up: removing the second of three
    // turns 1, 3 into 1, 2.
    for (size_t i = 0; i < Layout.size(); ++i)
        Layout[i].FieldPosition = int(i) + 1;
}

void TCSVImportState::LoadFormat(int ID)
{
    Loading = true;
    FormatID = ID;
    // Merging goes by title, so the headings must have been read first; rows the format does not
    // name keep their type and field. Both flags are cleared afterwards so that Continue does not
    // ask to save what was just loaded.
    CSVFormats::LoadFormatColumns(ID, Layout, true);
    Loading = false;
    NewFile = AssignmentsChanged = false;
}

void TCSVImportState::SaveColumnsToFormat()
{
    Loading = true;
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            CSVFormats::DeleteFormatRows(QStringLiteral("SA_CSVColumns"), FormatID);
            int order = 0;
            for (const CSVFormats::TLayoutRow &row : Layout) {
                // A row without a field is no column of the format.
                if (row.Title.isEmpty() || row.Field.isEmpty())
                    continue;
                if (FImportType == itFixedWidth && (row.StartingPosition.isNull() || row.EndingPosition.isNull()))
                    continue;
                // The counter rises only for rows that are written: if the third of four is
                // skipped, the others get 1, 2 and 3. An empty position becomes 0 here, which
                // AddFormatColumn stores as NULL.
                CSVFormats::AddFormatColumn(FormatID, row.Type, row.Field, 0, row.Title, 0, QString(), ++order,
                                            row.TableFieldName, row.StartingPosition.toInt(),
                                            row.EndingPosition.toInt());
            }
        });
    } catch (...) {
        // Loading has to be cleared on an error too, or later edits would not be noticed.
        // AssignmentsChanged is left as it was, so unsaved changes are still known.
        Loading = false;
        throw;
    }
    Loading = false;
    AssignmentsChanged = false;
}

bool TCSVImportState::SaveFormat()
{
    Loading = true;
    const bool valid = FImportType == itDelimited    ? CSVFormats::ValidateDelimitedRows(Layout, false)
                       : FImportType == itFixedWidth ? CSVFormats::ValidateFixedWidthRows(Layout, false)
                                                     : true;
    Loading = false;
    if (!valid)
        return false;
    // Reset first, so that nothing is written when the screen is not found. NewFile is cleared
    // whatever the screen answers, so Continue does not offer to save the same layout again.
    FormatID = -1;
    const ScafoldCommands::TScreen dialog =
        ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowSavedImportFormats">());
    if (dialog)
        FormatID = dialog({true, FImportType}).toInt();
    NewFile = false;
    if (FormatID < 0)
        return false;
    SaveColumnsToFormat();
    return true;
}

bool TCSVImportState::BuildImportColumns(bool &DateNeeded)
{
    // Clears Loading on every way out of the method, the early returns and exceptions included.
    struct TLoading {
        bool &Flag;
        ~TLoading() { Flag = false; }
    } loading{Loading};
    Loading = true;
    const QString caption = SourceCaption();
    if (FImportType == itFixedWidth) {
        if (Layout.empty()) {
            Problem(caption, QStringLiteral("You must define at least one fixed width field."));
            return false;
        }
        // The presence checks come first because the later ones pass over null positions. A
        // failing check has already shown its message, so nothing is added here.
        for (auto check : {&CSVFormats::CheckStartsPresent, &CSVFormats::CheckEndsPresent,
                           &CSVFormats::CheckEndsNotBeforeStarts, &CSVFormats::CheckEndsBeforeNextStarts,
                           &CSVFormats::CheckStartsAscending, &CSVFormats::CheckEndsAscending,
                           &CSVFormats::CheckPositionsPositive})
            if (!check(Layout))
                return false;
        // For fixed width files the headings are built from the row titles in the loop below;
        // without the clearing a second call would add them again.
        Headings.clear();
        HeadingColumns.clear();
    }
    DateNeeded = false;
    ResetMaps();
    std::vector<size_t> compared;
    for (size_t i = 0; i < Layout.size(); ++i) {
        const CSVFormats::TLayoutRow &row = Layout[i];
        if (FImportType == itFixedWidth) {
            Headings << row.Title;
            HeadingColumns.emplace_back(std::nullopt);
        }
        if (i >= size_t(Headings.size())) {
            Problem(caption, QStringLiteral("Number of header columns does not match number of data columns"));
            return false;
        }
        const QString target = row.TableFieldName.isEmpty() ? row.Field : row.TableFieldName;
        HeadingColumns[i] = TCSVObj(row.Type, int(i) + 1, target);
        // Pregnancy rows are recognised by their field alone in the tests below, so a missing type
        // is no error for them.
        if (FImportType != itPregTests && row.Type.isEmpty() != row.Field.isEmpty()) {
            Problem(caption, QStringLiteral("\"%1\" cannot be empty if \"%2\" has a value").arg(row.Field, row.Type));
            return false;
        }
        // Makes Continue insist on DefaultDate. The type is compared as a whole, so a Trait Date
        // column alone does not ask for one, while a Trait column does even with a Trait Date
        // column beside it.
        if (!WizardPage && !DateNeeded)
            for (const char *t : {"Trait", "Weight", "Breed Value", "Performance Group"})
                if (SameText(row.Type, QLatin1String(t)) || SameText(row.TableFieldName, QLatin1String("FateName")))
                    DateNeeded = true;
        if (!row.Type.isEmpty() || !row.Field.isEmpty()) {
            // Only rows with a type or a field are compared, so unused columns do not clash. The
            // type must match as well: Weight and Weight Date both carry the field Weight and may
            // stand side by side, while a second Weight column is refused.
            for (size_t j : compared) {
                const CSVFormats::TLayoutRow &other = Layout[j];
                const QString otherTarget = other.TableFieldName.isEmpty() ? other.Field : other.TableFieldName;
                if (SameText(row.Type, other.Type) &&
                    (SameText(row.Field, other.Field) || SameText(row.TableFieldName, otherTarget))) {
                    Problem(caption, QStringLiteral("%1 field \"%2\" is already selected").arg(row.Type, row.Field));
                    return false;
                }
            }
            compared.push_back(i);
        }
        // The slots of KeyColumns are 1 for the visual ID, 2 for the electronic ID and 3 for the
        // computer ID. The first two names are accepted with or without a space.
        if (FImportType == itPregTests || row.Type == QLatin1String("Animal")) {
            if (SameText(row.Field, QLatin1String("VisualID")) || SameText(row.Field, QLatin1String("Visual ID")))
                KeyColumns[1] = int(i);
            else if (SameText(row.Field, QLatin1String("ElectronicID")) ||
                     SameText(row.Field, QLatin1String("Electronic ID")))
                KeyColumns[2] = int(i);
            else if (SameText(row.Field, QLatin1String("ComputerID")))
                KeyColumns[3] = int(i);
        }
        if (FImportType == itPregTests) {
            const qsizetype at = PregnancyFieldNames().indexOf(row.Field);
            if (at > 0)
                PregColumns[size_t(at)] = int(i);
        } else if (FImportType == itDelimited) {
            const qsizetype at = TreatmentFieldNames().indexOf(row.Field);
            if (at > 0)
                TreatColumns[size_t(at)] = int(i);
        }
    }
    // Has to come before the tag loop, which reads DataLines; the ranges have passed their checks
    // by now.
    if (FImportType == itFixedWidth)
        SplitFixedWidthLines();
    if (KeyColumns[1] < 0 && KeyColumns[2] < 0 && KeyColumns[3] < 0) {
        Problem(caption, QStringLiteral("Cannot import animal data without a key field"));
        return false;
    }
    // Tags are renewed on each call and stay empty without a Visual ID column. A line too short to
    // reach that column refuses the whole import; one that is short only in later columns passes
    // and is left to DropShortLines.
    for (TDataLine &line : DataLines) {
        line.Tag.clear();
        if (KeyColumns[1] < 0)
            continue;
        if (KeyColumns[1] >= line.Record.ColumnCount()) {
            Problem(caption, QStringLiteral("Cannot import animal data.  Invalid number of columns.\n"
                                            "The line \"%1\" has no value in the Visual ID column.")
                                 .arg(line.Record.Values.join(u',')));
            return false;
        }
        line.Tag = line.Record.Values[KeyColumns[1]];
    }
    if (FImportType == itPregTests && PregColumns[4] < 0)
        DateNeeded = true;
    return true;
}

void TCSVImportState::SplitFixedWidthLines()
{
    // Cuts afresh from FileLines on each call, so changed ranges take effect. OddLines stays empty
    // because there is no heading line to count against, so DropShortLines then removes nothing.
    DataLines.clear();
    OddLines.clear();
    std::vector<std::pair<int, int>> positions;
    for (const CSVFormats::TLayoutRow &row : Layout)
        positions.emplace_back(row.StartingPosition.toInt(), row.EndingPosition.toInt());
    for (QStringList &values : ImportText::SplitFixedWidth(FileLines, FLinesBefore, positions)) {
        TDataLine line;
        line.Record.Values = std::move(values);
        DataLines.push_back(std::move(line));
    }
}

void TCSVImportState::DropShortLines()
{
    // The number of values a line needs to reach the last column with a type. With types on the
    // first and fourth of six columns it is 4: an odd line of 3 values is dropped and one of 4
    // stays.
    int last = 0;
    for (size_t i = 0; i < HeadingColumns.size(); ++i)
        if (HeadingColumns[i] && !HeadingColumns[i]->ColumnType.isEmpty())
            last = int(i) + 1;
    for (auto it = OddLines.rbegin(); it != OddLines.rend(); ++it)
        if (size_t(*it) < DataLines.size() && DataLines[size_t(*it)].Record.ColumnCount() < last)
            DataLines.erase(DataLines.begin() + *it);
    OddLines.clear();
}

QString TCSVImportState::SourceCaption() const
{
    switch (FImportType) {
    case itFixedWidth:
        return QStringLiteral("From Fixed Width File");
    case itPregTests:
        return QStringLiteral("Pregnancy Tests From CSV File");
    case itTruTest:
        return QStringLiteral("Tru-Test data from CSV File");
    default:
        return QStringLiteral("From CSV File");
    }
}

bool TCSVImportState::Continue()
{
    const QString caption = SourceCaption();
    if (!FileName.isEmpty() && !FileUnchanged()) {
        Problem(caption, QStringLiteral("The file \"%1\" has been changed or removed since it was read. Please "
                                        "select it again.")
                             .arg(FileName));
        return false;
    }
    bool dateNeeded = false;
    if (!BuildImportColumns(dateNeeded))
        return false;
    if (dateNeeded && (DefaultDate == 0 || DefaultDate < SysUtils::EncodeDate(1960, 1, 1))) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify a valid date in Step 4) before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    // Needs the column types BuildImportColumns has just set, and must come before the records
    // below take pointers into DataLines, because erasing moves lines.
    DropShortLines();
    if (FImportType == itPregTests && MatingID < 0) {
        VekMessage::ShowMessageBox(caption, QStringLiteral("Please Note"),
                                   QStringLiteral("Please specify a reproductive season in Step 5) before proceeding."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    if (!NewFile && AssignmentsChanged) {
        const int answer = VekMessage::AskYesNoCancelYesDefault(
            caption, QStringLiteral("Import Format"), QStringLiteral("Would you like to save changes to this import format?"),
            VekMessage::mkQuestion, VekMessage::taCenter);
        if (answer == VekMessage::mrCancel)
            return false;
        if (answer == VekMessage::mrYes) {
            // Without a current format the layout goes into a format chosen as for a new file.
            if (FormatID >= 0)
                SaveColumnsToFormat();
            else
                SaveFormat();
        }
    }
    // The question above needs NewFile to be false, so at most one of the two is put. Only Cancel
    // stops the import; it goes on after No, and also when SaveFormat ends without saving.
    if (NewFile) {
        const int answer = VekMessage::AskYesNoCancelYesDefault(
            caption, QStringLiteral("Save Import Format"), QStringLiteral("Would you like to save this import format?"),
            VekMessage::mkQuestion, VekMessage::taCenter);
        if (answer == VekMessage::mrCancel)
            return false;
        if (answer == VekMessage::mrYes)
            SaveFormat();
    }
    // Spaces are taken out in the records themselves, so "982 0001" reaches the engine as
    // "9820001". A line may end before this column, hence the length test.
    const int eid = KeyColumns[2];
    if (eid >= 0)
        for (TDataLine &line : DataLines)
            if (eid < line.Record.ColumnCount())
                line.Record.Values[eid].remove(u' ');
    // Each entry points into DataLines, so that vector must not grow, shrink or be rebuilt until
    // Engine returns.
    TIncomingList records;
    records.reserve(DataLines.size());
    for (TDataLine &line : DataLines)
        records.push_back({line.Tag, &line.Record});
    TColumnList columns;
    // Each heading gets an entry, a blank one where no layout row covers it, so that places in
    // columns match places in a record.
    for (qsizetype i = 0; i < Headings.size(); ++i) {
        const TCSVObj column = HeadingColumns[size_t(i)].value_or(TCSVObj(QString(), int(i) + 1, QString()));
        columns.push_back({column.FieldName, column});
    }
    return Engine(records, FileName, caption, KeyColumns, DefaultDate, columns, {&VIDTag, &VIDYear, &VIDNumber},
                  FImportType, ImportDuplicates);
}

int TCSVImportState::LoadWizardAnimals(TAnimalList &Animals, int JobNo, TDateTime JobDate, TProgress *Progress)
{
    Animals.Clear();
    // Takes the first key present in the order visual, electronic, computer ID, from the maps
    // BuildImportColumns filled. With no key column tagColumn is -1, so value gives an empty text
    // and every line is skipped.
    int tagColumn = KeyColumns[1], kind = CSVLines::tkVisualID;
    if (tagColumn < 0 && KeyColumns[2] >= 0) {
        tagColumn = KeyColumns[2];
        kind = CSVLines::tkElectronicID;
    } else if (tagColumn < 0) {
        tagColumn = KeyColumns[3];
        kind = CSVLines::tkComputerID;
    }
    const bool treatments = HasTreatments();
    if (treatments)
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM LS_TreatmentCSV"), {}, dbUtil::CurrentWorkAlias);
    // A value of the line's column; empty beyond the line's end.
    const auto value = [](const TDataLine &Line, int Column) {
        return Column >= 0 && Column < Line.Record.ColumnCount() ? Line.Record.Values[Column].trimmed() : QString();
    };
    // An empty text is stored as NULL, a longer one cut to its column.
    const auto text = [](const QString &Text) { return Text.isEmpty() ? QVariant() : QVariant(SysUtils::LeftChars(Text, 50)); };
    QSet<QString> written;
    int rows = 0;
    if (Progress) {
        Progress->setText(QString());
        Progress->setMaximum(int(DataLines.size()));
    }
    for (const TDataLine &line : DataLines) {
        if (Progress)
            Progress->step();
        const QString tag = value(line, tagColumn);
        if (tag.isEmpty())
            continue;
        auto animal = std::make_unique<TAnimalObj>();
        if (!CSVLines::LoadAnimalByTag(kind, tag, *animal)) {
            if (kind == CSVLines::tkVisualID)
                animal->VisualID = tag;
            else if (kind == CSVLines::tkElectronicID)
                animal->ElectronicID = tag;
        }
        // The list owns the animal from here on, so the pointer must not be used afterwards. The
        // tests below skip only the treatment; a line without an operation has still added its
        // animal.
        Animals.AddAnimal(std::move(animal));
        if (!treatments)
            continue;
        const QString operation = value(line, TreatColumns[1]);
        if (operation.isEmpty())
            continue;
        const QString consumable = value(line, TreatColumns[2]), batch = value(line, TreatColumns[4]);
        bool isNumber = false;
        double rate = value(line, TreatColumns[3]).toDouble(&isNumber);
        if (!isNumber || !std::isfinite(rate))
            rate = 0;
        // Texts are cut as they are stored, so two that differ only after the 50th character count
        // as one row. The null character between the parts keeps "AB" with "C" apart from "A" with
        // "BC", and rewriting the number makes 2.50 and 2.5 equal.
        const QString key = QStringList{SysUtils::LeftChars(operation, 50), SysUtils::LeftChars(batch, 50), QString::number(rate, 'g', 15),
                                        SysUtils::LeftChars(consumable, 50)}
                                .join(QChar(0));
        if (written.contains(key))
            continue;
        written.insert(key);
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LS_TreatmentCSV (CSVOperation, CSVBatchNo, RatePerHead, "
                                            "CSVConsumable) VALUES (:Operation, :Batch, :Rate, :Consumable)"),
                             {{QStringLiteral("Operation"), text(operation)},
                              {QStringLiteral("Batch"), text(batch)},
                              {QStringLiteral("Rate"), rate},
                              {QStringLiteral("Consumable"), text(consumable)}},
                             dbUtil::CurrentWorkAlias);
        ++rows;
    }
    if (Progress)
        Progress->setText(QStringLiteral("Finding Animals Whereabouts..."));
    // Runs once, after the list is complete. The number returned counts the distinct treatments
    // written, not the animals.
    Animals.RefreshWhereabouts(JobNo, Progress, JobDate);
    return rows;
}

} // namespace CSVImport
