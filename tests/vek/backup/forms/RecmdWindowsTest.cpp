// The recommendation import and export windows: the area lists' moves by every gesture, the import button, a file
// read, mapped automatically and imported, and the export list's selection by recommendation in selection order.

#include "platform/rtl/SysUtils.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/forms/ExportDataset.h"
#include "vek/backup/forms/ImportDataset.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Registry.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/backup/Backup.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/exchange/ListExport.h"
#include "vek/exchange/ListImport.h"
#include "vek/exchange/forms/XMLProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

namespace CF = CroppingFixture;

// The lists as text: the source list's column 0, then the local list's column 1 ("-" for an empty cell).
QString State(const TImportDataset &Form)
{
    QStringList source, local;
    for (int r = 1; r < Form.grdRecmdSourceAreas->RowCount(); ++r)
        source << (Form.grdRecmdSourceAreas->Cells(0, r).isEmpty() ? QStringLiteral("-") : Form.grdRecmdSourceAreas->Cells(0, r));
    for (int r = 1; r < Form.grdRecmdDestAreas->RowCount(); ++r)
        local << (Form.grdRecmdDestAreas->Cells(1, r).isEmpty() ? QStringLiteral("-") : Form.grdRecmdDestAreas->Cells(1, r));
    return source.join(u',') + QLatin1Char('|') + local.join(u',');
}

// Source areas and local rows (with what each holds mapped) from their texts, each with an area item.
void SetLists(TImportDataset &Form, const QStringList &Source, const QStringList &Mapped)
{
    Form.ResetAreaLists();
    const auto item = [](const QString &Text, int Mark) {
        auto *a = new TAreaInfo;
        a->Farm = Text;
        a->PdkID = Mark;
        a->FarmID = -1;
        return a;
    };
    Form.grdRecmdSourceAreas->SetRowCount(std::max<int>(2, int(Source.size()) + 1));
    for (int i = 0; i < Source.size(); ++i) {
        Form.grdRecmdSourceAreas->SetCells(0, i + 1, Source[i]);
        Form.grdRecmdSourceAreas->SetObjects(0, i + 1, item(Source[i], -999));
    }
    Form.grdRecmdDestAreas->SetRowCount(int(Mapped.size()) + 1);
    for (int i = 0; i < Mapped.size(); ++i) {
        Form.grdRecmdDestAreas->SetCells(0, i + 1, QStringLiteral("L%1").arg(i + 1));
        Form.grdRecmdDestAreas->SetObjects(0, i + 1, item(QStringLiteral("L%1").arg(i + 1), 0));
        if (Mapped[i] != QLatin1String("-")) {
            Form.grdRecmdDestAreas->SetCells(1, i + 1, Mapped[i]);
            Form.grdRecmdDestAreas->SetObjects(1, i + 1, item(Mapped[i], -1));
        }
    }
    Form.UpdateImportButtons();
}

// The first row whose cell of the column begins so; -1 when none does.
int RowOf(const TStringGrid *Grid, int Col, const QString &Start)
{
    for (int r = 1; r < Grid->RowCount(); ++r)
        if (Grid->Cells(Col, r).startsWith(Start))
            return r;
    return -1;
}

// A press, a move past the drag distance and a release from one cell to another, as a hand's drag.
void Drag(TStringGrid *From, int Col, int Row, TStringGrid *To, int ToCol, int ToRow)
{
    From->MoveCurrent(Col, Row, false);
    const QPoint press = From->CellRect(Col, Row).center();
    const QPoint global = To->viewport()->mapToGlobal(To->CellRect(ToCol, ToRow).center());
    QTest::mousePress(From->viewport(), Qt::LeftButton, Qt::NoModifier, press);
    QMouseEvent move(QEvent::MouseMove, From->viewport()->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(From->viewport(), &move);
    QMouseEvent up(QEvent::MouseButtonRelease, From->viewport()->mapFromGlobal(global), global, Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(From->viewport(), &up);
}

class RecmdWindows : public TVekDataFixture {
  protected:
    void TearDown() override
    {
        GlobalFileIO::FreeGlobalFileIO();
        TVekDataFixture::TearDown();
    }
};

TEST_F(RecmdWindows, TheAreaListsMoveByEveryGesture)
{
    TImportDataset form(2);
    form.Activated = true; // no open dialog with the window
    form.show();
    TStringGrid *source = form.grdRecmdSourceAreas, *local = form.grdRecmdDestAreas;
    const auto key = [](TStringGrid *Grid, int Col, int Row, Qt::Key Key, Qt::KeyboardModifiers Mods) {
        return [=] {
            Grid->MoveCurrent(Col, Row, false);
            QTest::keyClick(Grid, Key, Mods);
        };
    };
    const auto dbl = [](TStringGrid *Grid, int Col, int Row) {
        return [=] {
            Grid->MoveCurrent(Col, Row, false);
            QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, Qt::NoModifier, Grid->CellRect(Col, Row).center());
        };
    };
    const struct {
        const char *Name;
        QStringList Source, Mapped;
        std::function<void()> Gesture;
        const char *End;
    } cases[] = {
        {"space on a source area", {"A", "B"}, {"-", "-"}, key(source, 0, 1, Qt::Key_Space, {}), "B|A,-"},
        {"the only source area", {"A"}, {"-", "-"}, key(source, 0, 1, Qt::Key_Space, {}), "-|A,-"},
        {"space with every local row mapped", {"A"}, {"X", "Y"}, key(source, 0, 1, Qt::Key_Space, {}), "A|X,Y"},
        {"double click on a source area", {"A", "B"}, {"X", "-"}, dbl(source, 0, 2), "A|X,B"},
        {"space on a mapped local row", {"A"}, {"X", "-"}, key(local, 1, 1, Qt::Key_Space, {}), "A,X|-,-"},
        {"space into an empty source list", {}, {"X", "-"}, key(local, 1, 1, Qt::Key_Space, {}), "X|-,-"},
        {"shift+down", {}, {"X", "Y"}, key(local, 1, 1, Qt::Key_Down, Qt::ShiftModifier), "-|Y,X"},
        {"shift+up on the first row", {}, {"X", "Y"}, key(local, 1, 1, Qt::Key_Up, Qt::ShiftModifier), "-|X,Y"},
        {"shift+down on the last row", {}, {"X", "Y"}, key(local, 1, 2, Qt::Key_Down, Qt::ShiftModifier), "-|X,Y"},
        {"drag a source area onto a free row", {"A"}, {"X", "-"}, [&] { Drag(source, 0, 1, local, 1, 2); }, "-|X,A"},
        {"drag a source area onto a mapped row", {"A"}, {"X", "-"}, [&] { Drag(source, 0, 1, local, 1, 1); }, "A|X,-"},
        {"drag a mapped area onto another", {}, {"X", "Y"}, [&] { Drag(local, 1, 2, local, 1, 1); }, "-|Y,X"},
        {"drag a mapped area to the source list", {"A"}, {"X", "-"}, [&] { Drag(local, 1, 1, source, 0, 1); }, "A,X|-,-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SetLists(form, c.Source, c.Mapped);
        c.Gesture();
        EXPECT_EQ(State(form), QString::fromLatin1(c.End));
    }
    // A moved area carries its mark; the import needs a mapped area with importable rows.
    SetLists(form, {"A"}, {"-"});
    EXPECT_FALSE(form.btnOk->isEnabled());
    form.stRecmdFileName->setText(QStringLiteral(" file.zip"));
    form.MoveAreaItem(source, 0, 1, local, 1, 1, 0, false);
    EXPECT_EQ(TImportDataset::Item(local, 1, 1)->PdkID, -1);
    EXPECT_TRUE(form.btnOk->isEnabled());
    TImportDataset::Item(local, 1, 1)->FarmID = -999;
    form.UpdateImportButtons();
    EXPECT_FALSE(form.btnOk->isEnabled());
}

// A recommendation file of the cropping client's recommendation: urea on Top's wheat, and a weed count for it on
// Creek's wheat.
class RecmdFile : public RecmdWindows {
  protected:
    void SetUp() override
    {
        RecmdWindows::SetUp();
        CF::BuildWithSettingsIn({1, 2, 3});
        Exec(QStringLiteral("INSERT INTO TargetsList (ClientID, ItemID, ItemName) VALUES (1, 9, 'Ryegrass')"));
        Exec(QStringLiteral("INSERT INTO CMonRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, URI, PABRID, "
                            "Applied, ProblemID, CmonType, Reading) VALUES (1, 21, 11, '2024', 'A', #2024-06-02#, "
                            "'u1', 500, 0, 9, 2, 3)"));
        // The lists as the program keeps them: every row with its URI; urea applied in litres per hectare.
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit) VALUES (60, 'L/ha', 'Litres per hectare')"));
        Exec(QStringLiteral("UPDATE Consumables SET ApplUnits = 60 WHERE ConID = %1").arg(CF::ConFert));
        for (const auto &[table, key] : {std::pair{"Units", "UnitID"},
                                         {"Consumables", "ConID"},
                                         {"TargetsList", "ItemID"},
                                         {"CropNames", "CropID"},
                                         {"CropVarieties", "VarietyID"}})
            Exec(QStringLiteral("UPDATE [%1] SET URI = '%1-' & [%2]").arg(QLatin1String(table), QLatin1String(key)));
        RecmdExchange::TExportRows rows;
        RecmdExchange::LoadExportRows(QStringLiteral("SELECT * FROM ExportRecommendations ORDER BY TableName"), rows);
        ASSERT_EQ(rows.Rows.size(), 2u);
        Zip = Dir() + QStringLiteral("/r.ZIP");
        ASSERT_TRUE(RecmdExchange::DoXMLZipExport(
            QStringLiteral("Export"),
            [&](RecmdExchange::TDataExportXML &W) {
                RecmdExchange::WriteRecommendationFile(W, ListExport::GetListSQL, rows, {0, 1}, {});
                return true;
            },
            Zip, {}));
        Exec(QStringLiteral("UPDATE TargetsList SET ItemName = 'Ryegrass' WHERE ItemID = 9"));
    }
    QString Zip;
};

TEST_F(RecmdFile, AFileIsReadMappedByNameAndImported)
{
    QString extracted;
    {
        TImportDataset form(2);
        form.LoadDataFile(Zip);
        extracted = form.ExtractedFile;
        EXPECT_TRUE(QFileInfo::exists(extracted));
        EXPECT_EQ(form.stRecmdSeason->text(), QStringLiteral("2024"));
        QStringList sources;
        for (int r = 1; r < form.grdRecmdSourceAreas->RowCount(); ++r)
            sources << form.grdRecmdSourceAreas->Cells(0, r);
        EXPECT_EQ(sources, (QStringList{QStringLiteral("North : Creek - Wheat Mace  (A)"),
                                        QStringLiteral("North : Top - Wheat Mace  (A)")}));
        form.AutoAssignAreas();
        // Both source areas found their local crops; Top as a whole stays free.
        QStringList mapped;
        for (int r = 1; r < form.grdRecmdDestAreas->RowCount(); ++r)
            if (!form.grdRecmdDestAreas->Cells(1, r).isEmpty())
                mapped << form.grdRecmdDestAreas->Cells(0, r) + QStringLiteral(" <- ") + form.grdRecmdDestAreas->Cells(1, r);
        const QString unit = Global::GetAreaUnitShortName();
        EXPECT_EQ(mapped, (QStringList{QStringLiteral("North : Creek - Wheat Mace  (A - 40 %1) <- North : Creek - Wheat Mace  (A)").arg(unit),
                                       QStringLiteral("North : Top - Wheat Mace  (A - 60 %1) <- North : Top - Wheat Mace  (A)").arg(unit)}))
            << mapped.join(u'\n').toStdString();
        EXPECT_TRUE(form.btnOk->isEnabled());
        // The weed count dropped on Top as a whole is asked about; No keeps the lists as they were.
        const int whole = RowOf(form.grdRecmdDestAreas, 0, QStringLiteral("North : Top  ("));
        const int creek = RowOf(form.grdRecmdDestAreas, 1, QStringLiteral("North : Creek"));
        ASSERT_GT(whole, 0);
        ASSERT_GT(creek, 0);
        form.MoveAreaItem(form.grdRecmdDestAreas, 1, creek, form.grdRecmdSourceAreas, 0, 0, 0, true);
        Shell.MessageAnswers = {7};
        form.grdRecmdSourceAreas->MoveCurrent(0, 1, false);
        form.Drop(form.grdRecmdSourceAreas, form.grdRecmdDestAreas, 1, whole);
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("The Source Area you are mapping contains one or more")));
        EXPECT_TRUE(form.grdRecmdDestAreas->Cells(1, whole).isEmpty());
        form.AutoAssignAreas();
        ASSERT_TRUE(form.DoImportRecommendations()) << Shell.TrapTexts().join(u'\n').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(extracted));
    const QString fert = QStringLiteral("SELECT PdkID & '|' & CropCode & '|' & Rate & '|' & ConID & '|' & Area FROM "
                                        "FertRecs WHERE PABRID ");
    EXPECT_EQ(Scalar(fert + QStringLiteral("IN (SELECT PABRID FROM PABR WHERE PABRType = 1 AND PABRID <> 500)")),
              Scalar(fert + QStringLiteral("= 500")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PdkID & '|' & CmonType & '|' & ProblemID FROM CMonRecs WHERE PABRID IN (SELECT "
                                    "PABRID FROM PABR WHERE PABRType = 1 AND PABRID <> 500)")),
              QStringLiteral("11|2|9"));
}

TEST_F(RecmdFile, ExcludingEarlierRecommendationsLeavesNothingImportable)
{
    TImportDataset form(2);
    form.cbxRecmdExcludePrior->setChecked(true);
    form.LoadDataFile(Zip);
    form.AutoAssignAreas();
    EXPECT_EQ(form.stRecmdFrom->text(), QStringLiteral("No Records"));
    EXPECT_EQ(form.stRecmdTo->text(), QStringLiteral("No Records"));
    EXPECT_EQ(form.stRecmdFrom->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(form.btnOk->isEnabled());
    // Missing once read: the import says so and writes nothing.
    QFile::remove(form.ExtractedFile);
    EXPECT_FALSE(form.DoImportRecommendations());
    EXPECT_TRUE(Shell.TrapTexts().value(0).startsWith(
        QStringLiteral("fmImportDataset.DoImportRecommendations(): Recommendation File no longer available!?")));
}

// Since the file was written the client renamed its consumables and its weeds (so that none of the file's is
// found), renumbered its unit and renamed it: the file's rows that a mapped recommendation names arrive with their
// references resolved to the client's rows, the others are turned down without a word and the import goes on, and
// a row found is left as it is.
TEST_F(RecmdFile, OnlyTheListRowsTheRecommendationsUseArrive)
{
    Exec(QStringLiteral("UPDATE Consumables SET Consumable = Consumable & ' (old)', URI = NULL"));
    Exec(QStringLiteral("UPDATE TargetsList SET ItemName = ItemName & ' (old)', URI = NULL"));
    Exec(QStringLiteral("UPDATE Units SET UnitID = 77, Unit = 'l/ha' WHERE UnitID = 60"));
    const QString unchanged = Scalar(QStringLiteral("SELECT Count(*) & '|' & Max(URI) FROM Units"));
    TImportDataset form(2);
    form.LoadDataFile(Zip);
    form.AutoAssignAreas();
    ASSERT_TRUE(form.DoImportRecommendations()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shell.TrapTexts().isEmpty());
    // Urea (the fertiliser) and ryegrass (the weed count) arrived under new numbers; glyphosate, twine and wild
    // oats, which no mapped row names, did not.
    const QString arrived =
        QStringLiteral("SELECT Count(*) & '|' & Max(%1) & '|' & Max(URI) FROM %2 WHERE %1 NOT LIKE '%(old)'");
    EXPECT_EQ(Scalar(arrived.arg(QStringLiteral("Consumable"), QStringLiteral("Consumables"))),
              QStringLiteral("1|Urea|Consumables-%1").arg(CF::ConFert));
    EXPECT_EQ(Scalar(arrived.arg(QStringLiteral("ItemName"), QStringLiteral("TargetsList"))),
              QStringLiteral("1|Ryegrass|TargetsList-9"));
    const QString urea = Scalar(QStringLiteral("SELECT ConID FROM Consumables WHERE Consumable = 'Urea'"));
    const QString ryegrass = Scalar(QStringLiteral("SELECT ItemID FROM TargetsList WHERE ItemName = 'Ryegrass'"));
    EXPECT_NE(urea, QString::number(CF::ConFert));
    EXPECT_NE(ryegrass, QStringLiteral("9"));
    // The new urea's unit is the client's, found by its name; the unit itself was not written.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ApplUnits FROM Consumables WHERE ConID = ") + urea), QStringLiteral("77"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Max(URI) FROM Units")), unchanged);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Unit FROM Units WHERE UnitID = 77")), QStringLiteral("l/ha"));
    // The recommendations name the rows that arrived.
    const QString imported =
        QStringLiteral(" WHERE PABRID IN (SELECT PABRID FROM PABR WHERE PABRType = 1 AND PABRID <> 500)");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Max(ConID) FROM FertRecs") + imported),
              QStringLiteral("1|") + urea);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Max(ProblemID) FROM CMonRecs") + imported),
              QStringLiteral("1|") + ryegrass);
    // The import log names the two rows that arrived; rows turned down leave nothing in it.
    QFile log(ListImport::ImportLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    const QStringList written = text.split(QStringLiteral("\r\n")).filter(QStringLiteral("Record "));
    EXPECT_EQ(written.size(), 2) << text.toStdString();
    EXPECT_EQ(written.filter(QStringLiteral("Record Inserted : ItemName = Ryegrass")).size(), 1) << text.toStdString();
    EXPECT_EQ(written.filter(QStringLiteral("Record Inserted : ConName = Urea,")).size(), 1) << text.toStdString();
}

// Abort on the list import's window once its run goes on: the run ends (the list rows it wrote stay), and no
// recommendation is written.
void CancelTheListImport(int Tries = 1000)
{
    QTimer::singleShot(0, [Tries] {
        auto *form = qobject_cast<TXMLProgressForm *>(QApplication::activeModalWidget());
        if (form && form->Running) {
            if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
                form->grab().save(shots + QStringLiteral("/recmd-import-lists-running.png"));
            form->btAbort->click();
        } else if (Tries > 0)
            CancelTheListImport(Tries - 1);
    });
}

TEST_F(RecmdFile, AbortDuringTheListImportWritesNoRecommendation)
{
    Exec(QStringLiteral("UPDATE Consumables SET Consumable = Consumable & ' (old)', URI = NULL"));
    TImportDataset form(2);
    form.LoadDataFile(Zip);
    form.AutoAssignAreas();
    const QString records = QStringLiteral("SELECT (SELECT Count(*) FROM FertRecs) & '|' & (SELECT Count(*) FROM CMonRecs) "
                                           "& '|' & (SELECT Count(*) FROM PABR)");
    const QString before = Scalar(records);
    // The program's refresh between tables, which lets the window see its button while the run goes on.
    Global::SetActiveFormRefresher([](bool ProcessMessages) {
        if (ProcessMessages)
            QCoreApplication::processEvents();
    });
    const auto plain = qScopeGuard([] { Global::SetActiveFormRefresher({}); });
    CancelTheListImport();
    EXPECT_FALSE(form.DoImportRecommendations());
    EXPECT_EQ(Scalar(records), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Consumables WHERE Consumable = 'Urea'")),
              QStringLiteral("1"));
    EXPECT_TRUE(Shell.TrapTexts().isEmpty());
}

TEST_F(RecmdFile, TheExportListSelectsByRecommendationInTheOrderChosen)
{
    TfmExportDataset form;
    form.PrepareRecommendations();
    ASSERT_EQ(form.grdRecmd->rowCount(), 2);
    EXPECT_EQ(form.cbRecmdSeasons->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(form.cbRecmdPdks->currentText(), QStringLiteral("All Areas"));
    EXPECT_EQ(form.edRecmdDateFrom->date(), QDate(2024, 5, 6));
    EXPECT_EQ(form.edRecmdDateTo->date(), QDate(2024, 6, 2));
    EXPECT_FALSE(form.btOK->isEnabled());
    form.cbxRecmdSelectByRecNum->setChecked(true);
    form.ToggleRecommendationSelection(1);
    EXPECT_EQ(form.Selection(), (QList<int>{0, 1}));
    EXPECT_TRUE(form.btOK->isEnabled());
    form.ToggleRecommendationSelection(0);
    EXPECT_TRUE(form.Selection().isEmpty());
    form.cbxRecmdSelectByRecNum->setChecked(false);
    form.ToggleRecommendationSelection(1);
    form.ToggleRecommendationSelection(0);
    EXPECT_EQ(form.Selection(), (QList<int>{1, 0}));
    // The To bound is midnight of its day: a time later that day is not listed; a reopened list has no selection.
    Exec(QStringLiteral("UPDATE CMonRecs SET TheDate = #2024-06-02 10:00# WHERE URI = 'u1'"));
    form.DateChange();
    EXPECT_EQ(form.grdRecmd->rowCount(), 1);
    EXPECT_TRUE(form.Selection().isEmpty());
}

TEST_F(RecmdFile, TheProposedNameTheZipWrittenAndItsMail)
{
    Exec(QStringLiteral("DELETE FROM ClientBudget"), QStringLiteral("VEKCBLocal"));
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName, ChildType) VALUES (1, 'Smith/Hill Farm?', 'CLIENT')"),
         QStringLiteral("VEKCBLocal"));
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2026, 12, 15) + 9.5 / 24; };
    struct TMail {
        QStringList Attachments;
        QString Subject, Recipient;
    };
    QList<TMail> mails;
    Registry::Entry<Backup::TEmailSender>() = [&](const QStringList &Attachments, const QString &Subject, bool, bool,
                                                  QString &Recipient) {
        mails.append({Attachments, Subject, Recipient});
        return true;
    };
    const auto end = qScopeGuard([] {
        Registry::Entry<Backup::TEmailSender>() = nullptr;
        Registry::Entry<dbUtil::TClock>() = nullptr;
    });
    const QString out = Dir() + QStringLiteral("/out/");
    QDir().mkpath(out);
    ConfigFiler::SetConfigString(2, QStringLiteral("ExportDir"), out.chopped(1));
    {
        TfmExportDataset form;
        form.PrepareRecommendations();
        EXPECT_EQ(form.FileName(), out + QStringLiteral("SmithHill Farm Recommendations 15122026_0930.ZIP"));
        form.SelectAll();
        form.cbEmail->setChecked(true);
        form.show();
        // A chosen "data.zip" writes and mails "data.ZIP"; a chosen "data.xyz" writes "data.ZIP" and mails nothing.
        for (const char *chosen : {"data.zip", "data.xyz"}) {
            SCOPED_TRACE(chosen);
            QFile::remove(out + QStringLiteral("data.ZIP"));
            form.SetFileName(out + QString::fromLatin1(chosen));
            form.UpdateControls();
            ASSERT_TRUE(form.btOK->isEnabled());
            form.btOKClick();
            EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("data.ZIP")));
            EXPECT_EQ(form.result(), int(QDialog::Accepted));
            form.setResult(0);
        }
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails[0].Attachments, QStringList{out + QStringLiteral("data.ZIP")});
        EXPECT_EQ(mails[0].Subject, QStringLiteral("Smith/Hill Farm? Recommendations for %1 %2")
                                        .arg(SysUtils::DateToStr(SysUtils::EncodeDate(2026, 12, 15)),
                                             SysUtils::TimeToStr(9.5 / 24)));
        EXPECT_EQ(mails[0].Recipient, QStringLiteral("Please specify the Email address"));
        form.ExportFolder = QStringLiteral("/elsewhere/");
    }
    // The window keeps its folder (without the trailing delimiter) and the mail choice for the next time.
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("ExportDir"), QString()), QStringLiteral("/elsewhere"));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("ExportUseEmail"), false));
    // A name starting with a lower-case drive letter is shown and used upper-cased.
    TfmExportDataset form;
    form.SetFileName(QStringLiteral("c:/data & more.zip"));
    EXPECT_EQ(form.FileName(), QStringLiteral("C:/data & more.zip"));
    EXPECT_EQ(form.stFName->text(), QStringLiteral(" C:/data && more.zip"));
}

TEST_F(RecmdFile, AClientWithoutRecommendationsOffersNothingToExport)
{
    Exec(QStringLiteral("UPDATE PABR SET PABRType = 2 WHERE PABRType = 1"));
    TfmExportDataset form;
    form.PrepareRecommendations();
    EXPECT_EQ(form.cbRecmdSeasons->count(), 0);
    EXPECT_EQ(form.cbRecmdPdks->count(), 0);
    const QDate today = SysUtils::DateTimeToQDate(SysUtils::Date());
    EXPECT_EQ(form.edRecmdDateFrom->date(), today);
    EXPECT_EQ(form.edRecmdDateTo->date(), today);
    EXPECT_FALSE(form.edRecmdDateFrom->isEnabled());
    EXPECT_FALSE(form.btOK->isEnabled());
    EXPECT_FALSE(form.btnSelectAll->isEnabled());
    // Bands go to recommendations in the order they are first met and keep them.
    EXPECT_EQ((QList<int>{form.Band(7), form.Band(3), form.Band(7), form.Band(9)}), (QList<int>{0, 1, 0, 0}));
}

} // namespace
