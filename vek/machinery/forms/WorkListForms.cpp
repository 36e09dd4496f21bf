#include "vek/machinery/forms/WorkListForms.h"

#include "vek/machinery/WorkListRecords.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace WorkListForms {

using namespace WorkListRecords;

namespace {

enum TFieldKind { fkName, fkMoney, fkFloat, fkLetter, fkBool, fkOperation };

struct TFieldSpec {
    const char *Field;
    QString Label;
    TFieldKind Kind;
};

const char *const CostLetters = "AHIMOTV";

std::vector<TFieldSpec> FieldsOf(TWorkKind Kind)
{
    const QString perHour = QStringLiteral("&Default ") + Global::GetAreaUnitShortName() + QStringLiteral("/Hour");
    switch (Kind) {
    case wkMachine:
        return {{"Method", QStringLiteral("Name"), fkName},
                {"MachOpID", QStringLiteral("Operation"), fkOperation},
                {"WorkCost", QStringLiteral("&Machine Cost"), fkMoney},
                {"WorkCostType", QString(), fkLetter},
                {"Labour", QStringLiteral("&Labour Cost"), fkMoney},
                {"LabourCostType", QString(), fkLetter},
                {"Fuel", QStringLiteral("&Fuel Cost"), fkMoney},
                {"FuelCostType", QString(), fkLetter},
                {"Contract", QStringLiteral("Cont&ract"), fkMoney},
                {"ContractCostType", QString(), fkLetter},
                {"DefaultHaHr", perHour, fkFloat},
                {"IsCurrent", QStringLiteral("&Include in current data entry picklist?"), fkBool}};
    case wkManualTask:
        return {{"Method", QStringLiteral("Name"), fkName},
                {"Labour", QStringLiteral("&Labour Cost"), fkMoney},
                {"LabourCostType", QString(), fkLetter},
                {"Contract", QStringLiteral("Cont&ract"), fkMoney},
                {"ContractCostType", QString(), fkLetter},
                {"DefaultHaHr", perHour, fkFloat},
                {"IsCurrent", QStringLiteral("&Include in current data entry picklist?"), fkBool}};
    case wkStaff:
    default:
        return {{"LabrName", QStringLiteral("Name"), fkName},
                {"HourlyRate", QStringLiteral("Hourly &Rate"), fkMoney},
                {"Staff", QStringLiteral("&Staff"), fkBool},
                {"IsCurrent", QStringLiteral("&Include in current data entry picklist?"), fkBool}};
    }
}

QString Caption(TWorkKind Kind)
{
    switch (Kind) {
    case wkMachine:
        return QStringLiteral("Operations");
    case wkManualTask:
        return QStringLiteral("Manual Tasks");
    default:
        return QStringLiteral("Edit Staff...");
    }
}

class TWorkRecordForm : public T_KeyDlgForm {
public:
    TWorkRecordForm(TWorkKind Kind, TDataSet *Row) : FKind(Kind), FRow(Row), FSpecs(FieldsOf(Kind))
    {
        setObjectName(QStringLiteral("WorkRecordForm"));
        setWindowTitle(Caption(Kind));
        auto *body = new QWidget(this);
        auto *form = new QFormLayout(body);
        QLineEdit *lastMoney = nullptr;
        for (const TFieldSpec &spec : FSpecs) {
            TField *field = FRow->FindField(QLatin1String(spec.Field));
            QWidget *w = nullptr;
            switch (spec.Kind) {
            case fkName:
            case fkMoney:
            case fkFloat: {
                auto *edit = new QLineEdit(body);
                if (spec.Kind == fkName)
                    edit->setMaxLength(Kind == wkStaff ? 25 : 50);
                if (field && !field->IsNull())
                    edit->setText(spec.Kind == fkName ? field->AsString() : SysUtils::FloatToStr(field->AsFloat()));
                if (spec.Kind == fkMoney)
                    lastMoney = edit;
                w = edit;
                break;
            }
            case fkLetter: {
                auto *combo = new QComboBox(body);
                for (const char *c = CostLetters; *c; ++c)
                    combo->addItem(dBLists::GetCostTypeCaption(QString(QLatin1Char(*c))), QString(QLatin1Char(*c)));
                const QString letter = field ? field->AsString().left(1).toUpper() : QString();
                combo->setCurrentIndex(std::max(0, combo->findData(letter)));
                w = combo;
                break;
            }
            case fkBool: {
                auto *box = new QCheckBox(spec.Label, body);
                box->setChecked(field && field->AsBoolean());
                w = box;
                break;
            }
            case fkOperation: {
                auto *combo = new QComboBox(body);
                combo->addItem(QString(), 0);
                std::unique_ptr<TovQuery> ops =
                    dbUtil::OpenQuery(QStringLiteral("SELECT MachOpID, Description FROM MachOps ORDER BY Description"));
                for (ops->First(); ops->Active() && !ops->Eof(); ops->Next())
                    combo->addItem(dBLists::GetMachOpDescription(ops->Field(0)->AsInteger(), ops->Field(1)->AsString()),
                                   ops->Field(0)->AsInteger());
                combo->setCurrentIndex(std::max(0, combo->findData(field ? field->AsInteger() : 0)));
                w = combo;
                break;
            }
            }
            w->setObjectName(QLatin1String(spec.Field));
            FWidgets.push_back(w);
            if (spec.Kind == fkLetter && lastMoney) {
                // The rate letter sits under its cost.
                form->addRow(QString(), w);
            } else if (spec.Kind == fkBool) {
                form->addRow(QString(), w);
            } else {
                form->addRow(spec.Label, w);
            }
        }
        body->setGeometry(0, 0, 420, 34 * int(FSpecs.size()) + 10);
        resize(420, 34 * int(FSpecs.size()) + 50);
        QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
        QObject::connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    }

    QLineEdit *NameEdit() const { return static_cast<QLineEdit *>(FWidgets.front()); }

private:
    void OKClick()
    {
        const QString name = NameEdit()->text().trimmed();
        const QString word = KindWord(FKind);
        QString problem;
        if (name.isEmpty())
            problem = QStringLiteral("\"%1\" must have a value").arg(QStringLiteral("Name"));
        else if (NameTaken(FKind, name, FRow->FieldByName(KeyField(FKind))->AsInteger()))
            problem = QStringLiteral("%1 \"%2\" already exists").arg(word, name);
        if (!problem.isEmpty()) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                       problem + QStringLiteral("\n\nPlease try again."), VekMessage::mkError,
                                       VekMessage::taCenter);
            NameEdit()->setFocus();
            return;
        }
        for (size_t i = 0; i < FSpecs.size(); ++i) {
            TField *field = FRow->FindField(QLatin1String(FSpecs[i].Field));
            if (!field)
                continue;
            QWidget *w = FWidgets[i];
            switch (FSpecs[i].Kind) {
            case fkName:
                field->SetAsString(name);
                break;
            case fkMoney:
            case fkFloat:
                field->SetAsFloat(SysUtils::StrToFloatDef(static_cast<QLineEdit *>(w)->text(), 0));
                break;
            case fkLetter:
                field->SetAsString(static_cast<QComboBox *>(w)->currentData().toString());
                break;
            case fkBool:
                field->SetAsBoolean(static_cast<QCheckBox *>(w)->isChecked());
                break;
            case fkOperation:
                field->SetAsInteger(static_cast<QComboBox *>(w)->currentData().toInt());
                break;
            }
        }
        done(QDialog::Accepted);
    }

    TWorkKind FKind;
    TDataSet *FRow;
    std::vector<TFieldSpec> FSpecs;
    std::vector<QWidget *> FWidgets;
};

} // namespace

bool ShowWorkRecordDialog(TWorkKind Kind, TDataSet *Query, bool Append)
{
    try {
        if (Append) {
            Query->Append();
            Query->FieldByName(KeyField(Kind))->SetAsInteger(Formulae::GetNextPrimaryID());
            Query->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
            if (Kind != wkStaff) {
                Query->FieldByName(QStringLiteral("Manual"))->SetAsBoolean(Kind == wkManualTask);
                Query->FieldByName(QStringLiteral("MachOpID"))->SetAsInteger(0);
            }
            dbUtil::SetFieldIfExists(Query, QStringLiteral("ClientID"), MultiClient::CurrentClientID);
        } else {
            if (Query->RecordCount() == 0)
                return false;
            Query->Edit();
        }
        TWorkRecordForm form(Kind, Query);
        if (KeyForms::ShowModal(&form) != QDialog::Accepted) {
            Query->Cancel();
            return false;
        }
        dbUtil::SetFieldIfExists(Query, QStringLiteral("TheDate"), SysUtils::Date());
        Query->Post();
        return true;
    } catch (...) {
        if (Query->State() == dsEdit || Query->State() == dsInsert)
            Query->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), Query,
                                     QStringLiteral("WorkListRecords.ShowWorkRecordDialog()"));
        return false;
    }
}

bool AddMachineRecord(TDataSet *Query, bool)
{
    return ShowWorkRecordDialog(wkMachine, Query, true);
}

bool EditMachineRecord(TDataSet *Query, bool)
{
    return ShowWorkRecordDialog(wkMachine, Query, false);
}

bool AddManualTaskRecord(TDataSet *Query, bool)
{
    return ShowWorkRecordDialog(wkManualTask, Query, true);
}

bool EditManualTaskRecord(TDataSet *Query, bool)
{
    return ShowWorkRecordDialog(wkManualTask, Query, false);
}

bool AddStaffRecord(TDataSet *Table, bool)
{
    return ShowWorkRecordDialog(wkStaff, Table, true);
}

bool EditStaffRecord(TDataSet *Table, bool)
{
    return ShowWorkRecordDialog(wkStaff, Table, false);
}

} // namespace WorkListForms
