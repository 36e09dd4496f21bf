#pragma once
// A chemical database made from its schema file, reached through the alias KRNKestrabase, with the rows of both
// providers: registered and unregistered products, brands of one product, products with and without registration
// number, hostile names, constituents, actives with memo texts, groups and modes, registrations in several
// states, targets, countries and residues, hazards per schedule, units and versions. Every row goes in with bound
// values. Messages of the library are recorded instead of shown.

#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/Engine.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariantList>

// Records the application's message boxes and answers them from a queue (else the default button).
class TRecordedRequests : public TAppRequests {
public:
    void ShowMessage(const QString &text) override { Notes << text; }
    int ShowMessageBox(const TAppMessageRequest &request) override
    {
        Boxes << request;
        if (request.Buttons == TAppButtons::OK)
            return kAppResultYes;
        return Answers.isEmpty() ? request.DefaultResult : Answers.takeFirst();
    }
    QList<TAppMessageRequest> Boxes;
    QStringList Notes;
    QList<int> Answers;
};

class KestrabaseFixture : public testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::PinFormatSettings();
        ovData::Initialise();
        ASSERT_TRUE(FDir.isValid());
        SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), File());
        // An alias an earlier test of the program left goes first.
        if (ovData::ovSession()->IsAlias(KestrabaseGlobal::kKestrabaseAlias))
            ovData::ovSession()->DeleteAlias(KestrabaseGlobal::kKestrabaseAlias);
        ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, File());
        KestrabaseGlobal::ResetState();
        AppHooks::SetRequests(&Recorded);
        FDb = std::make_unique<TovDatabase>(ovData::ovSession());
        FDb->SetDatabaseName(QStringLiteral("KestrabaseSeed"));
        FDb->Params().Add(QStringLiteral("PATH=") + File());
        FDb->Open();
        Seed();
    }
    void TearDown() override
    {
        DestroyKestrabaseDataModule();
        dbKestrabase::ClearSavedDatasets();
        FDb->Close();
        FDb.reset();
        AppHooks::SetRequests(nullptr);
        KestrabaseGlobal::ResetState();
        ovData::ovSession()->DeleteAlias(KestrabaseGlobal::kKestrabaseAlias);
        ovData::ovSession()->DeleteAlias(QStringLiteral("KestrabaseLocal"));
    }

    QString File() const { return FDir.filePath(QStringLiteral("Kestrabase.db")); }

    // INSERT INTO Table (the columns) VALUES (bound values); null for an invalid QVariant.
    void Insert(const QString &Table, const QStringList &Columns, const QVariantList &Values)
    {
        TParams params;
        QStringList marks;
        for (int i = 0; i < Columns.size(); ++i) {
            const QVariant &v = Values.value(i);
            const TFieldType type = v.typeId() == QMetaType::Bool     ? ftBoolean
                                    : v.typeId() == QMetaType::Int    ? ftInteger
                                    : v.typeId() == QMetaType::Double ? ftFloat
                                                                      : ftString;
            TParam &p = params.CreateParam(type, QStringLiteral("p%1").arg(i));
            if (v.isValid())
                p.SetValue(v);
            else
                p.Clear();
            marks << QStringLiteral(":p%1").arg(i);
        }
        FDb->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Table, Columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     &params);
    }

    // Each row's fields joined by "|" (null as "~"), rows in the query's order.
    static QStringList Rows(TDataSet &DataSet, const QStringList &Fields)
    {
        QStringList rows;
        if (!DataSet.Active())
            return {QStringLiteral("<closed>")};
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
            QStringList cells;
            for (const QString &f : Fields) {
                TField *field = DataSet.FieldByName(f);
                cells << (field->IsNull() ? QStringLiteral("~") : field->AsString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // A table's rows (every field, sorted) through the seed connection, for comparing the database with itself.
    QStringList AllRows(const QString &Table, const QString &Where = QString())
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("KestrabaseSeed"));
        q.SetSQL(QStringLiteral("SELECT * FROM [%1] %2").arg(Table, Where));
        q.Open();
        QStringList fields;
        for (int f = 0; f < q.FieldCount(); ++f)
            fields << q.Field(f)->FieldName();
        QStringList rows = Rows(q, fields);
        rows.sort();
        return rows;
    }

    QStringList Select(const QString &SQL, const QStringList &Fields)
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("KestrabaseSeed"));
        q.SetSQL(SQL);
        q.Open();
        return Rows(q, Fields);
    }

    // Every table's rows, in order, and the indexes, for comparing the database with itself.
    QStringList Snapshot()
    {
        QStringList all;
        TStringList names;
        FDb->GetTableNames(names, false);
        for (int i = 0; i < names.Count(); ++i)
            all << names.Strings(i) + QStringLiteral(": ") + AllRows(names.Strings(i)).join(QStringLiteral(" / "));
        // The indexes dropped for the load are part of what must come back.
        const QStringList indexes =
            Select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"), {QStringLiteral("name")});
        EXPECT_FALSE(indexes.isEmpty());
        all << QStringLiteral("indexes: ") + indexes.join(u',');
        return all;
    }
    QString Integrity()
    {
        return TEngine::Instance().Scalar(QStringLiteral("PRAGMA \"%1\".integrity_check").arg(FDb->Schema())).toString();
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const TAppMessageRequest &b : Recorded.Boxes)
            texts << b.Heading + QStringLiteral(": ") + b.Text;
        return texts;
    }

    TRecordedRequests Recorded;
    QTemporaryDir FDir;
    std::unique_ptr<TovDatabase> FDb;

private:
    void Seed()
    {
        const QVariant null;
        const QString M = QStringLiteral("Merado"), I = QStringLiteral("InfoPest");
        for (const QVariantList &u : {QVariantList{1, "g", "Gram", "M", 0.001, false},
                                      QVariantList{4, "kg", "Kilogram", "M", 1.0, false},
                                      QVariantList{6, "L", "Litre", "L", 1.0, false}})
            Insert(QStringLiteral("Kestrabase_Units"), {"UnitID", "Unit", "LongUnit", "Type", "Scale", "IsImperial"},
                   u);
        for (const QVariantList &s : {QVariantList{"NSW", "New South Wales"}, QVariantList{"VIC", "Victoria"},
                                      QVariantList{"SA", "South Australia"}})
            Insert(QStringLiteral("Kestrabase_STATE"), {"STATE", "STATE_NAME"}, s);
        for (const QVariantList &c : {QVariantList{M, "AgriCo", "Agri Company", "NSW"},
                                      QVariantList{I, "AgriCo", "Agri Company Pty", "VIC"},
                                      QVariantList{I, "OtherBrand", "Other Brand Ltd", "SA"}})
            Insert(QStringLiteral("Kestrabase_COMPANY"), {"CompanyCode", "BRAND", "COMP_NAME", "STATE"}, c);
        for (const QVariantList &h :
             {QVariantList{M, "S5", "Caution", "Keep out of reach of children"}, QVariantList{I, "S6", "Poison", null},
              QVariantList{I, "S7", "Dangerous Poison", "Only for use by trained operators"}})
            Insert(QStringLiteral("Kestrabase_HAZARD"), {"CompanyCode", "SCHEDULE", "LEVEL", "Notes"}, h);
        const QStringList product = {"CompanyCode", "PRODUCT", "NRACODE", "BRAND",    "CHEMTYPE", "CHEMGROUP1",
                                     "SCHEDULE",    "UNITID",  "INDUSTRYTYPE", "REGISTERED", "WHPWINE", "WHPTABLE"};
        for (const QVariantList &p : {
                 QVariantList{M, "Vinekill 200", null, "AgriCo", "H", "M", "S5", 6, "V", true, 14.0, 21.0},
                 QVariantList{M, "Mildew Stop", "6000", "AgriCo", "F", "Y", "0", 4, "V", true, null, null},
                 QVariantList{M, "Old Brew", null, "AgriCo", "H", null, null, 6, "V", false, null, null},
                 QVariantList{I, "Vinekill 200", "5123", "AgriCo", "H", "M", "S6", 6, "B", true, 7.0, null},
                 QVariantList{I, "Vinekill 200", "5124", "OtherBrand", "H", "M", "S6", 6, "B", true, 7.0, null},
                 QVariantList{I, "Fungo", "7000", "OtherBrand", "F", "Y", "S7", 4, "B", true, null, null},
                 QVariantList{I, "Unreg Thing", "9000", "AgriCo", "I", null, null, 6, "B", false, null, null},
             })
            Insert(QStringLiteral("Kestrabase_PRODUCT"), product, p);
        int code = 100;
        for (const QString &name : TestSupport::HostileNames()) {
            Insert(QStringLiteral("Kestrabase_PRODUCT"), product,
                   {I, name, QString::number(++code), "AgriCo", "I", "1A", "S6", 6, "B", true, null, null});
            Insert(QStringLiteral("Kestrabase_CONSTIT"),
                   {"CompanyCode", "PRODUCT", "NRACODE", "CONSTITUEN", "Amount", "NumeratorUnitID",
                    "DenominatorUnitID", "Sequence"},
                   {I, name, QString::number(code), "Hostilium", 5.0, 1, 6, 1});
            Insert(QStringLiteral("Kestrabase_REGISTRY"),
                   {"CompanyCode", "PESTNAME", "PRODUCT", "NRACODE", "STATE", "LOW_MIX"},
                   {I, "Aphids", name, QString::number(code), "SA", 1.0});
        }
        const QStringList constit = {"CompanyCode",     "PRODUCT",           "NRACODE", "CONSTITUEN", "Amount",
                                     "NumeratorUnitID", "DenominatorUnitID", "Sequence"};
        for (const QVariantList &c : {QVariantList{M, "Vinekill 200", null, "Glyphosate", 200.0, 1, 6, 1},
                                      QVariantList{M, "Vinekill 200", null, "Diquat", 20.0, 1, 6, 2},
                                      QVariantList{I, "Vinekill 200", "5123", "Glyphosate", 450.0, 1, 6, 1},
                                      QVariantList{I, "Vinekill 200", "5124", "Glyphosate", 360.0, 1, 6, 1},
                                      QVariantList{I, "Fungo", "7000", "Mancozeb", 750.0, 1, 4, 1}})
            Insert(QStringLiteral("Kestrabase_CONSTIT"), constit, c);
        const QStringList active = {"CompanyCode", "CONSTITUEN", "GROUPNAME", "ACTION", "LD50", "INFO", "TOXICTOBEE"};
        for (const QVariantList &a :
             {QVariantList{M, "Glyphosate", "M", "Systemic", "5600", "Merado's memo on glyphosate", false},
              QVariantList{M, "Diquat", "L", "Contact", null, null, true},
              QVariantList{I, "Glyphosate", "M", "Systemic", "4230", QString(300, QLatin1Char('g')), false},
              QVariantList{I, "Mancozeb", "Y", "Protectant", null, null, false},
              QVariantList{I, "Hostilium", "1A", "Contact", "10", "Say \"Hi\" and O'Neil", true}})
            Insert(QStringLiteral("Kestrabase_ACTIVE"), active, a);
        Insert(QStringLiteral("Kestrabase_WINEWHP"), {"CompanyCode", "CONSTITUEN", "WINERY", "WHPTEXT"},
               {M, "Glyphosate", "Winery A", "30 days"});
        const QStringList registry = {"CompanyCode", "PESTNAME", "PRODUCT", "NRACODE", "STATE",
                                      "LOW_MIX",     "HI_MIX",   "LOW_APP", "HI_APP",  "APP_NOTE"};
        for (const QVariantList &r :
             {QVariantList{I, "Annual Ryegrass", "Vinekill 200", "5123", "NSW", 1.0, 2.0, 3.0, 4.0, " Spot spray "},
              QVariantList{I, "Annual Ryegrass", "Vinekill 200", "5123", "VIC", 1.5, 2.5, null, null, null},
              QVariantList{I, "Annual Ryegrass", "Vinekill 200", "5124", "NSW", 9.0, 9.0, 9.0, 9.0, "Repeat"},
              QVariantList{I, "Wild Oats", "Vinekill 200", "5123", "NSW", 2.0, 3.0, null, null, null},
              QVariantList{I, "Wild Oats", "Fungo", "7000", "VIC", 1.0, 1.0, null, null, null},
              QVariantList{I, "Downy Mildew", "Fungo", "7000", "VIC", 1.0, 2.0, null, null, null},
              QVariantList{I, "Downy Mildew", "Fungo", "7000", "NSW", 1.0, 2.0, null, null, null},
              QVariantList{M, "Annual Ryegrass", "Vinekill 200", null, "SA", 5.0, 6.0, null, null, null}})
            Insert(QStringLiteral("Kestrabase_REGISTRY"), registry, r);
        for (const QVariantList &g :
             {QVariantList{I, "M", "A", "Inhibitors of EPSP synthase"}, QVariantList{M, "M", "A", "EPSP"},
              QVariantList{I, "Y", "B", "Multi-site"}})
            Insert(QStringLiteral("Kestrabase_Groups"), {"CompanyCode", "GROUPNAME", "MODE", "DESCRIPT"}, g);
        for (const QVariantList &d : {QVariantList{I, "Inhibitors of EPSP synthase"}, QVariantList{M, "Unknown"}})
            Insert(QStringLiteral("Kestrabase_MODEDESC"), {"CompanyCode", "DESCRIPT"}, d);
        for (const QVariantList &p : {QVariantList{I, "Annual Ryegrass"}, QVariantList{I, "Wild Oats"},
                                      QVariantList{I, "Downy Mildew"}, QVariantList{M, "Annual Ryegrass"},
                                      QVariantList{M, "Botrytis"}})
            Insert(QStringLiteral("Kestrabase_PEST"), {"CompanyCode", "PESTNAME"}, p);
        for (const QVariantList &c :
             {QVariantList{I, "Australia"}, QVariantList{I, "Japan"}, QVariantList{M, "Australia"}})
            Insert(QStringLiteral("Kestrabase_Countries"), {"CompanyCode", "COUNTRY"}, c);
        Insert(QStringLiteral("Kestrabase_CountryActiveResidues"),
               {"CompanyCode", "CONSTITUEN", "COUNTRY", "MRL", "GROUPNAME"}, {I, "Glyphosate", "Japan", 0.5, "M"});
        Insert(QStringLiteral("Kestrabase_ConstituentHostMRL"), {"CompanyCode", "CONSTITUEN", "COUNTRY", "Host", "MRL"},
               {I, "Glyphosate", "Japan", "Grapes", 0.2});
        Insert(QStringLiteral("VERSION"), {"VersionDate", "CompanyCode"}, {40000.0, I});
    }
};
