#include "lib/ovglob/GlobalTools.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/Glyphs.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QTabWidget>
#include <QTextEdit>

TovGlobal *ovGlobal = nullptr;

// The library is linked statically, so its embedded files are registered before their first use.
static void InitSchemeResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(ovglob);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

const QStringList SurfaceSections = {QStringLiteral("DBGrid"), QStringLiteral("StringGrid"), QStringLiteral("Outline"),
                                     QStringLiteral("Form"), QStringLiteral("Dialog")};

std::unique_ptr<TovGlobal> g_instance;

QString DefaultFontText()
{
    return QStringLiteral("8,Arial,0,");
}

// The scheme key read and written as an ini file whose sections are sub-keys; or, where the machine store
// cannot hold the installed schemes, one of those schemes read straight from the seed.
class TSchemeIni {
public:
    TSchemeIni(const QString &key) : FStore(TRegistryStore::Root(HKEY_LOCAL_MACHINE)), FKey(key) {}
    explicit TSchemeIni(const TRegTree *seed) : FStore(nullptr), FSeed(seed) {}
    bool Valid() const { return FSeed || (FStore && !FKey.isEmpty()); }

    QString ReadString(const QString &section, const QString &name, const QString &def) const
    {
        if (!Valid())
            return def;
        std::optional<TRegValue> v;
        if (FSeed) {
            for (const TRegTree &sub : FSeed->Keys)
                if (sub.Name.compare(section, Qt::CaseInsensitive) == 0)
                    for (const auto &[valueName, value] : sub.Values)
                        if (valueName.compare(name, Qt::CaseInsensitive) == 0)
                            v = value;
        } else {
            v = FStore->ReadValue(FKey + QLatin1Char('\\') + section, name);
        }
        if (!v)
            return def;
        if (v->Type == REG_DWORD)
            return QString::number(qint32(v->ToDWord()));
        return v->ToString();
    }
    int ReadInteger(const QString &section, const QString &name, int def) const
    {
        return SysUtils::StrToIntDef(ReadString(section, name, QString::number(def)), def);
    }
    void WriteString(const QString &section, const QString &name, const QString &value)
    {
        const QString path = FKey + QLatin1Char('\\') + section;
        FStore->CreateKey(path);
        FStore->WriteValue(path, name, TRegValue::FromString(value));
    }
    void WriteInteger(const QString &section, const QString &name, int value)
    {
        WriteString(section, name, QString::number(value));
    }

private:
    TRegistryStore *FStore;
    QString FKey;
    const TRegTree *FSeed = nullptr;
};

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

const TControlStyle &SurfaceOf(const TovGlobal &g, int i)
{
    const TControlStyle *all[] = {&g.DBGridStyle, &g.StringGridStyle, &g.OutlineStyle, &g.FormStyle, &g.DialogStyle};
    return *all[i];
}

QString StyleLetters(const QFont &f)
{
    QString s;
    if (f.bold())
        s += QLatin1Char('B');
    if (f.italic())
        s += QLatin1Char('I');
    if (f.underline())
        s += QLatin1Char('U');
    return s;
}

void ApplyLetters(QFont &f, const QString &letters)
{
    f.setBold(letters.contains(QLatin1Char('B')));
    f.setUnderline(letters.contains(QLatin1Char('U')));
    f.setItalic(letters.contains(QLatin1Char('I')));
}

QColor Q(TColor c)
{
    return ovColors::ToQColor(c);
}

void ReadSurface(TControlStyle &style, const TSchemeIni &ini, const QString &section)
{
    for (int r = 0; r < 5; ++r) {
        const QString role = TControlStyle::RoleNames()[r];
        TStyle &s = style.Role(r);
        s.Color = ini.ReadInteger(section, role + QStringLiteral("Color"), r == 4 ? clYellow : clBtnFace);
        GlobalTools::FontFromText(ini.ReadString(section, role + QStringLiteral("Font"), DefaultFontText()), s);
    }
}

QString &SeedFileName()
{
    static QString name = QStringLiteral(":/vek/ColourSchemes.txt");
    return name;
}

const QString SeedVersionValue = QStringLiteral("SeedVersion");

// The seed file's version and schemes; nothing when there is no seed. A seed that cannot be read is the
// installation's fault, reported once on the console; the schemes then load their defaults.
int ReadSeed(QList<TRegTree> &schemes)
{
    schemes.clear();
    const QString fileName = SeedFileName();
    if (fileName.isEmpty())
        return 0;
    InitSchemeResources();
    // The program's own seed is built in and never changes: it is read once for the process (each start loads
    // the schemes twice, and every switch of scheme again). A seed file on disk is read each time.
    struct TReadSeed {
        QString FileName;
        int Version = 0;
        QList<TRegTree> Schemes;
    };
    static TReadSeed builtIn;
    const bool resource = fileName.startsWith(QLatin1String(":/"));
    if (resource && builtIn.FileName == fileName) {
        schemes = builtIn.Schemes;
        return builtIn.Version;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Colour schemes: cannot read %s", qPrintable(fileName));
        return 0;
    }
    const QString text = QString::fromUtf8(file.readAll());
    try {
        schemes = GlobalTools::ParseSchemeSeed(text);
    } catch (const std::exception &e) {
        qWarning("Colour schemes: %s", e.what());
        return 0;
    }
    static const QRegularExpression version(QStringLiteral("^\\s*Version\\s*=\\s*(\\d+)\\s*$"),
                                            QRegularExpression::MultilineOption);
    const auto m = version.match(text);
    const int read = m.hasMatch() ? m.captured(1).toInt() : 1;
    if (resource)
        builtIn = {fileName, read, schemes};
    return read;
}

std::optional<TRegTree> SeedScheme(const QString &name)
{
    QList<TRegTree> schemes;
    ReadSeed(schemes);
    for (const TRegTree &t : schemes)
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Styles

TStyle &TControlStyle::Role(int i)
{
    TStyle *all[] = {&Title, &Fixed, &Normal, &ReadOnly, &Required};
    return *all[i];
}

const QStringList &TControlStyle::RoleNames()
{
    static const QStringList names = {QStringLiteral("Title"), QStringLiteral("Fixed"), QStringLiteral("Normal"),
                                      QStringLiteral("ReadOnly"), QStringLiteral("Required")};
    return names;
}

namespace GlobalTools {

void InitUnit()
{
    auto next = std::make_unique<TovGlobal>();
    g_instance = std::move(next);  // the previous object goes after the new one took its place
}

void DoneUnit()
{
    g_instance.reset();
}

const std::array<TColor, 200> &ovPalette()
{
    static const std::array<TColor, 200> palette = [] {
        std::array<TColor, 200> p{};
        const TColor fixed[16] = {0,        0x808080, 0x000080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080,
                                  0x408080, 0x404000, 0xFF8000, 0x804000, 0xFF0040, 0x004080, 0xFFFFFF, 0xC0C0C0};
        int n = 0;
        for (TColor c : fixed)
            p[size_t(n++)] = c;
        const int levels[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
        for (int b = 0; b < 6 && n < 200; ++b)
            for (int g = 0; g < 6 && n < 200; ++g)
                for (int r = 0; r < 6 && n < 200; ++r) {
                    const TColor c = levels[r] | (levels[g] << 8) | (levels[b] << 16);
                    if (std::find(p.begin(), p.begin() + n, c) == p.begin() + n)
                        p[size_t(n++)] = c;
                }
        return p;
    }();
    return palette;
}

const QStringList &BitmapNames()
{
    static const QStringList names = {QStringLiteral("BM_SHADOWS"), QStringLiteral("BM_OK"), QStringLiteral("BM_CANCEL"),
                                      QStringLiteral("BM_HELP"), QStringLiteral("BM_NO")};
    return names;
}

QString SchemesKey(const QString &colourDepth)
{
    return QStringLiteral("Software\\Olvenmar\\Vek\\Schemes.") + colourDepth;
}

QString SchemeSeedFile()
{
    return SeedFileName();
}

void SetSchemeSeedFile(const QString &fileName)
{
    SeedFileName() = fileName;
}

QList<TRegTree> ParseSchemeSeed(const QString &text)
{
    QList<TRegTree> schemes;
    TRegTree *section = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto fail = [&](int line, const QString &why) {
        throw EConvertError(QStringLiteral("Colour schemes, line %1: %2").arg(line).arg(why));
    };
    // "#RRGGBB" becomes the stored colour number ($00BBGGRR); anything else must already be a number.
    auto colour = [&](int line, const QString &t) {
        bool ok = false;
        if (t.startsWith(QLatin1Char('#')) && t.size() == 7) {
            const uint rgb = t.mid(1).toUInt(&ok, 16);
            if (ok)
                return QString::number(ovColors::FromQColor(QColor::fromRgb(QRgb(rgb))));
        } else {
            t.toInt(&ok);
            if (ok)
                return t;
        }
        fail(line, QStringLiteral("\"%1\" is not a colour").arg(t));
        return QString();
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int n = i + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int slash = line.indexOf(QLatin1Char('\\'));
            if (!line.endsWith(QLatin1Char(']')) || slash < 2 || slash >= line.size() - 2)
                fail(n, QStringLiteral("a section is [scheme\\section]"));
            const QString scheme = line.mid(1, slash - 1).trimmed();
            const QString sub = line.mid(slash + 1, line.size() - slash - 2).trimmed();
            auto it = std::find_if(schemes.begin(), schemes.end(), [&](const TRegTree &t) { return t.Name == scheme; });
            if (it == schemes.end()) {
                schemes.append(TRegTree{scheme, {}, {}});
                it = schemes.end() - 1;
            }
            it->Keys.append(TRegTree{sub, {}, {}});
            section = &it->Keys.last();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 1)
            fail(n, QStringLiteral("expected name=value"));
        const QString name = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        if (!section) {
            if (name == QLatin1String("Version"))
                continue;
            fail(n, QStringLiteral("a value before the first section"));
        }
        if (name.endsWith(QLatin1String("Color")) && !name.endsWith(QLatin1String("FontColor")))
            value = colour(n, value);
        else if (name.endsWith(QLatin1String("Font"))) {
            TStringList items;
            items.SetCommaText(value);
            if (items.Count() != 4)
                fail(n, QStringLiteral("a font is size,\"face\",letters,colour"));
            const int comma = value.lastIndexOf(QLatin1Char(','));
            value = value.left(comma + 1) + colour(n, items[3]);
        }
        section->Values.append({name, TRegValue::FromString(value)});
    }
    for (TRegTree &scheme : schemes) {
        // Saving a scheme writes the string-grid section as well; the installed ones look the same.
        auto grid = std::find_if(scheme.Keys.begin(), scheme.Keys.end(),
                                 [](const TRegTree &t) { return t.Name == QLatin1String("DBGrid"); });
        const bool hasOwn = std::any_of(scheme.Keys.begin(), scheme.Keys.end(),
                                        [](const TRegTree &t) { return t.Name == QLatin1String("StringGrid"); });
        if (grid != scheme.Keys.end() && !hasOwn) {
            TRegTree copy = *grid;
            copy.Name = QStringLiteral("StringGrid");
            scheme.Keys.append(copy);
        }
    }
    return schemes;
}

bool InstallSeedSchemes(const QString &colourDepth)
{
    QList<TRegTree> schemes;
    const int version = ReadSeed(schemes);
    TRegistryStore *store = TRegistryStore::Root(HKEY_LOCAL_MACHINE);
    if (schemes.isEmpty() || !store || store->ReadOnly())
        return false;
    const QString branch = SchemesKey(colourDepth);
    const auto stored = store->ReadValue(branch, SeedVersionValue);
    if (stored && int(stored->ToDWord()) >= version)
        return true;
    for (const TRegTree &scheme : schemes) {
        const QString key = branch + QLatin1Char('\\') + scheme.Name;
        // A key left empty (by an interrupted install) holds nothing of the user's.
        const auto facts = store->KeyInfo(key);
        if (facts && (facts->SubKeys > 0 || facts->Values > 0))
            continue;
        if (!store->CreateKey(key) || !store->ReplaceTree(key, scheme))
            return false;
    }
    return store->WriteValue(branch, SeedVersionValue, TRegValue::FromDWord(quint32(version)));
}

QString FontToText(const TStyle &style)
{
    return QStringLiteral("%1,\"%2\",%3,%4")
        .arg(style.Font.pointSize())
        .arg(style.Font.family(), StyleLetters(style.Font))
        .arg(style.FontColor);
}

void FontFromText(const QString &text, TStyle &style)
{
    TStringList items;
    items.SetCommaText(text);
    if (items.Count() == 4) {
        QFont f;
        f.setPointSize(SysUtils::StrToIntDef(items[0], 8) > 0 ? SysUtils::StrToIntDef(items[0], 8) : 8);
        f.setFamily(items[1]);
        ApplyLetters(f, items[2]);
        style.Font = f;
        style.FontColor = SysUtils::StrToIntDef(items[3], 0);
        return;
    }
    QFont f;
    f.setPointSize(8);
    f.setFamily(QStringLiteral("Arial"));
    ApplyLetters(f, QString());
    style.Font = f;
    style.FontColor = clBtnText;
}

int Tag(const QObject *control)
{
    return control ? control->property("Tag").toInt() : 0;
}

void SetTag(QObject *control, int tag)
{
    control->setProperty("Tag", tag);
}

}  // namespace GlobalTools

// ---------------------------------------------------------------------------------------------------------
// TovGlobal

TovGlobal::TovGlobal()
{
    ovGlobal = this;
    SchemeName = QStringLiteral("Default");
    const QScreen *screen = QGuiApplication::primaryScreen();
    ColourDepth = screen && screen->depth() <= 8 ? QStringLiteral("256") : QStringLiteral("High");
    for (int i = 0; i < 5; ++i)
        GlyphBitmaps[size_t(i)] = Glyphs::Bitmap(GlobalTools::BitmapNames()[i]);
    FShadowSource = GlyphBitmaps[0].convertToFormat(QImage::Format_RGB32);
    PrepareShadowImageList();
    LoadFromFile(GetScheme());
}

TovGlobal::~TovGlobal()
{
    if (ovGlobal == this)
        ovGlobal = nullptr;
}

void TovGlobal::SetScheme(const QString &name)
{
    if (SchemeDataSet)
        LoadFromDatabase(name, SchemeDataSet);
    else
        LoadFromFile(name);
    SchemeName = name;
    PrepareShadowImageList();
}

QString TovGlobal::GetScheme() const
{
    return SchemeName.isEmpty() ? QStringLiteral("Default") : SchemeName;
}

void TovGlobal::ApplySchemeGlobally()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const auto stylers = w->findChildren<TovGlobalForm *>(Qt::FindDirectChildrenOnly);
        for (TovGlobalForm *s : stylers) {
            s->Update();
            if (s->Form())
                s->Form()->update();
        }
    }
}

void TovGlobal::LoadFromFile(const QString &name)
{
    const bool seedStored = GlobalTools::InstallSeedSchemes(ColourDepth);
    TRegistryStore *store = TRegistryStore::Root(HKEY_LOCAL_MACHINE);
    QString key = GlobalTools::SchemesKey(ColourDepth) + QLatin1Char('\\') + name;
    if (!store || !store->KeyExists(key)) {
        key = QStringLiteral("Software\\Olvenmar\\%1\\Schemes").arg(ProgramName()) + QLatin1Char('.') + ColourDepth +
              QLatin1Char('\\') + name;
        if (!store || !store->KeyExists(key))
            key.clear();
    }
    // An installed scheme the store could not take is read from the seed itself. A stored one is read in one go:
    // read value by value, each read looked the key up again, some forty a scheme and three schemes each start.
    std::optional<TRegTree> seed;
    if (key.isEmpty() && !seedStored)
        seed = SeedScheme(name);
    else if (!key.isEmpty())
        seed = store->ReadTree(key);
    const TSchemeIni ini = seed ? TSchemeIni(&*seed) : TSchemeIni(key);
    UseGlyphs = ini.ReadInteger(QStringLiteral("General"), QStringLiteral("UseGlyphs"), -1) != 0;
    ShadowX = ini.ReadInteger(QStringLiteral("Shadow"), QStringLiteral("X"), 7);
    ShadowY = ini.ReadInteger(QStringLiteral("Shadow"), QStringLiteral("Y"), 6);
    ShadowColor = ini.ReadInteger(QStringLiteral("Shadow"), QStringLiteral("Color"), 0);
    const QString tex = QStringLiteral("Texture");
    SetTextureFileName(ini.ReadString(tex, QStringLiteral("FileName"), QString()));
    MarginTop = ini.ReadInteger(tex, QStringLiteral("MarginTop"), 0);
    MarginLeft = ini.ReadInteger(tex, QStringLiteral("MarginLeft"), 0);
    MarginBottom = ini.ReadInteger(tex, QStringLiteral("MarginBottom"), 0);
    MarginRight = ini.ReadInteger(tex, QStringLiteral("MarginRight"), 0);
    StairCaseX = ini.ReadInteger(tex, QStringLiteral("StairCaseX"), 0);
    StairCaseY = ini.ReadInteger(tex, QStringLiteral("StairCaseY"), 0);
    SetToolbarTextureFileName(ini.ReadString(tex, QStringLiteral("ToolbarTexture"), QString()));
    // The string-grid surface is read from the data-grid section; its own section is written only.
    ReadSurface(DBGridStyle, ini, QStringLiteral("DBGrid"));
    ReadSurface(StringGridStyle, ini, QStringLiteral("DBGrid"));
    ReadSurface(OutlineStyle, ini, QStringLiteral("Outline"));
    ReadSurface(FormStyle, ini, QStringLiteral("Form"));
    ReadSurface(DialogStyle, ini, QStringLiteral("Dialog"));
}

void TovGlobal::SaveToFile(const QString &name)
{
    TRegistryStore *store = TRegistryStore::Root(HKEY_LOCAL_MACHINE);
    const QString key = GlobalTools::SchemesKey(ColourDepth) + QLatin1Char('\\') + name;
    if (!store || !store->KeyExists(key))
        return;
    TSchemeIni ini(key);
    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("UseGlyphs"), UseGlyphs ? 1 : 0);
    ini.WriteInteger(QStringLiteral("Shadow"), QStringLiteral("X"), ShadowX);
    ini.WriteInteger(QStringLiteral("Shadow"), QStringLiteral("Y"), ShadowY);
    ini.WriteInteger(QStringLiteral("Shadow"), QStringLiteral("Color"), ShadowColor);
    const QString tex = QStringLiteral("Texture");
    ini.WriteString(tex, QStringLiteral("FileName"), Texture);
    ini.WriteString(tex, QStringLiteral("ToolbarTexture"), ToolbarTexture);
    ini.WriteInteger(tex, QStringLiteral("MarginTop"), MarginTop);
    ini.WriteInteger(tex, QStringLiteral("MarginLeft"), MarginLeft);
    ini.WriteInteger(tex, QStringLiteral("MarginBottom"), MarginBottom);
    ini.WriteInteger(tex, QStringLiteral("MarginRight"), MarginRight);
    ini.WriteInteger(tex, QStringLiteral("StairCaseX"), StairCaseX);
    ini.WriteInteger(tex, QStringLiteral("StairCaseY"), StairCaseY);
    for (int s = 0; s < 5; ++s) {
        const TControlStyle &surface = SurfaceOf(*this, s);
        for (int r = 0; r < 5; ++r) {
            const QString role = TControlStyle::RoleNames()[r];
            const TStyle &st = const_cast<TControlStyle &>(surface).Role(r);
            ini.WriteInteger(SurfaceSections[s], role + QStringLiteral("Color"), st.Color);
            ini.WriteString(SurfaceSections[s], role + QStringLiteral("Font"), GlobalTools::FontToText(st));
        }
    }
}

void TovGlobal::LoadFromDatabase(const QString &name, TDataSet *dataSet)
{
    if (!dataSet)
        throw Exception(QStringLiteral("No Dataset for Scheme"));
    if (!dataSet->Active())
        dataSet->Open();
    const QString oldFilter = dataSet->Filter();
    const bool oldFiltered = dataSet->Filtered();
    QString wanted = ColourDepth + QLatin1Char('.') + name;
    wanted.replace(QLatin1Char('\''), QStringLiteral("''"));
    dataSet->SetFilter(QStringLiteral("SchemeName='") + wanted + QLatin1Char('\''));
    dataSet->SetFiltered(true);
    dataSet->First();
    auto restore = [&] {
        dataSet->SetFilter(oldFilter);
        dataSet->SetFiltered(oldFiltered);
    };
    if (dataSet->IsEmpty()) {
        dataSet->SetFiltered(false);
        if (dataSet->IsEmpty()) {
            restore();
            return;
        }
        dataSet->First();
    }
    try {
        UseGlyphs = dataSet->FieldByName(QStringLiteral("UseGlyphs"))->AsBoolean();
        ShadowX = dataSet->FieldByName(QStringLiteral("Shadowx"))->AsInteger();
        const TField *y = dataSet->FindField(QStringLiteral("Shadowy"));
        ShadowY = y ? y->AsInteger() : ShadowX;
        ShadowColor = dataSet->FieldByName(QStringLiteral("ShadowColor"))->AsInteger();
        SetTextureFileName(dataSet->FieldByName(QStringLiteral("TextureFileName"))->AsString());
        MarginTop = dataSet->FieldByName(QStringLiteral("MarginTop"))->AsInteger();
        MarginLeft = dataSet->FieldByName(QStringLiteral("MarginLeft"))->AsInteger();
        MarginBottom = dataSet->FieldByName(QStringLiteral("MarginBottom"))->AsInteger();
        MarginRight = dataSet->FieldByName(QStringLiteral("MarginRight"))->AsInteger();
        StairCaseX = dataSet->FieldByName(QStringLiteral("StairCaseX"))->AsInteger();
        StairCaseY = dataSet->FieldByName(QStringLiteral("StairCaseY"))->AsInteger();
        SetToolbarTextureFileName(dataSet->FieldByName(QStringLiteral("ToolbarTexture"))->AsString());
        for (int s = 0; s < 5; ++s) {
            TControlStyle &surface = const_cast<TControlStyle &>(SurfaceOf(*this, s));
            for (int r = 0; r < 5; ++r) {
                const QString prefix = SurfaceSections[s] + TControlStyle::RoleNames()[r];
                TStyle &st = surface.Role(r);
                if (const TField *f = dataSet->FindField(prefix + QStringLiteral("Color")))
                    st.Color = f->AsInteger();
                if (const TField *f = dataSet->FindField(prefix + QStringLiteral("FontSize")))
                    st.Font.setPointSize(std::max(1, f->AsInteger()));
                if (const TField *f = dataSet->FindField(prefix + QStringLiteral("FontName")))
                    st.Font.setFamily(f->AsString());
                const TField *letters = dataSet->FindField(prefix + QStringLiteral("FontStyle"));
                ApplyLetters(st.Font, letters ? letters->AsString() : QString());
                if (const TField *f = dataSet->FindField(prefix + QStringLiteral("FontColor")))
                    st.FontColor = f->AsInteger();
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    StringGridStyle = DBGridStyle;
}

void TovGlobal::SaveToDatabase(const QString &name, TDataSet *dataSet)
{
    if (!dataSet)
        throw Exception(QStringLiteral("No ds for Scheme"));
    if (!dataSet->Active())
        dataSet->Open();
    if (dataSet->Locate(QStringLiteral("SchemeName"), QVariant(name), TLocateOptions{loCaseInsensitive}))
        dataSet->Edit();
    else {
        dataSet->Append();
        dataSet->FieldByName(QStringLiteral("SchemeName"))->SetAsString(name);
    }
    try {
        dataSet->FieldByName(QStringLiteral("Is256Color"))->SetAsBoolean(ColourDepth == QLatin1String("256"));
        dataSet->FieldByName(QStringLiteral("UseGlyphs"))->SetAsBoolean(UseGlyphs);
        // One stored offset serves both directions unless the table has a field for the vertical one.
        dataSet->FieldByName(QStringLiteral("Shadowx"))->SetAsInteger(ShadowX);
        if (TField *y = dataSet->FindField(QStringLiteral("Shadowy")))
            y->SetAsInteger(ShadowY);
        dataSet->FieldByName(QStringLiteral("ShadowColor"))->SetAsInteger(ShadowColor);
        dataSet->FieldByName(QStringLiteral("TextureFileName"))->SetAsString(Texture);
        dataSet->FieldByName(QStringLiteral("MarginTop"))->SetAsInteger(MarginTop);
        dataSet->FieldByName(QStringLiteral("MarginLeft"))->SetAsInteger(MarginLeft);
        dataSet->FieldByName(QStringLiteral("MarginBottom"))->SetAsInteger(MarginBottom);
        dataSet->FieldByName(QStringLiteral("MarginRight"))->SetAsInteger(MarginRight);
        dataSet->FieldByName(QStringLiteral("StairCaseX"))->SetAsInteger(StairCaseX);
        dataSet->FieldByName(QStringLiteral("StairCaseY"))->SetAsInteger(StairCaseY);
        dataSet->FieldByName(QStringLiteral("ToolbarTexture"))->SetAsString(QFileInfo(ToolbarTexture).fileName());
        for (int s = 0; s < 5; ++s) {
            if (s == 1)
                continue;  // the string-grid surface always follows the data-grid one
            TControlStyle &surface = const_cast<TControlStyle &>(SurfaceOf(*this, s));
            for (int r = 0; r < 5; ++r) {
                const QString prefix = SurfaceSections[s] + TControlStyle::RoleNames()[r];
                const TStyle &st = surface.Role(r);
                if (TField *f = dataSet->FindField(prefix + QStringLiteral("Color")))
                    f->SetAsInteger(st.Color);
                if (TField *f = dataSet->FindField(prefix + QStringLiteral("FontSize")))
                    f->SetAsInteger(st.Font.pointSize());
                if (TField *f = dataSet->FindField(prefix + QStringLiteral("FontName")))
                    f->SetAsString(st.Font.family());
                if (TField *f = dataSet->FindField(prefix + QStringLiteral("FontStyle")))
                    f->SetAsString(StyleLetters(st.Font));
                if (TField *f = dataSet->FindField(prefix + QStringLiteral("FontColor")))
                    f->SetAsInteger(st.FontColor);
            }
        }
        dataSet->Post();
    } catch (...) {
        dataSet->Cancel();
        throw;
    }
}

void TovGlobal::CopyRegistryToDatabase(TDataSet *dataSet)
{
    TRegistryStore *store = TRegistryStore::Root(HKEY_LOCAL_MACHINE);
    for (const QString &branch : {QStringLiteral("High"), QStringLiteral("256")}) {
        ColourDepth = branch;
        GlobalTools::InstallSeedSchemes(branch);
        const auto names = store ? store->EnumKeys(GlobalTools::SchemesKey(branch)) : std::nullopt;
        if (!names)
            continue;
        for (const QString &name : *names) {
            LoadFromFile(name);
            SaveToDatabase(branch + QLatin1Char('.') + name, dataSet);
            // The loader adds the colour depth itself, so it reads back the row just written.
            LoadFromDatabase(name, dataSet);
        }
    }
}

void TovGlobal::PrepareShadowImageList()
{
    if (FShadowSource.isNull())
        return;
    const QRgb transparent = FShadowSource.pixel(0, 0);
    const QColor base = ovColors::ToQColor(ovColors::ColorToRGB(FormStyle.Normal.Color));
    const QRgb tint = qRgb(std::max(0, base.red() - 21), std::max(0, base.green() - 21), std::max(0, base.blue() - 21));
    for (int y = 0; y < FShadowSource.height(); ++y)
        for (int x = 0; x < FShadowSource.width(); ++x)
            if ((FShadowSource.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                FShadowSource.setPixel(x, y, tint);
    for (int i = 0; i < 5; ++i) {
        QImage tile = FShadowSource.copy(10 * i, 0, 10, 10).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if ((tile.pixel(x, y) & 0xFFFFFF) == (transparent & 0xFFFFFF))
                    tile.setPixel(x, y, 0);
        ShadowImages[size_t(i)] = tile;
    }
}

void TovGlobal::Blend(const QImage &bitmap1, const QImage &bitmap2, QImage &result, double amount)
{
    const QImage a = bitmap1.convertToFormat(QImage::Format_RGB888);
    const QImage b = bitmap2.convertToFormat(QImage::Format_RGB888);
    result = QImage(a.size(), QImage::Format_RGB888);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p1 = a.pixel(x, y);
            const QRgb p2 = x < b.width() && y < b.height() ? b.pixel(x, y) : qRgb(0, 0, 0);
            if ((p1 & 0xFFFFFF) == 0xFFFFFF) {
                result.setPixel(x, y, p2);
                continue;
            }
            auto mix = [&](int c1, int c2) { return int(std::lround((1 - amount) * c1 + amount * c2)); };
            result.setPixel(x, y, qRgb(mix(qRed(p1), qRed(p2)), mix(qGreen(p1), qGreen(p2)), mix(qBlue(p1), qBlue(p2))));
        }
}

const QList<QColor> &TovGlobal::GetPalette()
{
    if (FPalette.isEmpty())
        for (TColor c : GlobalTools::ovPalette())
            FPalette << ovColors::ToQColor(c);
    return FPalette;
}

void TovGlobal::SetTextureFileName(const QString &name)
{
    if (name.isEmpty()) {
        TextureBitmap = QImage();
        Texture.clear();
        return;
    }
    Texture = ProgramFolder() + QLatin1Char('/') + QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    QImage img;
    if (img.load(Texture))
        TextureBitmap = img;
}

void TovGlobal::SetToolbarTextureFileName(const QString &name)
{
    ToolbarBitmap = QImage();
    ToolbarTexture = ProgramFolder() + QLatin1Char('/') + QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (!name.isEmpty() && QFileInfo::exists(ToolbarTexture)) {
        QImage img;
        if (img.load(ToolbarTexture, name.toLower().contains(QLatin1String(".jpg")) ? "JPG" : nullptr))
            ToolbarBitmap = img;
    }
}

void TovGlobal::SetFlatStyle(bool flat)
{
    FlatStyle = flat;
    BevelInner = bvNone;
    BevelOuter = bvNone;
    UsePanelBevels = !flat;
    UseShadows = !flat;
}

QString TovGlobal::FlatText(const QString &text)
{
    return QString(text).remove(QLatin1Char('&'));
}

// ---------------------------------------------------------------------------------------------------------
// TovGlobalForm

namespace {
QWidget *RequireForm(QWidget *owner)
{
    if (!owner || !owner->isWindow())
        throw Exception(QStringLiteral("ovGlobal must be on form"));
    return owner;
}

// Children before their parent, depth first.
void WalkPostOrder(QWidget *control, const std::function<void(QWidget *)> &visit)
{
    const auto kids = control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : kids) {
        if (w->isWindow())
            continue;
        WalkPostOrder(w, visit);
        visit(w);
    }
}

bool InsideDBGrid(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<TDBGrid *>(w))
            return true;
    return false;
}

void ApplyStyle(QWidget *w, const TStyle &style)
{
    w->setFont(style.Font);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, Q(style.Color));
    pal.setColor(QPalette::Text, Q(style.FontColor));
    pal.setColor(QPalette::WindowText, Q(style.FontColor));
    w->setPalette(pal);
}

TCellAttributes Attributes(const TStyle &style)
{
    return TCellAttributes{style.Font, Q(style.FontColor), Q(style.Color)};
}
}  // namespace

TovGlobalForm::TovGlobalForm(QWidget *owner) : QObject(RequireForm(owner)), FForm(owner)
{
    setObjectName(QStringLiteral("ovGlobalForm1"));
    owner->installEventFilter(this);
}

TovGlobalForm::~TovGlobalForm()
{
    if (HasOption(foSaveFormDimensions) && ovGlobal && ovGlobal->OnSaveFormDimensions && FForm)
        ovGlobal->OnSaveFormDimensions(FForm);
}

void TovGlobalForm::SetFormOptions(TovFormOptions options)
{
    FFormOptions = options;
    if (FForm)
        FForm->update();
}

void TovGlobalForm::Loaded()
{
    PatchMethods();
}

void TovGlobalForm::PatchMethods()
{
    if (FPatched || !FForm)
        return;
    FPatched = true;
    if (HasOption(foEnterToTab) || HasOption(foF10Saves) || HasOption(foSaveOnLastControl)) {
        // The form previews every key typed into its controls.
        qApp->installEventFilter(this);
        FKeysInstalled = true;
    }
    WalkPostOrder(FForm, [this](QWidget *w) {
        if (auto *sg = qobject_cast<TStringGrid *>(w)) {
            // A grid that draws itself keeps its drawing; the styling reaches it through StyledBy.
            if (HasOption(foUseStringGridStyle) && !dynamic_cast<ISelfDrawingGrid *>(sg)) {
                sg->SetDefaultDrawing(false);
                QPointer<TStringGrid> guard(sg);
                sg->OnDrawCell = [this, guard](int col, int row, QPainter &p, const QRect &rect, int state) {
                    if (guard)
                        OnStringGridDrawCellInternal(guard, col, row, p, rect, state);
                };
            }
        } else if (auto *grid = qobject_cast<TDBGrid *>(w)) {
            grid->SetOptions(grid->Options() | dgEnterToTab);
            if (HasOption(foUseDBGridStyle)) {
                // Each grid keeps its own handlers, called after the scheme colours.
                auto previousCells = grid->OnCalcCellColors;
                grid->OnCalcCellColors = [previousCells](TDBGrid *g, TField *field, int state, bool highlight,
                                                         TCellAttributes &a) {
                    if (ovGlobal) {
                        const TControlStyle &s = ovGlobal->DBGridStyle;
                        if (state & gsFixed)
                            a = Attributes(s.Normal);
                        else if (highlight)
                            a = TCellAttributes{s.Normal.Font, Q(clHighlightText), Q(clHighlight)};
                        else
                            a = Attributes(field && field->ReadOnly() ? s.ReadOnly : s.Normal);
                    }
                    if (previousCells)
                        previousCells(g, field, state, highlight, a);
                };
                auto previousTitles = grid->OnCalcTitleAttributes;
                grid->OnCalcTitleAttributes = [previousTitles](TDBGrid *g, TField *field, TCellAttributes &a) {
                    if (ovGlobal)
                        a = Attributes(ovGlobal->DBGridStyle.Title);
                    if (previousTitles)
                        previousTitles(g, field, a);
                };
            }
        }
    });
}

void TovGlobalForm::Update()
{
    UpdateViaControl(FForm);
}

void TovGlobalForm::UpdateViaControl(QWidget *control)
{
    if (control && !control->isWindow()) {
        FForm = control->window();
        if (FForm)
            FForm->installEventFilter(this);
    }
    if (!FForm)
        return;
    if (!ovGlobal)
        return;
    FForm->setFont(ovGlobal->FormStyle.Normal.Font);
    QPalette pal = FForm->palette();
    pal.setColor(QPalette::Window, Q(ovGlobal->FormStyle.Normal.Color));
    FForm->setPalette(pal);
    UpdateComponents(FForm);
    FForm->update();
}

void TovGlobalForm::StyleDBGrid(TDBGrid *grid)
{
    const TControlStyle &s = ovGlobal->DBGridStyle;
    const int tag = GlobalTools::Tag(grid);
    if (ovGlobal->FlatStyle)
        grid->setFrameShape(QFrame::NoFrame);
    if (!(tag & 4)) {
        grid->setFont(s.Normal.Font);
    }
    grid->SetColor(Q(s.Normal.Color));
    grid->TitleAttributes = Attributes(s.Title);
    const int n = grid->ColumnCount();
    if (n == 0)
        return;
    const int scroll = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int client = grid->viewport()->width();
    if (tag & 2) {
        int visible = 0;
        for (int c = 0; c < n; ++c)
            if (grid->ColumnField(c) && grid->ColumnField(c)->Visible())
                ++visible;
        if (visible == 0)
            visible = n;
        visible = std::min(visible, n);
        int sum = 0;
        for (int c = 0; c < n; ++c)
            sum += grid->columnWidth(c);
        const int w = client - scroll - visible / 2;
        const int step = (w - sum) / visible;
        for (int c = 0; c < visible - 1; ++c)
            grid->setColumnWidth(c, grid->columnWidth(c) + step);
        // The last of them takes the rest, so the widths add up to W.
        int others = 0;
        for (int c = 0; c < n; ++c)
            if (c != visible - 1)
                others += grid->columnWidth(c);
        grid->setColumnWidth(visible - 1, std::max(0, w - others));
    } else if (!(tag & 1)) {
        int fixed = grid->IndicatorWidth() > 0 ? grid->IndicatorWidth() + 1 : 0;
        if (grid->Options() & dgColLines)
            fixed += n + 5;
        // A column of choices keeps the width its widest choice needs; the other text columns share the rest.
        const auto shared = [grid](int c) {
            TField *f = grid->ColumnField(c);
            return f && f->DataType() == ftString && grid->ChoicesWidth(c) == 0;
        };
        grid->FitColumnsToChoices();
        int displaySum = 0;
        for (int c = 0; c < n; ++c) {
            if (shared(c))
                displaySum += grid->ColumnField(c)->DisplayWidth();
            else
                fixed += grid->columnWidth(c);
        }
        if (displaySum > 0) {
            const int w = client - scroll;
            for (int c = 0; c < n; ++c)
                if (shared(c))
                    grid->setColumnWidth(
                        c, int(qint64(grid->ColumnField(c)->DisplayWidth()) * (w - fixed) / displaySum));
        }
    }
    grid->FitColumnsToChoices();
}

void TovGlobalForm::StyleButton(QAbstractButton *button)
{
    const QString caption = TovGlobal::FlatText(button->text()).toLower();
    const bool glyphed = button->property("vekGlyph").isValid();
    if (ovGlobal->UseGlyphs) {
        if (glyphed)
            return;
        int glyph = -1;
        if (caption == QLatin1String("ok") || caption == QLatin1String("yes"))
            glyph = 1;
        else if (caption == QLatin1String("cancel"))
            glyph = 2;
        else if (caption == QLatin1String("help"))
            glyph = 3;
        else if (caption == QLatin1String("no"))
            glyph = 4;
        if (glyph < 0)
            return;
        button->setIcon(Glyphs::ButtonIcon(ovGlobal->GlyphBitmaps[size_t(glyph)]));
        button->setProperty("vekGlyph", GlobalTools::BitmapNames()[glyph]);
        FChangedButtons << button;
    } else if (glyphed && (caption == QLatin1String("ok") || caption == QLatin1String("cancel") ||
                           caption == QLatin1String("help"))) {
        button->setIcon(QIcon());
        button->setProperty("vekGlyph", QVariant());
        FChangedButtons << button;
    }
}

void TovGlobalForm::UpdateComponents(QWidget *control)
{
    if (!control || !ovGlobal)
        return;
    if (ovGlobal->OnExecute)
        ovGlobal->OnExecute(control);
    FChangedButtons.clear();
    const bool flat = ovGlobal->FlatStyle;
    WalkPostOrder(control, [&](QWidget *w) {
        if (w->isHidden())
            return;
        if (auto *sg = qobject_cast<TStringGrid *>(w); sg && HasOption(foUseStringGridStyle)) {
            if (flat)
                sg->setFrameShape(QFrame::NoFrame);
            ApplyStyle(sg, ovGlobal->DBGridStyle.Normal);
            QPalette pal = sg->palette();
            pal.setColor(QPalette::Button, Q(ovGlobal->DBGridStyle.Fixed.Color));
            pal.setColor(QPalette::ButtonText, Q(ovGlobal->DBGridStyle.Fixed.FontColor));
            sg->setPalette(pal);
            if (auto *self = dynamic_cast<ISelfDrawingGrid *>(sg))
                self->StyledBy(this);
            if (GlobalTools::Tag(sg) & 1) {
                int sum = 0;
                for (int c = 0; c < sg->ColCount(); ++c)
                    sum += sg->ColWidths(c);
                const int width = sg->viewport()->width() - sg->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
                if (sg->ColCount() > 0) {
                    const int step = (width - sum) / sg->ColCount();
                    for (int c = 0; c < sg->ColCount(); ++c)
                        sg->SetColWidths(c, sg->ColWidths(c) + step);
                }
            }
            return;
        }
        if (auto *grid = qobject_cast<TDBGrid *>(w); grid && HasOption(foUseDBGridStyle)) {
            StyleDBGrid(grid);
            return;
        }
        if (auto *outline = qobject_cast<TMultiOutline *>(w); outline && HasOption(foUseOutlineStyle)) {
            outline->SetFlatBorder(flat);
            outline->setFont(ovGlobal->OutlineStyle.Normal.Font);
            outline->SetColor(Q(ovGlobal->OutlineStyle.Normal.Color));
            return;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            StyleButton(button);
        auto *panel = qobject_cast<TovCustomPanel *>(w);
        if (!panel || !HasOption(foUseDialogStyle))
            return;
        int tag = panel->Tag();
        if (flat && !(tag & 128)) {
            panel->SetBevelInner(bvNone);
            panel->SetBevelOuter(bvNone);
            panel->SetBorderWidth(0);
        }
        const TControlStyle &d = ovGlobal->DialogStyle;
        const TStyle *role = nullptr;
        if (tag & 1)
            role = &d.Title;
        else if (tag & 2)
            role = &d.Normal;
        else if (tag & 8)
            role = &d.Fixed;
        else if (tag & 16)
            role = &d.ReadOnly;
        if (role) {
            panel->setFont(role->Font);
            panel->SetFontColor(role->FontColor);
            panel->SetColor(role->Color);
        }
        if (role == &d.Normal && flat && (tag & 4) && panel->parentWidget() == FForm && !(tag & 256)) {
            panel->resize(panel->width() + 3, panel->height() + 2);
            panel->SetTag(tag | 256);
        }
    });
}

void TovGlobalForm::PaintShadows(QPainter &p)
{
    if (!ovGlobal || !ovGlobal->UseShadows || ovGlobal->ShadowImages[0].isNull())
        return;
    const auto &tiles = ovGlobal->ShadowImages;
    const auto kids = FForm->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : kids) {
        if (w->isWindow() || w->isHidden())
            continue;
        bool wanted = false;
        switch (ShadowMode) {
        case smAll: wanted = true; break;
        case smParentPanels: wanted = qobject_cast<TovCustomPanel *>(w) != nullptr; break;
        case smTagValue: wanted = GlobalTools::Tag(w) == ShadowTag; break;
        case smTagMask: wanted = GlobalTools::Tag(w) & 4; break;
        }
        if (!wanted)
            continue;
        QRect r = w->geometry();
        const int left = r.left(), right = r.left() + r.width(), bottom = r.top() + r.height();
        int top = r.top();
        if (qobject_cast<QTabWidget *>(w))
            top += 25;
        p.drawImage(left, bottom, tiles[0]);
        for (int x = left + 10; x < right - 5; x += 10)
            p.drawImage(x, bottom, tiles[1]);
        p.drawImage(right, bottom, tiles[2]);
        p.drawImage(right - 10, bottom, tiles[1]);
        for (int y = bottom - 10; y > top + 10; y -= 10)
            p.drawImage(right, y, tiles[3]);
        p.drawImage(right, top, tiles[4]);
        p.drawImage(right, top + 10, tiles[3]);
    }
}

void TovGlobalForm::PaintForm()
{
    if (!ovGlobal || !FForm)
        return;
    QPainter p(FForm);
    if (HasOption(foUseTexture) && !ovGlobal->TextureBitmap.isNull()) {
        const QImage &t = ovGlobal->TextureBitmap;
        for (int y = 0; y < FForm->height(); y += t.height())
            for (int x = 0; x < FForm->width(); x += t.width())
                p.drawImage(x, y, t);
    }
    if (HasOption(foUseShadows))
        PaintShadows(p);
}

bool TovGlobalForm::SaveGate(QWidget *active) const
{
    return dynamic_cast<IDataAwareControl *>(active) != nullptr;
}

void TovGlobalForm::SaveData()
{
    const auto controls = FForm->findChildren<QWidget *>();
    for (QWidget *w : controls) {
        auto *aware = dynamic_cast<IDataAwareControl *>(w);
        TDataSource *source = aware ? aware->DataSource() : nullptr;
        TDataSet *ds = source ? source->DataSet() : nullptr;
        if (ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
            ds->Post();
            AppHooks::ShowMessage(QStringLiteral("Data saved"));
            return;
        }
    }
}

bool TovGlobalForm::FormKeyDown(QWidget *target, QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        AppHooks::Hooks().ShowCalculator();
        return true;
    }
    QWidget *active = QApplication::focusWidget();
    if (!active || !(HasOption(foF10Saves) || HasOption(foSaveOnLastControl)) || !SaveGate(active))
        return false;
    bool save = event->key() == Qt::Key_F10 && HasOption(foF10Saves);
    if (!save && HasOption(foSaveOnLastControl) && active->parentWidget()) {
        const auto siblings = active->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        save = !siblings.isEmpty() && siblings.last() == active;
    }
    Q_UNUSED(target);
    if (!save)
        return false;
    SaveData();
    return true;
}

bool TovGlobalForm::FormKeyUp(QWidget *, QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10 && HasOption(foF10isOk) && QApplication::focusWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(FForm.data()))
            dialog->accept();
        return true;
    }
    return false;
}

bool TovGlobalForm::FormKeyPress(QWidget *target, QKeyEvent *event)
{
    if (!HasOption(foEnterToTab) || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    if (qobject_cast<QPlainTextEdit *>(target) || qobject_cast<QTextEdit *>(target))
        return false;  // a memo takes the line break
    if (InsideDBGrid(target))
        return false;
    // The dialog's next-control step: the next control in the tab chain that takes the focus.
    for (QWidget *w = target->nextInFocusChain(); w && w != target; w = w->nextInFocusChain()) {
        if (w->window() == FForm && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

bool TovGlobalForm::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (watched == FForm) {
            switch (event->type()) {
            case QEvent::Paint:
                PaintForm();
                break;
            case QEvent::Show:
                PatchMethods();
                Update();
                if (HasOption(foLoadFormDimensions) && ovGlobal && ovGlobal->OnLoadFormDimensions)
                    ovGlobal->OnLoadFormDimensions(FForm);
                break;
            default:
                break;
            }
        }
        if (FKeysInstalled && FForm && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            auto *target = qobject_cast<QWidget *>(watched);
            if (target && target->isWidgetType() && target->window() == FForm && target->isVisible()) {
                auto *key = static_cast<QKeyEvent *>(event);
                if (event->type() == QEvent::KeyPress)
                    return FormKeyDown(target, key) || FormKeyPress(target, key);
                return FormKeyUp(target, key);
            }
        }
    } catch (...) {
        AppHooks::HandleException(std::current_exception());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TovGlobalForm::OnStringGridDrawCellInternal(TStringGrid *grid, int col, int row, QPainter &p, const QRect &rect,
                                                 int state)
{
    if (!ovGlobal)
        return;
    const TControlStyle &s = ovGlobal->DBGridStyle;
    const TStyle &role = (state & gdFixed) ? (row < grid->FixedRows() ? s.Title : s.Fixed) : s.Normal;
    p.save();
    p.setFont(role.Font);
    p.setPen(Q(role.FontColor));
    p.setBrush(Q(role.Color));
    Qt::Alignment alignment = Qt::AlignLeft;
    if (OnStringGridDrawCell)
        OnStringGridDrawCell(grid, col, row, p, rect, state, alignment);
    if (p.brush().style() != Qt::NoBrush && p.brush().color().alpha() > 0)
        p.fillRect(rect, p.brush());
    QRect textRect = rect;
    if (alignment & Qt::AlignRight)
        textRect.setRight(rect.right() - 2);
    else if (!(alignment & Qt::AlignHCenter))
        textRect.setLeft(rect.left() + 2);
    p.drawText(textRect, int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
               grid->Cells(col, row));
    if (row == grid->Row() && (state & gdFocused) && grid->hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.rect = rect;
        grid->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, grid);
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------------------
// TovCustomPanel

TovCustomPanel::TovCustomPanel(QWidget *parent) : QFrame(parent) {}

void TovCustomPanel::SetBevelInner(TBevelCut v)
{
    FBevelInner = v;
    update();
}

void TovCustomPanel::SetBevelOuter(TBevelCut v)
{
    FBevelOuter = v;
    update();
}

void TovCustomPanel::SetBevelWidth(int v)
{
    FBevelWidth = v;
    update();
}

void TovCustomPanel::SetBorderWidth(int v)
{
    FBorderWidth = v;
    update();
}

void TovCustomPanel::SetColor(TColor v)
{
    FColor = v;
    update();
}

void TovCustomPanel::SetFontColor(TColor v)
{
    FFontColor = v;
    update();
}

void TovCustomPanel::SetCaption(const QString &v)
{
    FCaption = v;
    update();
}

void TovCustomPanel::SetAlignment(Qt::Alignment v)
{
    FAlignment = v;
    update();
}

void TovCustomPanel::PaintOrigA(QPainter &p)
{
    QRect r = rect();
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        QColor top = Q(clBtnHighlight), bottom = Q(clBtnShadow);
        if (cut == bvLowered)
            std::swap(top, bottom);
        for (int i = 0; i < FBevelWidth; ++i) {
            if (cut != bvSpace) {
                p.setPen(top);
                p.drawLine(r.topLeft(), r.topRight());
                p.drawLine(r.topLeft(), r.bottomLeft());
                p.setPen(bottom);
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomRight());
            }
            r.adjust(1, 1, -1, -1);
        }
    };
    bevel(FBevelOuter);
    if (FBorderWidth > 0) {
        p.fillRect(r, Q(FColor));
        r.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
    }
    bevel(FBevelInner);
    p.fillRect(r, Q(FColor));
}

void TovCustomPanel::PaintOrigB(QPainter &p)
{
    QFont f = font();
    p.setFont(f);
    const int client = contentsRect().width();
    while (p.fontMetrics().horizontalAdvance(FCaption) > client && f.pointSize() > 8) {
        f.setPointSize(f.pointSize() - 1);
        p.setFont(f);
    }
    FLastCaptionPointSize = f.pointSize();
    p.setPen(Q(FFontColor));
    p.drawText(contentsRect(), int(FAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine |
                                   Qt::TextExpandTabs,
               FCaption);
}

void TovCustomPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FLastPaintSteps = ppFrame;
    PaintOrigA(p);
    if (!parentWidget())
        return;
    auto *styler = window()->findChild<TovGlobalForm *>(QStringLiteral("ovGlobalForm1"), Qt::FindDirectChildrenOnly);
    if (!styler)
        return;
    const int tag = Tag();
    if (tag & (1 | 64)) {
        const QColor end = Q(FColor);
        const QColor start(std::max(0, end.red() - 32), std::max(0, end.green() - 32), std::max(0, end.blue() - 32));
        const int half = height() / 2;
        QLinearGradient down(0, 0, 0, half);
        down.setColorAt(0, start);
        down.setColorAt(1, end);
        p.fillRect(QRect(0, 0, width(), half), down);
        QLinearGradient up(0, half, 0, 2 * half);
        up.setColorAt(0, end);
        up.setColorAt(1, start);
        p.fillRect(QRect(0, half, width(), half), up);
        FLastPaintSteps |= ppGradient;
    }
    if (styler->HasOption(foUsePanelTexture) && ovGlobal && !ovGlobal->TextureBitmap.isNull()) {
        const QImage &t = ovGlobal->TextureBitmap;
        for (int y = 0; y < height(); y += t.height())
            for (int x = 0; x < width(); x += t.width())
                p.drawImage(x, y, t);
        FLastPaintSteps |= ppTexture;
    }
    PaintOrigB(p);
    FLastPaintSteps |= ppCaption;
}
