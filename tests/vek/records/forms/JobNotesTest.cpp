// Job notes: reading, the save matrix (append, edit, delete, nothing), linked documents old and new, and the notes
// dialog over its three keys.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "platform/rtl/Classes.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/shell/MemoEdit.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

// Follows job notes from the database into lists and text edits and back. A job's row holds plain
// Notes and rich LinkedDocuments, and the tests load both, save them through SaveJobNotes and read
// the stored columns with Scalar. This text stands for a linked document in the old RTF form,
// which has to survive a load and save untouched. The last test drives the notes dialog through a
// replaced modal runner, so no window waits for a user. The tests build on the cropping fixture's
// jobs, of which JobChemAndMach has notes and JobFert has none.
const QString kRtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Spray plan\\par see map \\'e9t\\'e9}");

class JobNotes : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
    }
    // The modal runner is global and the dialog test leaves one installed. It has to go before the
    // next test, whose dialogs would otherwise be answered by a stale function.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    static TStringList Lines(const QString &Text)
    {
        TStringList l;
        l.SetText(Text);
        return l;
    }
};

TEST_F(JobNotes, ReadingAJobsNotes)
{
    // The stale text shows that reading overwrites its target. For a job without a row it must
    // come back empty, and the list and edit further down are emptied in the same way.
    QString text = QStringLiteral("stale");
    GetJobNotesText(CF::JobChemAndMach, text);
    EXPECT_EQ(text, QStringLiteral("Sprayed before rain"));
    GetJobNotesText(CF::JobFert, text);
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(JobNotesExist(CF::JobChemAndMach));
    EXPECT_FALSE(JobNotesExist(CF::JobFert));
    TStringList lines = Lines(QStringLiteral("old"));
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("old"));
    LoadJobNotes(CF::JobFert, &lines, &edit);
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_TRUE(edit.document()->isEmpty());
    LoadJobNotesText(CF::JobChemAndMach, &lines);
    EXPECT_EQ(lines.Text().trimmed(), QStringLiteral("Sprayed before rain"));
}

TEST_F(JobNotes, SaveMatrix)
{
    // The JobFert cases run on one row and depend on their order. The row is created with "a\nb",
    // its notes are emptied while "doc" is linked, "c" replaces the notes while the empty edit
    // clears the link, and saving nothing at all deletes the row. A null list means "leave the
    // notes alone", whereas an empty list clears them.
    const struct {
        const char *name;
        int job;
        const char *lines; // nullptr: no list given
        const char *edit;  // nullptr: no edit given
        const char *notes; // stored Notes afterwards, nullptr: no row
        bool linked;       // LinkedDocuments stored
    } cases[] = {
        {"no row, nothing", CF::JobFert, "", "", nullptr, false},
        {"no row, lines", CF::JobFert, "a\nb", nullptr, "a\nb", false},
        {"row, edit only", CF::JobFert, "", "doc", "", true},
        {"row, no list: notes kept", CF::JobFert, nullptr, "doc2", "", true},
        {"row, lines, empty edit", CF::JobFert, "c", "", "c", false},
        {"row, nothing left: deleted", CF::JobFert, "", "", nullptr, false},
        {"fixture row edited", CF::JobChemAndMach, "new", nullptr, "new", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStringList lines = Lines(c.lines ? QLatin1String(c.lines) : QString());
        QTextEdit edit;
        if (c.edit)
            edit.setPlainText(QLatin1String(c.edit));
        // A null pointer for the list or the edit is different from an empty one, so the case's
        // nullptr is passed on as such.
        SaveJobNotes(c.job, c.lines ? &lines : nullptr, LinkedDocumentsOf(c.edit ? &edit : nullptr),
                     c.job == CF::JobFert ? 7 : 0);
        const QString where = QStringLiteral(" FROM JobNotes WHERE JobNo = %1").arg(c.job);
        // Saving with nothing in either part must leave no row behind, so the existence of the row
        // is checked before its columns.
        EXPECT_EQ(JobNotesExist(c.job), c.notes != nullptr);
        if (!c.notes)
            continue;
        // Scalar gives "<null>" for a NULL column. Line endings are evened out and NULL counts as
        // empty here, because both mean "no notes" in a row that exists for its linked document.
        QString notes = Scalar(QStringLiteral("SELECT Notes") + where).remove(QLatin1Char('\r')).trimmed();
        if (notes == QLatin1String("<null>"))
            notes.clear();
        EXPECT_EQ(notes, QLatin1String(c.notes).trimmed());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT LinkedDocuments") + where) != QLatin1String("<null>"), c.linked);
        // The row created for JobFert takes the client 7 that was passed in. The fixture's row
        // still belongs to client 1 although 0 was passed.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ClientID") + where), c.job == CF::JobFert ? "7" : "1");
    }
    // A list given with text replaces the notes; the rich text is kept as Qt rich text.
    TStringList lines = Lines(QStringLiteral("x"));
    QTextEdit edit;
    edit.setHtml(QStringLiteral("<b>bold</b>"));
    SaveJobNotes(CF::JobSowing, &lines, LinkedDocumentsOf(&edit), 0);
    QTextEdit back;
    LoadJobNotes(CF::JobSowing, &lines, &back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("bold"));
    // toHtml writes bold as a font-weight style, so finding it proves that the formatting came
    // back and not just the word.
    EXPECT_TRUE(back.toHtml().contains(QStringLiteral("font-weight")));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(JobNotes, LegacyRtfStaysByteForByteUntilChanged)
{
    // The font table leaves no text, \par becomes a line break and each \'e9 becomes é.
    EXPECT_EQ(RtfToPlainText(kRtf), QStringLiteral("Spray plan\nsee map \u00e9t\u00e9"));
    // Quotes are doubled because the RTF, which contains apostrophes, goes into an SQL literal.
    Exec(QStringLiteral("UPDATE JobNotes SET LinkedDocuments = '%1' WHERE JobNo = 1").arg(QString(kRtf).replace("'", "''")));
    TStringList lines;
    QTextEdit edit;
    LoadJobNotes(CF::JobChemAndMach, &lines, &edit);
    EXPECT_EQ(edit.toPlainText(), RtfToPlainText(kRtf));
    // The edit shows plain text only, yet saving it unchanged must write the original RTF back.
    // Storing what the edit displays would lose the old formatting.
    SaveJobNotes(CF::JobChemAndMach, &lines, LinkedDocumentsOf(&edit), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LinkedDocuments FROM JobNotes WHERE JobNo = 1")), kRtf);
    // A real change ends this protection: from here the whole document is stored in the new form,
    // no longer starting with the RTF header.
    edit.append(QStringLiteral("added"));
    SaveJobNotes(CF::JobChemAndMach, &lines, LinkedDocumentsOf(&edit), 0);
    const QString stored = Scalar(QStringLiteral("SELECT LinkedDocuments FROM JobNotes WHERE JobNo = 1"));
    EXPECT_FALSE(stored.startsWith(QStringLiteral("{\\rtf")));
    EXPECT_TRUE(stored.contains(QStringLiteral("added")));
}

TEST_F(JobNotes, DialogOverItsThreeKeys)
{
    Exec(QStringLiteral("UPDATE fpystats SET Notes = 'season' WHERE PdkID = 10 AND [Year] = '2024'"));
    Exec(QStringLiteral("UPDATE fpystats_Budget SET Notes = 'budget'"));
    Exec(QStringLiteral("UPDATE PdkStats SET Notes = 'paddock', LinkedDocuments = 'keep' WHERE PdkID = 10"));
    // The keys that are filled choose the table. A job number leads to JobNotes, paddock and
    // season to fpystats, and a paddock alone to PdkStats. Budget mode sends paddock 10 with
    // season "1999" to fpystats_Budget.
    const struct {
        const char *pdk, *season, *job;
        bool budget;
        const char *shown, *check;
    } cases[] = {
        {"", "", "1", false, "Sprayed before rain", "SELECT Notes FROM JobNotes WHERE JobNo = 1"},
        {"10", "2024", "", false, "season", "SELECT Notes FROM fpystats WHERE PdkID = 10 AND [Year] = '2024'"},
        // In budget mode the budget's row of the paddock, whatever the season.
        {"10", "1999", "", true, "budget", "SELECT Notes FROM fpystats_Budget WHERE PdkID = 10"},
        {"10", "", "", false, "paddock", "SELECT Notes FROM PdkStats WHERE PdkID = 10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // The budget case changes the shared context. Without this reset the paddock case after it
        // would still run in budget mode.
        PABR::ResetPABRContext();
        if (c.budget)
            PABR::Context() = {3, CF::BudgetID, 0, false};
        QString seen;
        // Runs in place of the modal loop: it notes the text the dialog opened with, edits it and
        // returns 1, which accepts the dialog. The function further down returns 2 to cancel.
        KeyForms::SetModalRunner([&seen](QDialog *d) {
            auto *form = static_cast<TMemoEditForm *>(d);
            seen = form->Memo()->toPlainText();
            form->Memo()->setPlainText(seen + QStringLiteral(" edited"));
            return 1;
        });
        ShowNotesEditorDlgForKey(QLatin1String(c.pdk), QLatin1String(c.season), QLatin1String(c.job),
                                 MemoEdit::noTemplates);
        EXPECT_EQ(seen.trimmed(), QLatin1String(c.shown));
        EXPECT_EQ(Scalar(QLatin1String(c.check)).trimmed(), QLatin1String(c.shown) + QStringLiteral(" edited"));
    }
    // Only the notes of a paddock are written back.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LinkedDocuments FROM PdkStats WHERE PdkID = 10")), QStringLiteral("keep"));
    // Cancelled: nothing is written.
    KeyForms::SetModalRunner([](QDialog *d) {
        static_cast<TMemoEditForm *>(d)->Memo()->setPlainText(QStringLiteral("dropped"));
        return 2;
    });
    ShowNotesEditorDlgForKey(QString(), QString(), QStringLiteral("1"), MemoEdit::noTemplates);
    // The expected text still ends in "edited" because the first case above saved it. Just the
    // cancelled "dropped" must be missing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = 1")).trimmed(),
              QStringLiteral("Sprayed before rain edited"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
