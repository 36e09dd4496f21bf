// The new paddock-season dialog (the row with its amounts 0, the season span widened, the duplicate and
// no-paddock notes) and the project of a job (insert, update, removal of only that job's row, each in the edit log;
// the dialog's selection, title and buttons).
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/forms/PdkYearSetupNew.h"
#include "vek/paddocks/forms/ProjectAssign.h"
#include "vek/base/widgets/KeyForms.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <memory>

namespace CF = CroppingFixture;

namespace {

class NewSeasonAndProject : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        EditOrDelete::FreeEditOrDelete();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // Runs the dialog through Step, which returns the modal result.
    template <class TForm> void Drive(std::function<int(TForm *)> Step)
    {
        KeyForms::SetModalRunner([Step, this](QDialog *Form) {
            ++m_shown;
            auto *form = dynamic_cast<TForm *>(Form);
            EXPECT_NE(form, nullptr);
            return form ? Step(form) : 0;
        });
    }
    static void Choose(TPdkYearSetupNewForm *Form, const QString &Text, int Season)
    {
        const int index = Form->cbPaddocks()->findText(Text);
        ASSERT_GE(index, 0) << Text.toStdString();
        Form->cbPaddocks()->setCurrentIndex(index);
        Form->edSeason()->setValue(Season);
    }
    void EnableEditLog()
    {
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES "
                                              "('ProjectJobs', 'ProjectJobID', 0, -1)"));
        EditOrDelete::FreeEditOrDelete();
        EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    }
    QString Log()
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT EditOrDelete, OldKeyValues FROM EditDelete WHERE TableName = 'ProjectJobs'"));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << q->Field(0)->AsString() + QLatin1Char(':') + q->Field(1)->AsString();
        return rows.join(QLatin1Char(','));
    }
    int m_shown = 0;
};

TEST_F(NewSeasonAndProject, NewPaddockSeasonRowWithAmountsZeroAndTheSpanWidened)
{
    Exec(QStringLiteral("UPDATE Formulae SET Year1 = '2023', Year2 = '2024'"));
    QString startText;
    int startSeason = 0;
    Drive<TPdkYearSetupNewForm>([&](TPdkYearSetupNewForm *Form) {
        startSeason = Form->edSeason()->value();
        startText = Form->cbPaddocks()->currentText();
        Choose(Form, Form->cbPaddocks()->itemText(Form->cbPaddocks()->findText(QStringLiteral("Creek"),
                                                                              Qt::MatchContains)),
               2031);
        Form->btOK()->click();
        return Form->result();
    });
    int farm = CF::FarmSouth, pdk = CF::PdkVines;
    QString season = QStringLiteral("abc");
    ASSERT_TRUE(PdkYearSetupNew::ShowNewPaddockSeason(farm, pdk, season));
    EXPECT_EQ(startSeason, QDate::currentDate().year()); // "abc" is no season
    EXPECT_TRUE(startText.contains(QStringLiteral("Vines"))) << startText.toStdString();
    EXPECT_EQ(farm, CF::FarmNorth);
    EXPECT_EQ(pdk, CF::PdkCreek);
    EXPECT_EQ(season, QStringLiteral("2031"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM fpystats WHERE PdkID = %1 AND [Year] = '2031'").arg(pdk)),
              QStringLiteral("1"));
    // Every floating-point and currency column of the row holds 0, whatever the table's columns are.
    std::unique_ptr<TovQuery> row =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM fpystats WHERE PdkID = %1 AND [Year] = '2031'").arg(pdk));
    int amounts = 0;
    for (int i = 0; i < row->FieldCount(); ++i) {
        TField *f = row->Field(i);
        if (f->DataType() == ftFloat || f->DataType() == ftCurrency) {
            ++amounts;
            EXPECT_FALSE(f->IsNull()) << f->FieldName().toStdString();
            EXPECT_EQ(f->AsFloat(), 0.0) << f->FieldName().toStdString();
        }
    }
    EXPECT_GT(amounts, 10);
    EXPECT_EQ(row->FieldByName(QStringLiteral("ClientID"))->AsInteger(), CF::ClientID);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Year2 FROM Formulae")), QStringLiteral("2031"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(NewSeasonAndProject, ExistingPaddockSeasonIsNotedAndNothingWritten)
{
    const QString before = Scalar(QStringLiteral("SELECT Count(*) FROM fpystats"));
    QString chosen;
    bool stayedOpen = false;
    Drive<TPdkYearSetupNewForm>([&](TPdkYearSetupNewForm *Form) {
        chosen = Form->cbPaddocks()->currentText();
        Form->edSeason()->setValue(2024);
        Form->OKClick();
        stayedOpen = Form->result() == 0;
        return int(QDialog::Rejected);
    });
    int farm = CF::FarmNorth, pdk = CF::PdkTop;
    QString season = CF::SeasonNew;
    EXPECT_FALSE(PdkYearSetupNew::ShowNewPaddockSeason(farm, pdk, season));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Create Paddock/Season Record..."));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Paddock/Season \"%1 - 2024\" already exists\n\nPlease specify "
                                                     "another Paddock/Season before proceeding.")
                                          .arg(chosen));
    EXPECT_TRUE(chosen.contains(QStringLiteral("Top")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM fpystats")), before);
    EXPECT_EQ(pdk, CF::PdkTop); // left as the caller gave them
}

TEST_F(NewSeasonAndProject, NoPaddockGivesTheNoteAndNoDialog)
{
    Exec(QStringLiteral("DELETE FROM PdkStats"));
    Drive<TPdkYearSetupNewForm>([](TPdkYearSetupNewForm *) { return int(QDialog::Accepted); });
    int farm = 0, pdk = 0;
    QString season;
    EXPECT_FALSE(PdkYearSetupNew::ShowNewPaddockSeason(farm, pdk, season));
    EXPECT_EQ(m_shown, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please configure at least one Paddock/Season via the "
                                                     "Configuration menu before proceeding."));
}

TEST_F(NewSeasonAndProject, SaveUpdateAndRemoveOnlyThatJobsRowLogged)
{
    EnableEditLog();
    Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, IsCurrent) VALUES (71, 1, 'Drainage', "
                        "True)"));
    Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, IsCurrent) VALUES (72, 1, 'Fencing', "
                        "True)"));
    const int job = CF::JobFert, other = CF::JobIrri;
    ProjectAssign::SaveProjectJob(71, other);
    ProjectAssign::SaveProjectJob(71, job);
    const QString id = Scalar(QStringLiteral("SELECT ProjectJobID FROM ProjectJobs WHERE JobNo = %1").arg(job));
    EXPECT_GT(id.toInt(), 0);
    EXPECT_EQ(ProjectAssign::ProjectOfJob(job), 71);

    ProjectAssign::SaveProjectJob(72, job);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM ProjectJobs WHERE JobNo = %1").arg(job)), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ProjectJobID FROM ProjectJobs WHERE JobNo = %1").arg(job)), id);
    EXPECT_EQ(ProjectAssign::ProjectOfJob(job), 72);

    ProjectAssign::RemoveProjectJob(job);
    EXPECT_EQ(ProjectAssign::ProjectOfJob(job), 0);
    EXPECT_EQ(ProjectAssign::ProjectOfJob(other), 71);
    EXPECT_EQ(Log(), QStringLiteral("E:%1,D:%1").arg(id));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(NewSeasonAndProject, AssignDialogSelectsSavesAndRemoves)
{
    Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, IsCurrent) VALUES (71, 1, 'Drainage', "
                        "True)"));
    Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, IsCurrent) VALUES (72, 1, 'Fencing & "
                        "Gates', True)"));
    const int job = CF::JobManual;
    // A job number of 0 or less opens nothing.
    Drive<TfmAssignProject>([](TfmAssignProject *) { return int(QDialog::Accepted); });
    ProjectAssign::ShowAssignProject(0);
    EXPECT_EQ(m_shown, 0);

    const struct {
        const char *step;
        int before, after;
        const char *title;
    } cases[] = {
        {"ok-none-selected", 0, 0, "Please select a Project"},
        {"select-fencing", 0, 72, "Please select a Project"},
        {"ok-keeps", 72, 72, "Fencing & Gates"},
        {"cancel", 72, 72, "Fencing & Gates"},
        {"none", 72, 0, "Fencing & Gates"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(ProjectAssign::ProjectOfJob(job), c.before);
        QString title;
        Drive<TfmAssignProject>([&](TfmAssignProject *Form) {
            title = Form->TitlePanel()->text();
            EXPECT_EQ(Form->SelectedProjectID(), c.before > 0 ? c.before : -1);
            const QString step = QLatin1String(c.step);
            if (step == QLatin1String("select-fencing")) {
                Form->lb()->setCurrentRow(Form->lb()->row(Form->lb()->findItems(QStringLiteral("Fencing & Gates"),
                                                                                 Qt::MatchExactly)
                                                              .value(0)));
                EXPECT_EQ(Form->TitlePanel()->text(), QStringLiteral("Fencing & Gates"));
                Form->btOK()->click();
            } else if (step == QLatin1String("cancel")) {
                Form->btCancel()->click();
            } else if (step == QLatin1String("none")) {
                Form->btnNone()->click();
            } else {
                Form->btOK()->click();
            }
            return Form->result();
        });
        ProjectAssign::ShowAssignProject(job);
        EXPECT_EQ(title, QLatin1String(c.title));
        EXPECT_EQ(ProjectAssign::ProjectOfJob(job), c.after);
    }
}

} // namespace
