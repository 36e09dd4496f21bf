// The XML documents of the archive service: a file loaded into the element tree (or the error shown), values, names
// and records taken from the tree into string lists and datasets, and the work tables made from what was taken.

#include "lib/ovdata/ovData.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/GlobalFileIO.h"

#include "vek/backup/XMLBase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

using GlobalFileIO::TfmGlobalFileIO;

class XMLDocument : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        GlobalFileIO::CreateGlobalFileIO();
        IO = GlobalFileIO::fmGlobalFileIO();
    }
    void TearDown() override
    {
        GlobalFileIO::FreeGlobalFileIO();
        TVekDataFixture::TearDown();
    }
    // Writes the text into a file of the test's folder; its path.
    QString File(const QString &Name, const QByteArray &Text)
    {
        const QString path = Dir() + QLatin1Char('/') + Name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text);
        return path;
    }
    // Loads the text as the current document.
    void Load(const QByteArray &Text)
    {
        ASSERT_TRUE(IO->LoadXMLDocument(File(QStringLiteral("doc.xml"), Text)));
    }
    // Each column of a work table: name, type and size.
    QStringList WorkColumns(const QString &Table)
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekWorkLocal"));
        q.SetSQL(QStringLiteral("SELECT * FROM [") + Table + QLatin1Char(']'));
        q.Open();
        QStringList columns;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const TField *f = q.Fields()[i];
            columns << f->FieldName() + QLatin1Char(' ') + QString::number(int(f->DataType())) +
                           (f->DataType() == ftString ? QLatin1Char(' ') + QString::number(f->Size()) : QString());
        }
        return columns;
    }

    TfmGlobalFileIO *IO = nullptr;
    bool Cancelled = false;
};

QStringList Lines(const TStringList &List)
{
    return List.ToStringList();
}

// The rows of the tag-data extraction: each entry's values joined by "|".
QStringList DataRows(const TStringList &List)
{
    QStringList rows;
    for (int i = 0; i < List.Count(); ++i) {
        EXPECT_EQ(List[i], QString());
        rows << List.ObjectAs<TStringList>(i)->ToStringList().join(QLatin1Char('|'));
    }
    return rows;
}

TEST_F(XMLDocument, AFileIsLoadedOrWhyNotIsShown)
{
    EXPECT_FALSE(IO->LoadXMLDocument(Dir() + QStringLiteral("/missing.xml")));
    EXPECT_TRUE(Shell.Messages.isEmpty());
    const struct {
        const char *Text;
        bool Loaded;
        const char *Reason;
    } cases[] = {
        {"<root><a>1</a></root>", true, ""},
        {"", false, "No Data found in File"},
        {"<root><a>1</root>", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        Shell.Messages.clear();
        const QString path = File(QStringLiteral("load.xml"), c.Text);
        EXPECT_EQ(IO->LoadXMLDocument(path), c.Loaded);
        if (c.Loaded) {
            EXPECT_TRUE(Shell.Messages.isEmpty());
            continue;
        }
        ASSERT_EQ(Shell.Messages.size(), 1);
        const VekMessage::TMessageRequest &m = Shell.Messages[0];
        EXPECT_EQ(m.Caption, QCoreApplication::applicationName());
        EXPECT_EQ(m.Heading, QStringLiteral("Error"));
        EXPECT_EQ(m.MsgKind, VekMessage::mkError);
        const QString head = QStringLiteral("\nUnable to open or read .XML File...\n\n") + path + QStringLiteral("\n\n");
        EXPECT_TRUE(m.Text.startsWith(head)) << m.Text.toStdString();
        EXPECT_GT(m.Text.size(), head.size()) << m.Text.toStdString();
        if (*c.Reason) {
            EXPECT_EQ(m.Text.mid(head.size()), QString::fromLatin1(c.Reason));
        }
    }
}

TEST_F(XMLDocument, TagDataGivesOneRowPerRunOfTheNames)
{
    Load("<root>\r\n"
         "  <rec><A>1</A><B>x</B></rec>\r\n"
         "  <rec><A>2</A><B></B></rec>\r\n"
         "  <rec><a>1,5</a><B>50%</B></rec>\r\n"
         "  <rec><A><!--note--></A><Other>o</Other><B>y</B></rec>\r\n"
         "  <rec><A>3</A><B><C>z</C></B></rec>\r\n"
         "  <deep><deeper><A>4</A><B>w</B></deeper></deep>\r\n"
         "</root>\r\n");
    const struct {
        bool KeepEmpty;
        QStringList Rows;
    } cases[] = {
        // An empty value or a child holding an element starts the run's values afresh; the row still comes.
        {false, {"1|x", "", "1,5|50%", "note|y", "", "4|w"}},
        {true, {"1|x", "2|", "1,5|50%", "note|y", "", "4|w"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.KeepEmpty);
        TStringList rows;
        rows.AddObject(QStringLiteral("stale"), new TStringList);
        EXPECT_TRUE(IO->ExtractTagDataFromXMLToStringList(QStringLiteral("A,B"), &rows, c.KeepEmpty, Cancelled));
        EXPECT_EQ(DataRows(rows), c.Rows);
    }
    EXPECT_FALSE(IO->ExtractTagDataFromXMLToStringList(QStringLiteral("A"), nullptr, false, Cancelled));
    EXPECT_EQ(Shell.TrapTexts(), QStringList({QStringLiteral("ExtractTagDataFromXMLToStringList: "
                                                             "ExtractTagDataFromXMLToStringList() - AStringList not defined")}));
}

TEST_F(XMLDocument, TagNamesComeFromTheFirstParentEachOnce)
{
    Load("<root><load><No>1</No><Bale>a</Bale><Bale>b</Bale><Wt>3</Wt></load><load><Extra>e</Extra></load></root>");
    const struct {
        const char *Parent, *Tags;
        bool Found;
        QStringList Names;
    } cases[] = {
        {"LOAD", "", true, {"No", "Bale", "Wt"}},
        {"load", "wt,No,Missing", true, {"No", "Wt"}},
        {"none", "", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Parent);
        TStringList names({QStringLiteral("stale")});
        EXPECT_EQ(IO->ExtractTagNamesFromXMLToObject(&names, QString::fromLatin1(c.Parent),
                                                      QString::fromLatin1(c.Tags), Cancelled),
                  c.Found);
        EXPECT_EQ(Lines(names), c.Names);
    }
    // A dataset receives nothing; missing arguments are reported and give false.
    ASSERT_TRUE(IO->CreateWorkTableFromStringList(QStringLiteral("Names"), {"No", "T", ""}));
    TovQuery names;
    names.SetDatabaseName(QStringLiteral("VekWorkLocal"));
    names.SetSQL(QStringLiteral("SELECT * FROM Names"));
    EXPECT_TRUE(IO->ExtractTagNamesFromXMLToObject(&names, QStringLiteral("load"), QString(), Cancelled));
    EXPECT_TRUE(names.Active());
    EXPECT_TRUE(names.IsEmpty());
    TStringList list;
    EXPECT_FALSE(IO->ExtractTagNamesFromXMLToObject(&list, QString(), QString(), Cancelled));
    EXPECT_FALSE(IO->ExtractTagNamesFromXMLToObject(static_cast<TStringList *>(nullptr), QStringLiteral("load"),
                                                    QString(), Cancelled));
    EXPECT_EQ(Shell.TrapTexts(),
              QStringList({QStringLiteral("ExtractTagNamesFromXMLToObject: ExtractTagNamesFromXMLToObject() - "
                                          "AParentStartTag not defined"),
                           QStringLiteral("ExtractTagNamesFromXMLToObject: ExtractTagNamesFromXMLToObject() - "
                                          "AObject not defined")}));
}

TEST_F(XMLDocument, RecordsBeginAndEndAtTheirNamesAndCarryTheParentsValues)
{
    Load("<root>\r\n"
         "  <load><LoadNo>7</LoadNo><Bale>a</Bale><Wt>1.5</Wt><Bale>b</Bale><Wt>2</Wt></load>\r\n"
         // An unlisted name counts as position 0: here it starts a row again, dropping the pending one.
         "  <load><LoadNo>8</LoadNo><Bale>c</Bale><Junk>q</Junk><Wt>3</Wt></load>\r\n"
         // A row that got no value is not kept; without UniqueTags a repeated name's last value stands.
         "  <load><Bale></Bale><Wt></Wt><Bale>d</Bale><Note>n1</Note><Note>n2</Note><Wt>4</Wt></load>\r\n"
         "  <other><Bale>never</Bale><Wt>0</Wt></other>\r\n"
         "</root>\r\n");
    const QStringList defs = {"LoadNo", "T", "", "Bale", "T", "", "Wt", "F", "", "Note", "T", ""};
    const struct {
        const char *Tags;
        int Start, End;
        bool Unique;
        const char *Carry;
        QStringList Rows;
    } cases[] = {
        {"Bale,Wt,LoadNo,Note",
         0,
         1,
         false,
         "LoadNo",
         {"7|a|1.5|-", "7|b|2|-", "8|-|3|-", "-|d|4|n2"}},
        {"Bale,Wt,LoadNo,Note", 0, 1, true, "LoadNo", {"7|a|1.5|-", "7|b|2|-", "8|-|3|-", "-|d|4|n1"}},
        // Carried values are written only when there are as many as carry fields.
        {"Bale,Wt,LoadNo,Note", 0, 1, false, "LoadNo,Note", {"-|a|1.5|-", "-|b|2|-", "-|-|3|-", "n1|d|4|n2"}},
        // Without names each parent is one row, from its first child to its last.
        {"", 0, 0, false, "", {"7|b|2|-", "8|c|3|-", "-|d|4|n2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tags + std::string(" ") + c.Carry + (c.Unique ? " unique" : ""));
        ASSERT_TRUE(IO->CreateWorkTableFromStringList(QStringLiteral("Bales"), defs));
        TovQuery bales;
        bales.SetDatabaseName(QStringLiteral("VekWorkLocal"));
        bales.SetSQL(QStringLiteral("SELECT * FROM Bales"));
        bales.SetRequestLive(true);
        EXPECT_TRUE(IO->ExtractRecordsFromXMLToObject(&bales, QStringLiteral("load"), QString::fromLatin1(c.Tags),
                                                      c.Start, c.End, c.Unique, QString::fromLatin1(c.Carry),
                                                      Cancelled));
        bales.Close();
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT LoadNo, Bale, Wt, Note FROM Bales"), true), c.Rows);
    }
    // A string list gets every value of the listed names, in document order.
    TStringList values({QStringLiteral("stale")});
    EXPECT_TRUE(IO->ExtractRecordsFromXMLToObject(&values, QStringLiteral("load"), QStringLiteral("Bale,Note"), 0, 1,
                                                  false, QString(), Cancelled));
    EXPECT_EQ(Lines(values), QStringList({"a", "b", "c", "d", "n1", "n2"}));
    EXPECT_EQ(Shell.TrapTexts(), QStringList());

    // A cancel seen at a node ends the walk with false.
    int polls = 0;
    TStringList cut;
    QTimer::singleShot(0, [&] {
        ++polls;
        Cancelled = true;
    });
    EXPECT_FALSE(IO->ExtractRecordsFromXMLToObject(&cut, QStringLiteral("load"), QString(), 0, 0, false, QString(),
                                                   Cancelled));
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(cut.Count(), 0);
}

TEST_F(XMLDocument, WorkTablesTakeTheirColumnsFromTagsOrTriples)
{
    Load("<root><load><LoadNo>7</LoadNo><Bale>a</Bale><Wt>1.5</Wt></load><empty></empty></root>");
    ASSERT_TRUE(IO->CreateWorkTableFromXMLTags(QStringLiteral("Loads"), QStringLiteral("load"), QString(),
                                               {QStringLiteral("10"), QString()}, Cancelled));
    EXPECT_EQ(WorkColumns(QStringLiteral("Loads")),
              QStringList({QStringLiteral("LoadNo %1 10").arg(int(ftString)),
                           QStringLiteral("Bale %1 50").arg(int(ftString)),
                           QStringLiteral("Wt %1 50").arg(int(ftString))}));
    // Made again, the table is replaced.
    ASSERT_TRUE(IO->CreateWorkTableFromXMLTags(QStringLiteral("Loads"), QStringLiteral("load"), QStringLiteral("Wt"),
                                               {}, Cancelled));
    EXPECT_EQ(WorkColumns(QStringLiteral("Loads")), QStringList({QStringLiteral("Wt %1 50").arg(int(ftString))}));
    ASSERT_TRUE(IO->CreateWorkTableFromStringList(
        QStringLiteral("Typed"), {"N", "I", "", "F", "f", "", "D", "D", "", "B", "B", "", "T", "T", "8", "S", "S", "",
                                  "X", "?", "12"}));
    EXPECT_EQ(WorkColumns(QStringLiteral("Typed")),
              QStringList({QStringLiteral("N %1").arg(int(ftInteger)), QStringLiteral("F %1").arg(int(ftFloat)),
                           QStringLiteral("D %1").arg(int(ftDateTime)), QStringLiteral("B %1").arg(int(ftBoolean)),
                           QStringLiteral("T %1 8").arg(int(ftString)), QStringLiteral("S %1 50").arg(int(ftString)),
                           QStringLiteral("X %1 12").arg(int(ftString))}));
    EXPECT_EQ(Shell.TrapTexts(), QStringList());

    // No parent: false, nothing made; a parent without children: reported, false; SQL errors: false silently.
    EXPECT_FALSE(IO->CreateWorkTableFromXMLTags(QStringLiteral("NoParent"), QStringLiteral("none"), QString(), {},
                                                Cancelled));
    EXPECT_FALSE(IO->CreateWorkTableFromXMLTags(QStringLiteral("NoColumns"), QStringLiteral("empty"), QString(), {},
                                                Cancelled));
    EXPECT_EQ(Shell.TrapTexts(), QStringList({QStringLiteral("CreateWorkTableFromXMLTags: CreateWorkTableFromXMLTags - "
                                                             "No Field Names extracted from file")}));
    pt_XMLBase::TXMLBase tables;
    for (const char *table : {"NoParent", "NoColumns"})
        EXPECT_FALSE(tables.TableExists(QLatin1String(table), QStringLiteral("VekWorkLocal"))) << table;
    EXPECT_TRUE(tables.TableExists(QStringLiteral("Typed"), QStringLiteral("VekWorkLocal")));
    EXPECT_FALSE(IO->CreateWorkTableFromStringList(QStringLiteral("Bad"), {"a]b", "T", ""}));
    EXPECT_EQ(Shell.TrapTexts().size(), 1);

    // Argument errors reach the caller.
    const auto message = [](const std::function<void()> &Call) {
        try {
            Call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(message([&] { IO->CreateWorkTableFromStringList(QString(), {"a", "T", ""}); }),
              QStringLiteral("CreateWorkTableFromStringList() - ATableName not defined"));
    EXPECT_EQ(message([&] { IO->CreateWorkTableFromStringList(QStringLiteral("T"), {}); }),
              QStringLiteral("CreateWorkTableFromStringList() - No Field Definitions defined!?"));
    EXPECT_EQ(message([&] { IO->CreateWorkTableFromXMLTags(QString(), QStringLiteral("load"), QString(), {}, Cancelled); }),
              QStringLiteral("CreateWorkTableFromXMLTags() - ATableName not defined"));
    EXPECT_EQ(message([&] { IO->CreateWorkTableFromXMLTags(QStringLiteral("T"), QString(), QString(), {}, Cancelled); }),
              QStringLiteral("CreateWorkTableFromXMLTags() - AParentStartTag not defined"));
}

} // namespace
