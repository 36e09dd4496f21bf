// "Generate Breed Indexes..." from the register's Tools menu: the question (No stops), the run under the progress
// window, the log in the notes editor with option 16 and the tag file of the animals needing attention.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "platform/rtl/Classes.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class BreedIndexRun : public TRegisterFormFixture {};

TEST_F(BreedIndexRun, TheToolsItemAsksRunsAndShowsTheLog)
{
    TScafoldForm main(nullptr, false);
    StartupServices::Connect();
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    QStringList shown;
    int options = -1;
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int Options, QTextEdit *, const QString &) {
        options = Options;
        shown = Lines.Text().split(QStringLiteral("\r\n"));
        return true;
    };
    QAction *item = w->pmTools->findChild<QAction *>(QStringLiteral("miGenerateBreedIndexes"));
    ASSERT_NE(item, nullptr);
    Exec(QStringLiteral("DELETE FROM SA_BreedIndexesRecs"));
    Shell.MessageAnswers = {7};
    item->trigger();
    EXPECT_EQ(options, -1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SA_BreedIndexesRecs")), QStringList{"0"});
    // Yes: the fixture's animals have no breed: all of them listed and stored as a tag file.
    Shell.MessageAnswers = {6};
    item->trigger();
    EXPECT_EQ(options, 16);
    EXPECT_TRUE(shown.contains(QStringLiteral("The following animals have either no sex or breed"))) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("CSV Animal List")));
    const QStringList file = QueryRows(QStringLiteral("SELECT CSVType, FileContents FROM SA_ImportedTextFiles WHERE "
                                                      "ImportFileName LIKE 'Breed Index Generation on %'"));
    ASSERT_EQ(file.size(), 1);
    EXPECT_TRUE(file[0].startsWith(QStringLiteral("0|VisualID\r\n") + AnimalFixture::VisualIDOf(1)))
        << file[0].toStdString();
    EXPECT_TRUE(Shell.Traps.isEmpty());
    Registry::Entry<NotesEditor::TNotesEditor>().Show = nullptr;
}

} // namespace
