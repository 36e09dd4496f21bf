#include "vek/machinery/forms/ProjectForms.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace ProjectForms {

namespace {

class TProjectForm : public T_KeyDlgForm {
public:
    TProjectForm(TProject &Project, bool Adding, const QString &ErrorRoutine)
        : FProject(Project), FErrorRoutine(ErrorRoutine)
    {
        setObjectName(QStringLiteral("ProjectForm"));
        setWindowTitle(Adding ? QStringLiteral("Add a Project") : QStringLiteral("Edit a Project"));
        auto *body = new QWidget(this);
        auto *form = new QFormLayout(body);
        FName = new QLineEdit(Project.ProjectName, body);
        FName->setObjectName(QStringLiteral("edProjectName"));
        FName->setMaxLength(50);
        form->addRow(QStringLiteral("Project Name"), FName);
        FCode = new QLineEdit(Project.Code, body);
        FCode->setObjectName(QStringLiteral("edCode"));
        form->addRow(QStringLiteral("Project Code"), FCode);
        FCapex = new QCheckBox(QStringLiteral("Is Capex Project? "), body);
        FCapex->setObjectName(QStringLiteral("cbIsCapex"));
        FCapex->setChecked(Project.IsCapex);
        form->addRow(QString(), FCapex);
        FCurrent = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), body);
        FCurrent->setObjectName(QStringLiteral("cbIsCurrent"));
        FCurrent->setChecked(Project.IsCurrent);
        form->addRow(QString(), FCurrent);
        FStart = DateEdit(body, Project.StartDate, "edStartDate");
        form->addRow(QStringLiteral("Project Start Date"), FStart);
        FEnd = DateEdit(body, Project.EndDate, "edEndDate");
        form->addRow(QStringLiteral("Project End Date"), FEnd);
        FNotes = new QPlainTextEdit(Project.Notes, body);
        FNotes->setObjectName(QStringLiteral("edNotes"));
        form->addRow(QStringLiteral("Notes"), FNotes);
        body->setGeometry(0, 0, 420, 260);
        resize(420, 300);
        QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
        QObject::connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    }

private:
    static QDateEdit *DateEdit(QWidget *Parent, TDateTime Date, const char *Name)
    {
        auto *edit = new QDateEdit(Parent);
        edit->setObjectName(QLatin1String(Name));
        edit->setCalendarPopup(true);
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setDate(Date > 0 ? SysUtils::DateTimeToQDate(Date) : edit->minimumDate());
        return edit;
    }
    static TDateTime DateOf(const QDateEdit *Edit)
    {
        return Edit->date() == Edit->minimumDate() ? 0 : SysUtils::QDateToDateTime(Edit->date());
    }
    void OKClick()
    {
        TProject p = FProject;
        p.ProjectName = FName->text().trimmed();
        p.Code = FCode->text().trimmed();
        p.IsCapex = FCapex->isChecked();
        p.IsCurrent = FCurrent->isChecked();
        p.StartDate = DateOf(FStart);
        p.EndDate = DateOf(FEnd);
        p.Notes = FNotes->toPlainText();
        try {
            if (p.ProjectName.isEmpty())
                throw Exception(QStringLiteral("\"%1\" must have a value").arg(QStringLiteral("Project Name")));
            p.Save();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), FErrorRoutine);
            return;
        }
        FProject = p;
        done(QDialog::Accepted);
    }

    TProject &FProject;
    QString FErrorRoutine;
    QLineEdit *FName, *FCode;
    QCheckBox *FCapex, *FCurrent;
    QDateEdit *FStart, *FEnd;
    QPlainTextEdit *FNotes;
};

} // namespace

bool AddProjectRecord(TProject &Project)
{
    TProjectForm form(Project, true, QStringLiteral("Saving Project"));
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

bool EditProjectRecord(TProject &Project)
{
    TProjectForm form(Project, false, QStringLiteral("Modify Project"));
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace ProjectForms
