// A database closed while an attachment hold lives: its file stays attached, idle, and is taken up again by the
// next open of the same file; it is detached when the hold ends, and an in-use check or a replacement sees it
// closed.
#include "platform/db/AttachmentHold.h"
#include "platform/db/Engine.h"
#include "platform/db/FileReplace.h"
#include "tests/platform/db/DbFixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

class AttachmentHoldTest : public DbFixture {
 protected:
  // Whether the connection has the fixture's file attached, whatever the schema name.
  bool Attached() const {
    const QString files = TEngine::Instance()
                              .Scalar(QStringLiteral("SELECT group_concat(file, char(10)) FROM pragma_database_list"))
                              .toString();
    return files.split(u'\n').contains(QFileInfo(Path).absoluteFilePath());
  }
};

TEST_F(AttachmentHoldTest, AClosedFileStaysAttachedUntilTheHoldEndsOrItsUseIsAskedAbout) {
  MakeTable(QStringLiteral("T"), {{"ID", ftInteger}});
  Db->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
  const QString schema = Db->Schema();
  {
    const TAttachmentHold hold;
    Db->Close();
    EXPECT_TRUE(Attached());
    // Another database of the same file takes the idle attachment up, rows and all.
    TDatabase other;
    other.SetDatabaseName(Alias + QStringLiteral("Other"));
    other.SetAliasName(Alias);
    other.Open();
    EXPECT_EQ(other.Schema(), schema);
    other.Execute(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    other.Close();
    EXPECT_TRUE(Attached());
    // Nested holds: only the outer one's end detaches.
    { const TAttachmentHold inner; }
    EXPECT_TRUE(Attached());
  }
  EXPECT_FALSE(Attached());

  Db->Open();
  {
    const TAttachmentHold hold;
    Db->Close();
    ASSERT_TRUE(Attached());
    // Held only idle, the file is not in use, and is let go when asked.
    EXPECT_FALSE(TEngine::IsDatabaseFileInUse(Path));
    EXPECT_FALSE(Attached());
    Db->Open();
    Db->Close();
    ASSERT_TRUE(Attached());
    // A file replaced is detached first, idle or not.
    const QString copy = Path + QStringLiteral(".copy");
    ASSERT_EQ(DBFiles::CopyDatabaseFile(Path, copy), 0);
    const DBFiles::TReplaceResult replaced = DBFiles::ReplaceDatabaseFile(copy, Path);
    ASSERT_TRUE(replaced.Ok) << replaced.Message.toStdString();
    EXPECT_EQ(DBFiles::FinishReplacement(replaced, Path, false), 0);
    EXPECT_FALSE(Attached());
    QFile::remove(copy);
  }
  Db->Open();
  auto q = Query(QStringLiteral("SELECT count(*) FROM T"));
  q->Open();
  EXPECT_EQ(q->Field(0)->AsInteger(), 2);
}

// The program's switch of client points the alias at another file and opens it again: the old file, idle under
// the alias's schema name, gives the name up, so the new file is opened under it and the old one goes.
TEST_F(AttachmentHoldTest, AnIdleFileGivesItsNameToTheNextFileOpenedUnderIt) {
  MakeTable(QStringLiteral("T"), {{"ID", ftInteger}});
  const QString schema = Db->Schema();
  const QString second = Path + QStringLiteral(".second.db");
  QFile::remove(second);
  {
    const TAttachmentHold hold;
    Db->Close();
    ASSERT_TRUE(Attached());
    Session().DeleteAlias(Alias);
    Session().AddStandardAlias(Alias, second);
    Db->Open();
    EXPECT_EQ(Db->Schema(), schema);
    EXPECT_FALSE(Attached());
    EXPECT_EQ(QFileInfo(TEngine::Instance().PathOfSchema(schema)).absoluteFilePath(),
              QFileInfo(second).absoluteFilePath());
    // The new file's own tables answer under the name: the old file's table is not there.
    EXPECT_FALSE(TEngine::Instance().TableExists(schema, QStringLiteral("T")));
  }
  Db->Close();
  QFile::remove(second);
}

}  // namespace
