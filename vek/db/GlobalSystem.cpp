#include "vek/db/GlobalSystem.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovutil/NTReg.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace Global {
namespace {

std::function<QPagedPaintDevice *()> g_printDevice;
std::function<QSize()> g_screenSize;

// Opens Key for reading; false when it does not open.
bool OpenForReading(TNTRegistry &Reg, HKEY Root, const QString &Key)
{
    Reg.SetRootKey(Root);
    return Reg.OpenKey(Key, false);
}

template <typename T, typename Read>
T ReadValue(HKEY Root, const QString &Key, const QString &Name, T Default, Read read)
{
    try {
        TNTRegistry reg;
        if (OpenForReading(reg, Root, Key) && reg.ValueExists(Name))
            return read(reg);
    } catch (...) {
    }
    return Default;
}

template <typename Write> void WriteValue(HKEY Root, const QString &Key, Write write)
{
    TNTRegistry reg;
    reg.SetRootKey(Root);
    if (reg.OpenKey(Key, true))
        write(reg);
}

void ShowError(const QString &Text)
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"), Text, VekMessage::mkError,
                               VekMessage::taCenter);
}

// The identity is written with "." whatever the locale, and read with "." or "," so that a change of the
// decimal separator does not lose it.
bool TryReadDBID(const QString &Text, double &Value)
{
    QString text = SysUtils::Trim(Text);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return false;
    TFormatSettings dot = SysUtils::FormatSettings();
    dot.DecimalSeparator = QLatin1Char('.');
    dot.ThousandSeparator = QChar();
    return SysUtils::TryStrToFloat(text, Value, dot);
}

QString NewDBID()
{
    return dbUtil::FloatToSQL(dbUtil::GetCurrentDateTime());
}

const QString kDBIDSQL = QStringLiteral("SELECT * FROM Config WHERE [Domain] = ");

} // namespace

bool RegistryValueExists(HKEY Root, const QString &Key, const QString &Name)
{
    return ReadValue<bool>(Root, Key, Name, false, [](TNTRegistry &) { return true; });
}

int GetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Default)
{
    return ReadValue<int>(Root, Key, Name, Default, [&](TNTRegistry &reg) { return reg.ReadInteger(Name); });
}

bool GetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Default)
{
    return ReadValue<bool>(Root, Key, Name, Default, [&](TNTRegistry &reg) { return reg.ReadBool(Name); });
}

QString GetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Default)
{
    return ReadValue<QString>(Root, Key, Name, Default, [&](TNTRegistry &reg) { return reg.ReadString(Name); });
}

void SetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Value)
{
    WriteValue(Root, Key, [&](TNTRegistry &reg) { reg.WriteInteger(Name, Value); });
}

void SetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Value)
{
    WriteValue(Root, Key, [&](TNTRegistry &reg) { reg.WriteBool(Name, Value); });
}

void SetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Value)
{
    WriteValue(Root, Key, [&](TNTRegistry &reg) { reg.WriteString(Name, Value); });
}

bool DeleteRegistryKey(HKEY Root, const QString &Key)
{
    try {
        TNTRegistry reg;
        reg.SetRootKey(Root);
        if (!reg.DeleteKey(Key))
            throw ERegistryException(QStringLiteral("Unable to delete key %1").arg(Key));
        return true;
    } catch (...) {
        AppHooks::ShowMessage(AppHooks::ExceptionMessage(std::current_exception()));
        return false;
    }
}

namespace {

quint32 RunAndWait(const QString &Program, const QStringList &Args, const QString &Shown, int TimeoutMs)
{
    quint32 result = 0xFFFFFFFFu;
    QString message;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    bool started = false;
    if (!Program.isEmpty()) {
        process.setProgram(Program);
        process.setArguments(Args);
        process.start();
        started = process.waitForStarted();
    }
    if (!started) {
        message = QStringLiteral("An error ocurred whilst attempting to run another process.\n\nThe name of the "
                                 "program to execute is...\n\n%1")
                      .arg(Shown);
    } else if (!process.waitForFinished(TimeoutMs > 0 ? TimeoutMs : -1)) {
        message = QStringLiteral("Whilst running the program...\n\n%1\n\nthe system detected that the program has "
                                 "not terminated as expected or over the allowed time limit.\n\nThe system will now "
                                 "attempt to terminate the program forcefully.")
                      .arg(Shown);
        process.kill();
        process.waitForFinished();
        result = STILL_ACTIVE;
    } else {
        result = quint32(process.exitCode());
    }
    if (!message.isEmpty())
        VekMessage::ShowMessageBox(QStringLiteral("Global.WinExecAndWait32()"), QStringLiteral("Error"), message,
                                   VekMessage::mkError, VekMessage::taCenter);
    return result;
}

} // namespace

quint32 WinExecAndWait32(const QString &CommandLine, int TimeoutMs, bool NewConsole)
{
    Q_UNUSED(NewConsole) // a console window has no meaning here; the child shares ours
    QStringList args = QProcess::splitCommand(CommandLine);
    const QString program = args.isEmpty() ? QString() : args.takeFirst();
    return RunAndWait(program, args, CommandLine, TimeoutMs);
}

quint32 WinExecAndWait32(const QString &Program, const QStringList &Args, int TimeoutMs, bool NewConsole)
{
    Q_UNUSED(NewConsole)
    return RunAndWait(Program, Args, Program, TimeoutMs);
}

void SetPrintDevice(std::function<QPagedPaintDevice *()> Device)
{
    g_printDevice = std::move(Device);
}

void StretchBitmapToCanvas(QPainter &Canvas, const QRect &Rect, const QImage &Bitmap)
{
    Canvas.drawImage(Rect, Bitmap);
}

void PrintFormImage(QWidget *Form, const QString &Title, bool Landscape)
{
    BeginBusyCursor();
    try {
        if (!Form)
            throw Exception(QStringLiteral("No form to print"));
        const QImage bitmap = Form->grab().toImage().convertToFormat(QImage::Format_RGB888);
        std::unique_ptr<QPrinter> printer;
        QPagedPaintDevice *device = g_printDevice ? g_printDevice() : nullptr;
        if (!device) {
            printer = std::make_unique<QPrinter>();
            printer->setDocName(Title);
            device = printer.get();
        }
        device->setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPainter painter;
        if (!painter.begin(device))
            throw Exception(QStringLiteral("The printer could not start the document"));
        const int pageWidth = device->width();
        const int left = pageWidth * 5 / 100;
        const int width = pageWidth * 90 / 100;
        const int height = bitmap.width() > 0 ? int(qint64(bitmap.height()) * width / bitmap.width()) : 0;
        StretchBitmapToCanvas(painter, QRect(left, 0, width, height), bitmap);
        painter.end();
    } catch (...) {
        ShowError(QStringLiteral("Problem Printing...\n\n") + AppHooks::ExceptionMessage(std::current_exception()));
    }
    ResetBusyCursor();
}

void SetScreenSize(std::function<QSize()> Size)
{
    g_screenSize = std::move(Size);
}

QSize ScreenSize()
{
    if (g_screenSize)
        return g_screenSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

void SetFormLayout(int Location, const QString &Domain, QWidget *Form, bool Reset)
{
    if (!Form)
        return;
    try {
        if (Reset) {
            ConfigFiler::ClearConfigDomain(Location, Domain);
            return;
        }
        QStringList items;
        if (Form->isMaximized()) {
            items = ConfigFiler::GetConfigString(Location, Domain, QString()).split(QLatin1Char(','));
            if (items.join(QString()).isEmpty()) {
                const QSize screen = ScreenSize();
                const int width = screen.width() - 100;
                items = {QStringLiteral("True"), QStringLiteral("50"), QStringLiteral("50"), QString::number(width),
                         QString::number(qint64(width) * screen.height() / qMax(1, screen.width()))};
            } else {
                items[0] = QStringLiteral("True");
            }
        } else {
            const QRect g = Form->geometry();
            items = {QStringLiteral("False"), QString::number(g.left()), QString::number(g.top()),
                     QString::number(g.width()), QString::number(g.height())};
        }
        ConfigFiler::SetConfigString(Location, Domain, items.join(QLatin1Char(',')));
    } catch (...) {
        ShowError(QStringLiteral("Global.SetFormLayout()\n\n") + AppHooks::ExceptionMessage(std::current_exception()));
    }
}

void GetFormLayout(int Location, const QString &Domain, QWidget *Form)
{
    if (!Form)
        return;
    try {
        const QStringList items = ConfigFiler::GetConfigString(Location, Domain, QString()).split(QLatin1Char(','));
        if (items.size() <= 4)
            return;
        const QSize screen = ScreenSize();
        const bool maximized = items[0].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        int left = SysUtils::StrToIntDef(items[1], 50);
        int top = SysUtils::StrToIntDef(items[2], 50);
        int width = SysUtils::StrToIntDef(items[3], screen.width() - 100);
        int height = SysUtils::StrToIntDef(items[4], screen.height() - 100);
        if (left < -20 || left > screen.width())
            left = 20;
        if (top < -20 || top > screen.height())
            top = 20;
        if (width > screen.width() + 20) {
            width = screen.width();
            left = 0;
        }
        if (height > screen.height() + 20) {
            height = screen.height();
            top = 0;
        }
        Form->move(left, top);
        // Only a window the user may resize takes the stored size and state.
        if (Form->minimumSize() != Form->maximumSize()) {
            Form->resize(width, height);
            if (maximized)
                Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
        }
    } catch (...) {
        ShowError(QStringLiteral("Global.GetFormLayout()\n\n") + AppHooks::ExceptionMessage(std::current_exception()));
    }
}

bool CreateUniqueDataBaseID()
{
    try {
        const auto query =
            dbUtil::OpenQuery(kDBIDSQL + dbUtil::Quote(QStringLiteral("DBID")), dbUtil::ooLive | dbUtil::ooReRaise);
        if (query->IsEmpty()) {
            query->Append();
            query->FieldByName(QStringLiteral("Domain"))->SetAsString(QStringLiteral("DBID"));
            query->FieldByName(QStringLiteral("Value1"))->SetAsString(NewDBID());
            query->Post();
            return true;
        }
        for (query->First(); !query->Eof(); query->Next()) {
            double value = 0;
            if (!TryReadDBID(query->FieldByName(QStringLiteral("Value1"))->AsString(), value)) {
                query->Edit();
                query->FieldByName(QStringLiteral("Domain"))->SetAsString(QStringLiteral("DBID"));
                query->FieldByName(QStringLiteral("Value1"))->SetAsString(NewDBID());
                query->Post();
            }
        }
        if (query->RecordCount() > 1) {
            // The first row's identity survives; the others go (logged like every delete).
            query->First();
            query->Edit();
            query->FieldByName(QStringLiteral("Domain"))->SetAsString(QStringLiteral("DBID1st"));
            query->Post();
            query->Close();
            dbUtil::DeleteWhere(QStringLiteral("Config"),
                                QStringLiteral("[domain] = ") + dbUtil::Quote(QStringLiteral("DBID")));
            dbUtil::ExecSQL(QStringLiteral("UPDATE Config SET [Domain] = ") + dbUtil::Quote(QStringLiteral("DBID")) +
                            QStringLiteral(" WHERE [Domain] = ") + dbUtil::Quote(QStringLiteral("DBID1st")));
        }
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.CreateUniqueDataBaseID()"));
        return false;
    }
}

QString GetUniqueDataBaseID()
{
    try {
        const auto query = dbUtil::OpenQuery(kDBIDSQL + dbUtil::Quote(QStringLiteral("DBID")), dbUtil::ooReRaise);
        if (query->IsEmpty())
            return QString();
        const QString text = query->FieldByName(QStringLiteral("Value1"))->AsString();
        double value = 0;
        return TryReadDBID(text, value) ? text : QString();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.GetUniqueDataBaseID()"));
        return QString();
    }
}

} // namespace Global
