#pragma once
// A client made from schema/ for the list exchange: new primary IDs from 7000, the edition flags and the date
// formats put back afterwards, and a writer of list files in the layout the exchange reads.

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Win1252.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/TableObjects.h"
#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/exchange/ListImport.h"

#include <QFile>

class TListExchange : public TVekDataFixture {
protected:
    // One record: element names and values in file order.
    using TRecord = QList<std::pair<QString, QString>>;
    struct TTable {
        QString Name;
        QList<TRecord> Records;
    };

    void SetUp() override
    {
        TVekDataFixture::SetUp();
        FVersion = Version::Flags();
        FFormats = SysUtils::FormatSettings();
        SysUtils::FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        SysUtils::FormatSettings().DateSeparator = QLatin1Char('/');
        SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (7000, 0)"));
        QFile::remove(ListImport::ImportLogFileName());
    }
    void TearDown() override
    {
        ListImport::Transfer() = ListImport::TTransfer();
        TableObjects::TableObjectList().clear();
        SysUtils::FormatSettings() = FFormats;
        Version::Flags() = FVersion;
        TVekDataFixture::TearDown();
    }

    // Writes the tables as the list export lays them out.
    QString WriteFile(const QList<TTable> &Tables, const QString &Name = QStringLiteral("lists.xml"))
    {
        QStringList lines{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"), QStringLiteral("  <tables>")};
        for (const TTable &t : Tables) {
            lines << QStringLiteral("    <%1>").arg(t.Name);
            for (const TRecord &r : t.Records) {
                lines << QStringLiteral("      <record>");
                for (const auto &[element, value] : r)
                    lines << QStringLiteral("        <%1>%2</%1>").arg(element, value.toHtmlEscaped());
                lines << QStringLiteral("      </record>");
            }
            lines << QStringLiteral("    </%1>").arg(t.Name);
        }
        lines << QStringLiteral("  </tables>") << QStringLiteral("</root>");
        const QString file = Dir() + QLatin1Char('/') + Name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(Win1252::Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return file;
    }

    // A catalogue entry: with a name field the generic path writes the table, without one its writer does.
    static TableObjects::TTableObject Entry(const QString &Table, const QString &NameField = QString(),
                                            const QString &KeyField = QString(), bool Livestock = false)
    {
        return TableObjects::TTableObject{Table, NameField, KeyField, QString(), Livestock, true};
    }

    // Imports the file into the tables of the catalogue with a new log.
    void Import(const QString &File, const QList<TableObjects::TTableObject> &Catalogue, bool AllowAppend = true,
                bool AllowUpdate = true, TListImportPostEvent Before = {})
    {
        ListImport::Transfer().FileName = File;
        ListImport::Transfer().Catalogue = Catalogue;
        ListImport::ImportXMLLists(AllowAppend, AllowUpdate, Before, {});
    }

    static QStringList LogLines()
    {
        QFile in(ListImport::ImportLogFileName());
        if (!in.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no log>")};
        QStringList lines = Win1252::Decode(in.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    static QString Today() { return SysUtils::DateToStr(SysUtils::Date()); }

private:
    Version::TVersionFlags FVersion;
    TFormatSettings FFormats;
};
