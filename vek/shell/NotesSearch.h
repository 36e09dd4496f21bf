#pragma once
// Finding and printing notes. Many records carry free-text notes; the user searches one kind of notes for a phrase
// (the report marks each occurrence with asterisks) or prints the notes of chosen records of one kind. Both
// reports are listings over a copy of a notes query's text (TNotesDataModule).

#include "platform/rtl/SysUtils.h"
#include "vek/reports/forms/StdListReport.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace NotesSearch {

// The features that decide which kinds of notes are offered.
struct TNotesFeatures {
    bool ConsumablesOrLivestock = false; // chemicals, fertilisers, sundries or livestock
    bool Crops = false;                  // crops or perennial crops
    bool LeafTests = false, SoilTests = false, SapTests = false, WaterTests = false, WaterSources = false;
    bool Machinery = false, Projects = false, Livestock = false;
    bool GPDiary = false;
    bool CropDiaryEdition = false;
};
TNotesFeatures CurrentFeatures();
// The user's word for a paddock (setting "PaddockName", default "Paddock").
QString PaddockWord();

// A kind of notes offered to the user: its caption and the name of its notes query.
struct TNotesSource {
    QString Caption;
    QString Query;
};
// The search dialog's sources, in their fixed order.
QList<TNotesSource> SearchSources(const TNotesFeatures &Features, const QString &PaddockWord);
// The print dialog's sources, before the terminology and the sorting.
QList<TNotesSource> PrintSources(const TNotesFeatures &Features, const QString &PaddockWord);

// Every occurrence of Text (any case) as typed between asterisks; an empty Text marks nothing.
QString MarkFoundText(const QString &Notes, const QString &Text);
// The select list's expression of a column ("FPYStats.Notes" for Notes); Field itself when not listed.
QString SearchedColumn(const QString &QuerySQL, const QString &Field);
// The quoted LIKE pattern that finds Text as typed anywhere in a note: its wildcard characters match themselves.
QString LikePhrase(const QString &Text);
// The query's text with the condition Field LIKE '*Text*' added.
QString SearchSQL(const QString &QuerySQL, const QString &Field, const QString &Text);
// The distinct FoundIn values of a query, in query order.
QStringList FoundInValues(const QString &SQL);

// The default headings of the FoundIn column.
inline const QString DefaultSearchHeading = QStringLiteral("Key Words Found in ...");
inline const QString DefaultPrintHeading = QStringLiteral("Notes From ...");

void ShowSearchedWordsReport(const QString &SearchText, const QString &SQL, const QString &SourceCaption,
                             int FoundInWidth, const QString &FoundInHeading);
void ShowPrintNotesReport(const QString &SQL, const QString &SourceCaption, const QStringList &FoundInList,
                          int FoundInWidth, const QString &FoundInHeading);

void ShowSearchNotes();
void ShowPrintNotes();

// The general-purpose diary's two entries: its notes searched between two dates, and printed for a date range.
void SearchDiaryNotes(const QString &Text, TDateTime FromDate, TDateTime ToDate);
void PrintDiaryNotes(TDateTime FromDate, TDateTime ToDate, const QString &DiaryCaption);

// Connects "ShowSearchNotes" and "ShowPrintNotes" to the main menu's items.
void RegisterNotesCommands();

} // namespace NotesSearch

// The report of both: FoundIn on the left, the note in a stretching box on the right.
class TSearchedWordsForm : public T_StdListingForm {
public:
    TSearchedWordsForm();
    QString ClassName() const override { return QStringLiteral("TSearchedWordsForm"); }

    // Search text (empty for printing) and the FoundIn values printed (empty: all rows).
    QString SearchText;
    QStringList FoundInList;
    bool FilterFoundIn = false;

    TQRLabel *lblFoundIn, *lblText;
    TQRDBText *txtFoundIn;
    TQRMemo *memNotes;

    // Width of the FoundIn column; the text box and its heading follow.
    void SetFoundInWidth(int Width);
    // Opens the query (filtered to FoundInList when asked) and previews.
    void Run();
};

class TSearchNotesForm : public T_KeyForm {
    Q_OBJECT
public:
    TSearchNotesForm(const QList<NotesSearch::TNotesSource> &Sources, QWidget *Parent = nullptr);
    QListWidget *Sources() const { return FList; }
    QLineEdit *KeyWords() const { return FEdit; }
    QPushButton *btnSearch() const { return FSearch; }
    void SearchClick();

protected:
    void showEvent(QShowEvent *Event) override;

private:
    QList<NotesSearch::TNotesSource> FSources;
    QListWidget *FList;
    QLineEdit *FEdit;
    QPushButton *FSearch;
};

class TPrintNotes : public T_KeyForm {
    Q_OBJECT
public:
    TPrintNotes(const QList<NotesSearch::TNotesSource> &Sources, QWidget *Parent = nullptr);
    QComboBox *DataSet() const { return FDataSet; }
    QListWidget *FoundIn() const { return FList; }
    QPushButton *btnGenerate() const { return FGenerate; }
    void DataSetChange();
    void GenerateClick();

    QString SQL() const { return FSQL; }
    QString FoundInHeading() const { return FHeading; }
    int FoundInWidth() const { return FWidth; }

private:
    QList<NotesSearch::TNotesSource> FSources;
    QComboBox *FDataSet;
    QListWidget *FList;
    QPushButton *FGenerate;
    QString FSQL;
    QString FHeading;
    int FWidth = 0;
};
