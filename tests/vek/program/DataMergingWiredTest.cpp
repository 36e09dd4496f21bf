// Data merging with the program's own wiring (StartupServices::Connect()) and its real windows: the livestock
// re-activation question from the maintenance menu (No changes nothing, Yes allows livestock entry again), the
// log-in from its menu item with the transfer window at work and the import log shown, the stock number changes
// refused with "ZeroStockReturn.Txt" in the viewer, and a livestock information system file sent through the
// shell's mail dialog. With VEK_SHOT_DIR set the windows are saved as the user sees them.

#include "tests/vek/exchange/DataMergingFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/StartupServices.h"
#include "vek/base/MailSender.h"
#include "vek/base/Scafold.h"
#include "vek/exchange/KVSExchange.h"
#include "vek/shell/EmailSending.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Once a visible window of that object name is up (a modal loop runs meanwhile), Act is run on it.
void WhenShown(const QString &Name, const std::function<void(QWidget *)> &Act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, Name, Act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == Name) {
                timer->stop();
                timer->deleteLater();
                Act(w);
                return;
            }
    });
    timer->start();
}

void Shot(QWidget *Window, const QString &Name)
{
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty())
        Window->grab().save(dir + QLatin1Char('/') + Name);
}

void Press(QWidget *Window, const QString &Caption)
{
    for (QPushButton *b : Window->findChildren<QPushButton *>())
        if (b->text().remove(QLatin1Char('&')) == Caption) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << Caption.toStdString();
}

class DataMergingWired : public TDataMerging {
  protected:
    void SetUp() override
    {
        StartupServices::Connect();
        TDataMerging::SetUp();
    }
    void TearDown() override
    {
        Registry::Reset();
        TDataMerging::TearDown();
    }
    QStringList Texts; // what the windows said
};

TEST_F(DataMergingWired, TheReactivationQuestionChangesNothingOnNoAndAllowsLivestockEntryOnYes)
{
    Global::SetLoggedOutState(true, false);
    // The program's own message box, not the test shell's recorder.
    VekMessage::SetPresenter({});
    const Scafold::TMenuCommand reset = Scafold::MenuCommand(S("ResetLSLoggedOutStatus1"));
    ASSERT_TRUE(bool(reset));
    for (const char *answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        WhenShown(S("fmVekMessage"), [this, answer](QWidget *Box) {
            Texts << Box->windowTitle();
            Shot(Box, S("reactivate-livestock-question.png"));
            Press(Box, QString::fromLatin1(answer));
            // The box that says it is done is the next one shown, once the question has been answered and closed.
            if (QLatin1String(answer) == QLatin1String("Yes"))
                WhenShown(S("fmVekMessage"), [this](QWidget *Done) {
                    Texts << Done->findChild<QWidget *>(S("lbl"))->property("text").toString();
                    Press(Done, S("OK"));
                });
        });
        reset();
        Global::LoadLoggedOutState();
        EXPECT_TRUE(Global::LoggedOut());
        EXPECT_EQ(Global::AllowLSEdit(), QLatin1String(answer) == QLatin1String("Yes"));
    }
    EXPECT_EQ(Texts, QStringList({S("Activate LiveStock Data Entry"), S("Activate LiveStock Data Entry"),
                                  S("Process Complete")}));
}

TEST_F(DataMergingWired, TheLogInRunsInTheTransferWindowFromItsMenuItemAndShowsTheLog)
{
    LoggedOutOnce();
    Exec(S("INSERT INTO CropNames (CropID, CropName, URI) VALUES (10, 'Wheat', 'c10')"));
    const QString file = WriteUpdateFile(
        6999, 0,
        {{S("CropNames"), {{{S("CropID"), S("7000")}, {S("CropName"), S("Oats")}, {S("URI"), S("c7000")}}}},
         {S("ChemRecs"),
          {{{S("JobNo"), S("7001")}, {S("PdkID"), S("8")}, {S("Year"), S("2027")}, {S("TheDate"), S("22/12/2025")},
            {S("URI"), S("r1")}}}}});
    QString progressTitle, progressActivity;
    // The window is seen while the seasons are recalculated.
    ClientLogIn::Services().Totals = [&](int, const QString &) {
        if (QWidget *w = QApplication::activeModalWidget()) {
            progressTitle = w->windowTitle();
            if (QWidget *panel = w->findChild<QWidget *>(S("ActivityPanel")))
                progressActivity = panel->property("text").toString();
            Shot(w, S("login-progress.png"));
        }
    };
    WhenShown(S("LogInFileDialog"), [file](QWidget *W) {
        ASSERT_TRUE(qobject_cast<QFileDialog *>(W));
        W->findChild<QLineEdit *>(S("fileNameEdit"))->setText(file);
        QMetaObject::invokeMethod(W, "accept");
    });
    WhenShown(S("frmImportLog"), [this](QWidget *W) {
        Texts << W->windowTitle();
        Shot(W, S("login-import-log.png"));
        W->close();
    });
    Scafold::MenuCommand(S("LogInClientData1"))();
    EXPECT_EQ(progressTitle, S("Data Import"));
    EXPECT_EQ(progressActivity, S("Updating Paddock / Season Costs"));
    EXPECT_EQ(Texts, QStringList({S("Import Log")}));
    EXPECT_EQ(QueryRows(S("SELECT CropID, CropName FROM CropNames ORDER BY CropID")),
              QStringList({S("10|Wheat"), S("7000|Oats")}));
    // PrimaryId 7000 gave Oats 7000; the remote's job moves by 7000 - 6999.
    EXPECT_EQ(QueryRows(S("SELECT JobNo, URI FROM ChemRecs")), QStringList({S("7002|r1")}));
    EXPECT_EQ(Scalar(S("SELECT LoggedIn FROM BackupLog")), S("True"));
}

TEST_F(DataMergingWired, NegativeClosingTalliesAreListedInTheViewerAndAFileGoesThroughTheMailDialog)
{
    Exec(S("INSERT INTO QV_Stations (StationID, Station, CurrentStation) VALUES (7, 'North Station', True)"));
    RawSQL(WorkFile(), S("CREATE TABLE Src (CatID INTEGER, SubCatID TEXT, Sex TEXT, Category TEXT, SubCategory TEXT, "
                         "shortname TEXT, YearBrn TEXT, tally INTEGER, theDate REAL)"));
    RawSQL(WorkFile(), S("INSERT INTO Src VALUES (1, 'E', 'F', 'Merino', 'Ewes', 'EWE', '2023', -4, 46100)"));
    RawSQL(WorkFile(), S("INSERT INTO Src VALUES (1, 'W', 'M', 'Merino', 'Wethers', 'WTH', '2022', -1, 46100)"));
    KVSExchange::TInputs &in = KVSExchange::Inputs();
    in = KVSExchange::TInputs();
    in.StockReturnSource = S("SELECT * FROM Src");
    in.LossesQuery = S("SELECT *, 0 AS Loss FROM Src WHERE theDate < :TheDate AND 1 = 0");
    in.StockNumbersQuery = S("SELECT * FROM stockreturn");
    in.ClosingNumbersQuery = S("SELECT Category, StockClass, YearBorn, Closing FROM stockreturn ORDER BY StockClass");
    in.FromDate = 46101;
    in.ToDate = 46203;
    in.Caption = S("Stock Returns");
    const auto clear = qScopeGuard([] { KVSExchange::Inputs() = KVSExchange::TInputs(); });
    WhenShown(S("frmImportLog"), [this](QWidget *Viewer) {
        Texts << Viewer->windowTitle();
        Shot(Viewer, S("zero-stock-return.png"));
        Viewer->close();
    });
    KVSExchange::ExportStockNumberChanges(Dir() + S("/snc.xml"), nullptr);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption + S(" | ") + Shell.Messages[0].Heading, S("Stock Returns | Problem"));
    EXPECT_EQ(Texts, QStringList({S("ZeroStockReturn.Txt")}));
    QFile list(KVSExchange::ZeroStockReturnFileName());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(list.readAll()),
              S("Herd : Merino, Stock Class : EWE, Year : 2023, Tally : -4\r\nHerd : Merino, Stock Class : WTH, Year : "
                "2022, Tally : -1\r\n"));

    // The one sender the shell fills is its mail dialog.
    QString subject;
    Registry::Entry<EmailSending::TSendEmailAnswer>() = [&](TfrmSendEmail *Dialog) {
        subject = Dialog->edSubject->text();
        Dialog->accept();
    };
    QString recipient = S("kvs@example.org");
    EXPECT_TRUE(MailSender::Send({Dir() + S("/snc.xml")}, S("Stock Number Changes - North Station"), false, false,
                                 recipient));
    EXPECT_EQ(subject, S("Stock Number Changes - North Station"));
}

} // namespace
