#include "lib/ovddf/ProcDDF.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovutil/NTReg.h"
#include "lib/ovutil/ovStrings.h"
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSimpleDoc.h"
#include "lib/ovxml/ovXML.h"
#include "platform/db/DBTables.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRegularExpression>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Attribute(const TXMLElement &e, const QString &name)
{
    for (int i = 0; i < e.Attributes.Count(); ++i) {
        const QString line = e.Attributes.Strings(i);
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && SameName(line.left(eq), name))
            return line.mid(eq + 1);
    }
    return QString();
}

TDateTime AttributeTime(const TXMLElement &e)
{
    return ovXML::XMLStrToDateTime(Attribute(e, QStringLiteral("TimeStamp")));
}

// The text of the element's text children: the last one when there are several.
QString ElementText(const TXMLElement &e)
{
    QString text;
    for (int i = 0; i < e.Children.Count(); ++i)
        if (e.Children.Items(i)->ElementType == xtText)
            text = e.Children.Items(i)->Text;
    return text;
}

const TXMLElement *ChildNamedExactly(const TXMLElement &e, const QString &name)
{
    for (int i = 0; i < e.Children.Count(); ++i) {
        const TXMLElement *c = e.Children.Items(i);
        if (c->ElementType == xtElement && c->Name == name)
            return c;
    }
    return nullptr;
}

QString ShortDateTime(TDateTime dt)
{
    const TFormatSettings &fs = SysUtils::FormatSettings();
    return SysUtils::FormatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.ShortTimeFormat, dt);
}

TFieldType FieldTypeOfLetter(QChar c)
{
    switch (c.unicode()) {
    case 'A':
        return ftAutoInc;
    case 'B':
        return ftBoolean;
    case 'D':
        return ftDateTime;
    case 'F':
        return ftFloat;
    case 'L':
        return ftInteger;
    case 'M':
        return ftMemo;
    case 'N':
        return ftSmallint;
    case 'O':
        return ftBlob;
    case 'S':
        return ftString;
    case 'T':
        return ftTime;
    default:
        return ftUnknown;
    }
}

int WholeNumber(const QString &s)
{
    return SysUtils::StrToInt(s.trimmed());
}

} // namespace

QString DDFTypeLetter(TFieldType type)
{
    switch (type) {
    case ftAutoInc:
        return QStringLiteral("A");
    case ftBoolean:
        return QStringLiteral("B");
    case ftDate:
    case ftDateTime:
        return QStringLiteral("D");
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return QStringLiteral("F");
    case ftInteger:
        return QStringLiteral("L");
    case ftMemo:
    case ftFmtMemo:
        return QStringLiteral("M");
    case ftBlob:
    case ftGraphic:
        return QStringLiteral("O");
    case ftSmallint:
    case ftWord:
        return QStringLiteral("N");
    case ftString:
        return QStringLiteral("S");
    case ftTime:
        return QStringLiteral("T");
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------------------------------------------

TDDFItem::TDDFItem(const QString &name, const QString &definition) : Name(name), Definition(definition) {}

TDDFItem::TDDFItem(const QString &name, const QString &definition, const QString &dropCommand, int minSQLServerVersion)
    : Name(name), Definition(definition), DropCommand(dropCommand)
{
    SetMinSQLServerVersion(minSQLServerVersion);
}

void TDDFItem::SetMinSQLServerVersion(int value)
{
    FMinSQLServerVersion = value < 8 ? 8 : value;
}

TDDFList::TDDFList() : TimeStamp(SysUtils::Now()) {}

void TDDFList::PutObject(int index, std::unique_ptr<TDDFItem> item)
{
    FItems.at(size_t(index)) = std::move(item);
}

TDDFItem *TDDFList::Add(std::unique_ptr<TDDFItem> item)
{
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

void TDDFList::Clear()
{
    FItems.clear();
    TimeStamp = SysUtils::Now();
}

void TDDFList::CopyFrom(const TDDFList &source)
{
    Clear();
    for (const auto &i : source.FItems)
        Add(std::make_unique<TDDFItem>(i->Name, i->Definition, i->DropCommand, i->MinSQLServerVersion()));
}

TDDFDatabaseSchema::TDDFDatabaseSchema(const QString &name) : Name(name), TimeStamp(SysUtils::Now()) {}

void TDDFDatabaseSchema::Clear()
{
    Tables.Clear();
    Views.Clear();
    StoredProcs.Clear();
    TimeStamp = SysUtils::Now();
}

// ---------------------------------------------------------------------------------------------------------------

TCustomDDF::TCustomDDF() = default;

TCustomDDF::~TCustomDDF()
{
    for (auto &s : FSchemas) {
        try {
            s.reset();
        } catch (...) {
        }
    }
}

void TCustomDDF::Clear()
{
    FSchemas.clear();
    Loaded = false;
}

TDDFDatabaseSchema *TCustomDDF::AddDatabase(const QString &Name)
{
    if (FindDatabase(Name))
        throw Exception(QLatin1Char('"') + Name + QStringLiteral("\" already exists in schema!"));
    FSchemas.push_back(std::make_unique<TDDFDatabaseSchema>(Name));
    return FSchemas.back().get();
}

TDDFDatabaseSchema *TCustomDDF::FindDatabase(const QString &Name) const
{
    for (const auto &s : FSchemas)
        if (SameName(s->Name, Name))
            return s.get();
    return nullptr;
}

void TCustomDDF::Log(const QString &Text)
{
    if (!OnLog)
        return;
    try {
        OnLog(this, Text);
    } catch (...) {
    }
}

void TCustomDDF::DDFProgress(TDDFProgressMode Mode, int Value)
{
    if (!OnProgress)
        return;
    try {
        OnProgress(this, Mode, Value);
    } catch (...) {
    }
}

QString TCustomDDF::GetRegistryValue(const QString &RootKey, const QString &Key, const QString &Name,
                                     const QString &Default)
{
    try {
        TNTRegistry reg;
        reg.SetRootKey(RootKey.compare(QLatin1String("HKEY_LOCAL_MACHINE"), Qt::CaseInsensitive) == 0
                           ? HKEY_LOCAL_MACHINE
                           : HKEY_CURRENT_USER);
        if (!reg.OpenKey(Key, false))
            return Default;
        return reg.ReadString(Name);
    } catch (const Exception &) {
        return Default;
    }
}

QString TCustomDDF::GetCreateTableSQL(const QString &, TFieldDefs &, TIndexDefs &, TDDFOptions)
{
    throw Exception(QStringLiteral("Not implemented"));
}

// ---------------------------------------------------------------------------------------------------------------
// Files

void TCustomDDF::LoadContentsFromFile(const QString &FileName)
{
    Clear();
    this->FileName = FileName;
    QFile file(FileName);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(file.errorString(), 2);
        bool inContents = false;
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine());
            const QString lower = line.toLower();
            if (!inContents) {
                inContents = lower.contains(QLatin1String("<contents"));
                continue;
            }
            if (lower.contains(QLatin1String("</contents")))
                break;
            const int at = lower.indexOf(QLatin1String("<database"));
            if (at < 0)
                continue;
            const QString rest = line.mid(at + 9, 999).trimmed();
            TStringList pairs;
            ovStrings::ParseStringAttributes(rest, pairs);
            if (pairs.Count() == 0)
                continue;
            TDDFDatabaseSchema *schema = AddDatabase(pairs.Values(QStringLiteral("Name")));
            schema->TimeStamp = ovXML::XMLStrToDateTime(pairs.Values(QStringLiteral("TimeStamp")));
        }
    } catch (const Exception &e) {
        throw Exception(
            SysUtils::Format(QStringLiteral("Unable to open Schema file \"%s\" - %s"), FileName, e.Message()));
    }
}

void TCustomDDF::LoadFromFile(const QString &FileName)
{
    Clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            SysUtils::Format(QStringLiteral("Unable to open Schema file \"%s\" - %s"), FileName, file.errorString()));
    const QByteArray content = file.readAll();
    file.close();

    auto handler = std::make_shared<TXMLSimpleDocHandler>();
    TSAXDelphiParser parser(handler, handler);
    TSAXInputSource source(content);
    parser.Parse(source);
    if (!handler->Document)
        return;

    TDDFDatabaseSchema *current = nullptr;
    const auto readList = [this](const TXMLElement &e, TDDFList &list) {
        list.Clear();
        list.TimeStamp = AttributeTime(e);
        for (int i = 0; i < e.Children.Count(); ++i) {
            const TXMLElement &d = *e.Children.Items(i);
            if (d.ElementType != xtElement || !SameName(d.Name, QStringLiteral("Definition")))
                continue;
            if (d.Children.Count() == 0 || d.Children.Items(0)->ElementType != xtText)
                continue;
            auto item = std::make_unique<TDDFItem>(Attribute(d, QStringLiteral("Name")), ElementText(d).trimmed());
            if (const TXMLElement *drop = ChildNamedExactly(d, QStringLiteral("DropCommand")))
                item->DropCommand = ElementText(*drop).trimmed();
            int version = 8;
            if (const TXMLElement *v = ChildNamedExactly(d, QStringLiteral("MinSQLServerVersion")))
                version = SysUtils::StrToIntDef(ElementText(*v).trimmed(), 8);
            item->SetMinSQLServerVersion(version);
            if (OnProcessDDFContents)
                OnProcessDDFContents(this, item);
            if (item)
                list.Add(std::move(item));
        }
    };
    std::function<void(const TXMLElement &)> walk = [&](const TXMLElement &e) {
        if (e.ElementType == xtElement) {
            if (SameName(e.Name, QStringLiteral("dbSchema"))) {
                if (!SameName(Attribute(e, QStringLiteral("Type")), GetSchemaID()))
                    throw Exception(QStringLiteral("Schema definition not for this database type"));
            } else if (SameName(e.Name, QStringLiteral("Contents"))) {
                return;
            } else if (SameName(e.Name, QStringLiteral("Database"))) {
                FSchemas.push_back(std::make_unique<TDDFDatabaseSchema>(Attribute(e, QStringLiteral("Name"))));
                current = FSchemas.back().get();
                current->TimeStamp = AttributeTime(e);
            } else if (SameName(e.Name, QStringLiteral("Tables"))) {
                if (current)
                    readList(e, current->Tables);
                return;
            } else if (SameName(e.Name, QStringLiteral("Views"))) {
                if (current)
                    readList(e, current->Views);
                return;
            } else if (SameName(e.Name, QStringLiteral("StoredProcs"))) {
                if (current)
                    readList(e, current->StoredProcs);
                return;
            }
        } else if (e.ElementType != xtDocument) {
            return;
        }
        for (int i = 0; i < e.Children.Count(); ++i)
            walk(*e.Children.Items(i));
    };
    walk(*handler->Document);
    this->FileName = FileName;
    Loaded = true;
}

void TCustomDDF::SaveToFile(const QString &FileName)
{
    using namespace ovXML;
    CreateXmlFile(FileName);
    try {
        WriteXmlTag(QStringLiteral("dbSchema Type=\"") + GetSchemaID() + QLatin1Char('"'));
        WriteXmlTag(QStringLiteral("Contents"));
        for (const auto &s : FSchemas)
            WriteXmlTag(SysUtils::Format(QStringLiteral("Database Name=\"%s\" TimeStamp=\"%s\" /"), XMLEscape(s->Name),
                                         XMLDateTimeToStr(s->TimeStamp)));
        WriteXmlTag(QStringLiteral("/Contents"));
        for (const auto &s : FSchemas) {
            WriteXmlTag(SysUtils::Format(QStringLiteral("Database Name=\"%s\" TimeStamp=\"%s\""), s->Name,
                                         XMLDateTimeToStr(SysUtils::Now())));
            const std::pair<const char *, const TDDFList *> lists[] = {
                {"Tables", &s->Tables}, {"Views", &s->Views}, {"StoredProcs", &s->StoredProcs}};
            for (const auto &[element, list] : lists) {
                const QString name = QLatin1String(element);
                WriteXmlTag(name + QStringLiteral(" TimeStamp=\"") + XMLDateTimeToStr(list->TimeStamp) +
                            QLatin1Char('"'));
                for (int i = 0; i < list->Count(); ++i) {
                    const TDDFItem &item = *list->GetObject(i);
                    WriteXmlTag(SysUtils::Format(QStringLiteral("Definition Name=\"%s\""), XMLEscape(item.Name)));
                    WriteXmlText(item.Definition);
                    if (!item.DropCommand.trimmed().isEmpty()) {
                        WriteXmlTag(QStringLiteral("DropCommand"));
                        WriteXmlText(item.DropCommand);
                        WriteXmlTag(QStringLiteral("/DropCommand"));
                    }
                    WriteXmlTag(QStringLiteral("MinSQLServerVersion"), item.MinSQLServerVersion());
                    WriteXmlTag(QStringLiteral("/Definition"));
                }
                WriteXmlTag(QLatin1Char('/') + name);
            }
            WriteXmlTag(QStringLiteral("/Database"));
        }
        WriteXmlTag(QStringLiteral("/dbSchema"));
    } catch (...) {
        try {
            CloseXmlFile();
        } catch (...) {
        }
        throw;
    }
    CloseXmlFile();
}

// ---------------------------------------------------------------------------------------------------------------
// Applying

bool TCustomDDF::HasSchemaExpired(const QString &Alias, TDDFDatabaseSchema &Schema)
{
    const TDateTime db = GetDBVersionDate(Alias, QStringLiteral("ZDDFInfo"));
    Log(QStringLiteral("DB \"") + Alias + QLatin1Char('"') +
        SysUtils::Format(QStringLiteral(" .. Schema TimeStamp: %s,  Database TimeStamp: %s"),
                         ShortDateTime(Schema.TimeStamp), ShortDateTime(db)));
    return db < Schema.TimeStamp;
}

void TCustomDDF::ApplySchema(const QString &SchemaName, const QString &Alias, TDDFOptions)
{
    QString path;
    try {
        path = Session().AliasPath(Alias);
    } catch (const Exception &) {
    }
    if (path.isEmpty())
        path = QStringLiteral("(Unknown Location)");
    Log(SysUtils::Format(QStringLiteral("Applying Schema \"%s\" to Alias \"%s\" at \"%s\""), SchemaName, Alias, path));
}

void TCustomDDF::ApplySchema(const QString &Name, TDDFOptions Options)
{
    ApplySchema(Name, Name, Options);
}

void TCustomDDF::ApplySchemaFromFile(const QString &FileName, const QString &Name, TDDFOptions Options)
{
    ApplySchemaFromFile(FileName, Name, Name, Options);
}

TDDFDatabaseSchema &TCustomDDF::FindSchemaInFile(const QString &SchemaName)
{
    TDDFDatabaseSchema *schema = FindDatabase(SchemaName);
    if (!schema)
        throw Exception(SysUtils::Format(QStringLiteral("Database \"%s\" not found in \"%s\""), SchemaName, FileName));
    return *schema;
}

void TCustomDDF::RunApplication(const QString &SchemaName, const QString &Alias, TDDFOptions Options, bool readFile)
{
    Applying = true;
    const auto applied = qScopeGuard([this] { Applying = false; });
    if (OnBeforeDDF)
        OnBeforeDDF(this);
    if (readFile)
        LoadFromFile(FileName);
    ApplySchema(SchemaName, Alias, Options);
    if (OnAfterDDF)
        OnAfterDDF(this);
    SchemaApplied = true;
}

void TCustomDDF::ApplySchemaFromFile(const QString &FileName, const QString &SchemaName, const QString &Alias,
                                     TDDFOptions Options)
{
    SchemaApplied = false;
    // Another file replaces what was read from the previous one.
    if (!this->FileName.isEmpty() &&
        QFileInfo(this->FileName).absoluteFilePath() != QFileInfo(FileName).absoluteFilePath())
        Clear();
    if (!Loaded) {
        if (FSchemas.empty()) {
            this->FileName = FileName;
            LoadContentsFromFile(FileName);
        }
        TDDFDatabaseSchema &schema = FindSchemaInFile(SchemaName);
        if (HasSchemaExpired(Alias, schema) || Options.Contains(doForceUpdate))
            RunApplication(SchemaName, Alias, Options, true);
        return;
    }
    TDDFDatabaseSchema &schema = FindSchemaInFile(SchemaName);
    if (Options.Contains(doForceUpdate) || HasSchemaExpired(Alias, schema))
        RunApplication(SchemaName, Alias, Options, false);
}

// ---------------------------------------------------------------------------------------------------------------
// Table definitions

int TCustomDDF::DDFParseString(const QString &Line, QStringList &Values)
{
    Values.clear();
    if (Line.isEmpty())
        return 0;
    bool quoted = false;
    int start = 0;
    for (int i = 0; i < Line.size(); ++i) {
        const QChar c = Line[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            const QString stretch = Line.mid(start, i - start);
            Values << (stretch.isEmpty() ? QString() : stretch.trimmed());
            start = i + 1;
        }
    }
    Values << Line.mid(start);
    for (QString &v : Values)
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
    return int(Values.size());
}

void TCustomDDF::ProcessTableDDF(const QStringList &ExistingTables, const QString &, TDDFList &Items,
                                 TDDFOptions Options)
{
    DDFProgress(dpMax, Items.Count());
    TFieldDefs fields;
    TIndexDefs indexes;
    QStringList values;
    const bool msSql = ClassName().compare(QLatin1String("TMSSQLDDF"), Qt::CaseInsensitive) == 0;
    for (int i = 0; i < Items.Count(); ++i) {
        DDFProgress(dpPosition, i);
        const TDDFItem &item = *Items.GetObject(i);
        fields.Clear();
        indexes.Clear();
        bool indexSection = false;
        const QStringList lines = item.Definition.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString &raw : lines) {
            // Blanks and control characters at either end.
            int b = 0, e = int(raw.size());
            while (b < e && raw[b].unicode() <= ' ')
                ++b;
            while (e > b && raw[e - 1].unicode() <= ' ')
                --e;
            const QString line = raw.mid(b, e - b);
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line == QLatin1String("Indexes:")) {
                indexSection = true;
                continue;
            }
            const int count = DDFParseString(line, values);
            if (!indexSection && (count == 4 || count == 5)) {
                try {
                    if (values[1].size() != 1)
                        throw Exception(QStringLiteral("Illegal field type - must be one character"));
                    const TFieldType type = FieldTypeOfLetter(values[1][0]);
                    if (type == ftUnknown)
                        throw Exception(SysUtils::Format(QStringLiteral("Unknown field type \"%s\""), values[1]));
                    const int size = WholeNumber(values[2]);
                    const bool required = WholeNumber(values[3]) != 0;
                    TFieldDef &d = fields.AddDef(std::make_unique<TovFieldDef>(values[0], type, size, required));
                    d.FieldNo = 0;
                    if (count == 5)
                        d.DefaultValue = values[4];
                    if (msSql) {
                        if (d.Name == QLatin1String("GUID")) {
                            d.DefaultValue = QStringLiteral("(('{'+CONVERT([varchar](40),newid(),0))+'}')");
                        } else if (d.Name.toUpper() == QLatin1String("DBPOSTDATE")) {
                            d.DefaultValue = QStringLiteral("GetDate()");
                        } else if (d.Name.toUpper() == QLatin1String("DBPOSTUSER")) {
                            d.DefaultValue = QStringLiteral("SUSER_SNAME()");
                        }
                        for (int f = 0; f < fields.Count(); ++f)
                            if (fields[f].DataType == ftBoolean)
                                fields[f].DefaultValue = QStringLiteral("(0)");
                    }
                } catch (const Exception &e) {
                    Log(QStringLiteral("Error in structure file, fields section ") + item.Name +
                        QStringLiteral(", offending line = \"") + line + QStringLiteral("\"\n\n") + e.Message());
                    HasErrors = true;
                }
            } else if (indexSection && count == 3) {
                try {
                    const QString letters = values[2].isEmpty() ? QStringLiteral("C") : values[2];
                    TIndexOptions options;
                    if (letters.contains(QLatin1Char('P')))
                        options.Include(ixPrimary);
                    if (letters.contains(QLatin1Char('U')))
                        options.Include(ixUnique);
                    if (letters.contains(QLatin1Char('D')))
                        options.Include(ixDescending);
                    if (letters.contains(QLatin1Char('E')))
                        options.Include(ixExpression);
                    if (letters.contains(QLatin1Char('C')))
                        options.Include(ixCaseInsensitive);
                    indexes.Add(values[0], values[1], options);
                } catch (const Exception &e) {
                    Log(QStringLiteral("Error in structure file, index section ") + item.Name +
                        QStringLiteral(", offending line =\"") + line + QStringLiteral("\"\n\n") + e.Message());
                    HasErrors = true;
                }
            }
        }
        try {
            bool exists = false;
            for (const QString &t : ExistingTables)
                exists = exists || SameName(t, item.Name);
            if (exists)
                VerifyTable(item.Name, fields, indexes, Options);
            else
                CreateTable(item.Name, fields, &indexes, Options);
        } catch (const Exception &e) {
            Log(SysUtils::Format(QStringLiteral("Error processing table \"%s\" - %s"), item.Name, e.Message()));
            HasErrors = true;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

namespace ProcDDF {

namespace {
[[noreturn]] void Retired(const char *name)
{
    throw EDDFSystemUnsupported(QLatin1String(name));
}
} // namespace

void ProcessDDF(const QString &, TStringList *, bool, bool)
{
    Retired("ProcessDDF");
}
void ProcessTableDDF(const QString &, const QString &, bool, bool)
{
    Retired("ProcessTableDDF");
}
void ProcessTableDDFEx(const QString &, const QString &, const QString &, bool, bool)
{
    Retired("ProcessTableDDFEx");
}
void ProcessQueryDDF(const QString &, const QString &, bool)
{
    Retired("ProcessQueryDDF");
}
void ZapDB(const QString &)
{
    Retired("ZapDB");
}
TDateTime GetLastDDFDBVersionDateTime()
{
    Retired("GetLastDDFDBVersionDateTime");
}
void CreateDBQuery(TovDatabase *, const QString &, const QString &, bool)
{
    Retired("CreateDBQuery");
}
void DropDBQuery(const QString &, const QString &)
{
    Retired("DropDBQuery");
}

} // namespace ProcDDF
