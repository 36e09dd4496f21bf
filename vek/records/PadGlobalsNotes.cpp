// Job notes and the notes dialog of a job, a paddock-season or a paddock.
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"

#include <memory>

namespace PadGlobals {

namespace {

// Returns an open, editable query that the caller owns. A result without rows is still useful,
// since SaveJobNotes appends to it.
std::unique_ptr<TovQuery> OpenLive(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetRequestLive(true);
    q->SetSQL(SQL);
    q->Open();
    return q;
}

QString JobRowSQL(int JobNo)
{
    return QStringLiteral("SELECT * FROM JobNotes WHERE (Jobno = %1)").arg(JobNo);
}

} // namespace

// Walks the text once, counting brace depth. Escapes and control words are consumed whole by
// moving i to their last character, and the loop's own increment then steps past them.
QString RtfToPlainText(const QString &Rtf)
{
    QString out;
    int depth = 0;
    QList<int> skipDepths; // groups whose text is not shown ({\*..}, font and colour tables)
    for (qsizetype i = 0; i < Rtf.size(); ++i) {
        const QChar c = Rtf[i];
        if (c == QLatin1Char('{')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char('}')) {
            // The depth is compared before it is lowered, so an inner group does not end the
            // skipping. In {\fonttbl{\f0 Arial;}} inside the document group, depth 2 is noted, the
            // brace closing depth 3 leaves it alone and the one closing depth 2 removes it.
            if (!skipDepths.isEmpty() && skipDepths.last() == depth)
                skipDepths.removeLast();
            --depth;
            continue;
        }
        const bool skipping = !skipDepths.isEmpty();
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= Rtf.size())
                break;
            const QChar n = Rtf[i + 1];
            if (n == QLatin1Char('\\') || n == QLatin1Char('{') || n == QLatin1Char('}')) {
                if (!skipping)
                    out += n;
                ++i;
                continue;
            }
            if (n == QLatin1Char('*')) {
                skipDepths << depth;
                ++i;
                continue;
            }
            if (n == QLatin1Char('\'')) {
                // The two hex digits are used directly as the character code, so \'e9 gives é.
                // Backslash, quote and digits are four characters: three are skipped here and one
                // by the loop.
                if (!skipping)
                    out += QChar(Rtf.mid(i + 2, 2).toInt(nullptr, 16));
                i += 3;
                continue;
            }
            qsizetype j = i + 1;
            while (j < Rtf.size() && Rtf[j].isLetter())
                ++j;
            const QString word = Rtf.mid(i + 1, j - i - 1);
            while (j < Rtf.size() && (Rtf[j].isDigit() || Rtf[j] == QLatin1Char('-')))
                ++j;
            // One blank after a control word only ends it and is not text. In "\fs24 Hello" the
            // word is fs, 24 is its number, and the output starts at H. A second blank would be
            // kept.
            if (j < Rtf.size() && Rtf[j] == QLatin1Char(' '))
                ++j;
            i = j - 1;
            // Whole words are compared, so \pard does not count as \par and adds no line break.
            // Words not listed here leave no trace in the output.
            if (word == QLatin1String("fonttbl") || word == QLatin1String("colortbl") ||
                word == QLatin1String("stylesheet") || word == QLatin1String("info"))
                skipDepths << depth;
            else if (!skipping && (word == QLatin1String("par") || word == QLatin1String("line")))
                out += QLatin1Char('\n');
            else if (!skipping && word == QLatin1String("tab"))
                out += QLatin1Char('\t');
            continue;
        }
        // Raw line breaks in RTF source carry no meaning; the visible ones come from \par and
        // \line.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        // Ordinary characters count only inside a group, so a string with neither braces nor
        // backslashes comes back empty.
        if (!skipping && depth > 0)
            out += c;
    }
    return out.trimmed();
}

void GetJobNotesText(int JobNo, QString &Text)
{
    Text.clear();
    // The query belongs to dbUtil and is not freed here. ClearSQL has to follow on both the normal
    // and the error path, and the text is copied out before it.
    TovQuery *q = dbUtil::FetchSQL(QStringLiteral("SELECT Notes FROM JobNotes WHERE (JobNo = %1)").arg(JobNo),
                                   dbUtil::ooReRaise);
    try {
        if (q && !q->IsEmpty())
            Text = q->Field(0)->AsString();
    } catch (...) {
        dbUtil::ClearSQL();
        throw;
    }
    dbUtil::ClearSQL();
}

// Tells whether a row exists, not whether it holds text: a row with linked documents and empty
// Notes counts too.
bool JobNotesExist(int JobNo)
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM JobNotes WHERE (JobNo = %1)").arg(JobNo), 0,
                                   dbUtil::CurrentDataAlias) > 0;
}

void ReadJobNotes(int JobNo, TStringList *Lines, QString *LinkedDocuments)
{
    // Emptying both before the query means that a job without a row, or a failing query, cannot
    // leave the caller with the notes of a previous job.
    if (Lines)
        Lines->Clear();
    if (LinkedDocuments)
        *LinkedDocuments = QString();
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT Notes, LinkedDocuments FROM JobNotes WHERE (JobNo = %1)").arg(JobNo),
                          dbUtil::ooReRaise);
    if (q->IsEmpty())
        return;
    if (Lines)
        Lines->SetText(q->Field(0)->AsString());
    if (LinkedDocuments && !q->Field(1)->IsNull())
        *LinkedDocuments = q->Field(1)->AsString();
}

void LoadJobNotesText(int JobNo, TStringList *Lines)
{
    ReadJobNotes(JobNo, Lines, nullptr);
}

void SaveJobNotes(int JobNo, TStringList *Lines, const QString &LinkedDocuments, int ClientID)
{
    try {
        std::unique_ptr<TovQuery> q = OpenLive(JobRowSQL(JobNo));
        // The documents count as one more line, so one test decides whether there is anything to
        // keep. An empty list with documents gives 0 + 1 and the row stays; a list holding a
        // single blank line also counts as 1.
        const int lines = (Lines ? Lines->Count() : 0) + (LinkedDocuments.isEmpty() ? 0 : 1);
        if (q->IsEmpty() && lines == 0)
            return;
        if (!q->IsEmpty() && lines == 0) {
            q->Delete();
            return;
        }
        // From here a new and an existing row are handled alike: the same fields are set and one
        // Post stores them. Append or Edit must come first, because fields can be set only in one
        // of those states.
        if (q->IsEmpty())
            q->Append();
        else
            q->Edit();
        q->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(JobNo);
        q->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(ClientID > 0 ? ClientID : MultiClient::CurrentClientID);
        if (Lines)
            q->FieldByName(QStringLiteral("Notes"))->SetAsString(Lines->Text());
        TField *linked = q->FieldByName(QStringLiteral("LinkedDocuments"));
        // Clearing first stores NULL when there are no documents, which ReadJobNotes takes as
        // none.
        linked->Clear();
        if (!LinkedDocuments.isEmpty())
            linked->SetAsString(LinkedDocuments);
        q->Post();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.SaveJobNotes()"));
    }
}

void SaveJobNotesText(int JobNo, TStringList *Lines, int ClientID)
{
    SaveJobNotes(JobNo, Lines, QString(), ClientID);
}

void ShowNotesEditorDlgForKey(const QString &PdkID, const QString &Season, const QString &JobNo, int EditorOptions)
{
    TStringList lines;
    // The linked documents are carried for every key, so none is lost on the way through the editor.
    QString documents;
    std::unique_ptr<TovQuery> q;
    try {
        const int job = JobNo.trimmed().toInt();
        const int pdk = PdkID.trimmed().toInt();
        QString sql;
        // The most specific key wins: a job number makes paddock and season irrelevant, and a
        // season counts only together with a paddock. With a season alone, or no key, nothing is
        // shown.
        if (!JobNo.trimmed().isEmpty())
            sql = JobRowSQL(job);
        else if (!PdkID.trimmed().isEmpty() && !Season.trimmed().isEmpty()) {
            // In budget mode the row is found by budget and paddock. The season must still be
            // given to get here, but it takes no part in that query.
            if (PABR::Context().CurrentPABRMode == PABR::ptBudget)
                sql = QStringLiteral("SELECT * FROM FPYStats_Budget ") +
                      PABR::BuildBudgetIDPdkIDWhere(PABR::Context().CurrentPABRID, pdk, true);
            else
                sql = QStringLiteral("SELECT * FROM FPYStats ") + Global::GetPdkYearWhereClause(pdk, Season, true);
        } else if (!PdkID.trimmed().isEmpty()) {
            sql = QStringLiteral("SELECT * FROM PdkStats WHERE (PdkID = %1)").arg(pdk);
        } else {
            return;
        }
        // The query stays open while the editor is shown, because the paddock and paddock-season
        // branch below edits this same row.
        q = OpenLive(sql);
        if (TField *notes = q->FindField(QStringLiteral("Notes"))) {
            lines.SetText(notes->AsString());
            TField *linked = q->FindField(QStringLiteral("LinkedDocuments"));
            if (linked && !linked->IsNull())
                documents = linked->AsString();
        }
        const auto &editor = Registry::Entry<TJobNotesEditor>().ShowNotesEditor;
        // Lines and documents are local copies until this point, so cancelling leaves the database
        // unchanged.
        if (!editor || !editor(lines, EditorOptions, documents))
            return;
        if (!JobNo.trimmed().isEmpty()) {
            // SaveJobNotes opens its own query and can add or delete the row as well as update it.
            // The 0 stands for the current client.
            SaveJobNotes(job, &lines, documents, 0);
        } else if (!q->IsEmpty()) {
            q->Edit();
            q->FieldByName(QStringLiteral("Notes"))->SetAsString(lines.Text());
            q->Post();
        }
    } catch (...) {
        // The busy cursor is reset before the error is reported, so it does not stay on during the
        // report.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.ShowNotesEditorDlgForKey()"));
    }
}

} // namespace PadGlobals
