/*
 * Brings an XML configuration file in line with the installer's choices: an existing file is
 * parsed into a tree of TXMLElement nodes, the tree is edited in place, turned back into text and
 * written over the old file. WriteProgramConfig drives this, the element helpers change only the
 * tree, and WriteConfigFile does the writing. Two kinds of edit matter: SetChildElementText
 * overwrites with the installer's value, AddChildElementIfMissing only supplies a default. Nodes
 * belong to their parent's Children list, so the element pointers passed around are borrowed.
 * Errors are thrown from below and end in WriteProgramConfig as a warning and -1.
 */
#include "lib/vekutil/ProgramConfig.h"

#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSimpleDoc.h"
#include "lib/ovxml/ovXML.h"
#include "lib/vekutil/InstallSupport.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using InstallVars::GetInstallVar;

namespace ProgramConfig {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Replaces the text children alone; child elements and comments stay. Empty text adds no node, so
// an element with nothing else in it is later written as "<Name/>".
void SetText(TXMLElement *Element, const QString &Text)
{
    // Backwards, because a deletion shifts the items behind it: going forwards, the second of two
    // adjacent text nodes would be skipped.
    for (int i = Element->Children.Count() - 1; i >= 0; --i)
        if (Element->Children.Items(i)->ElementType == xtText)
            Element->Children.Delete(i);
    if (!Text.isEmpty())
        Element->Children.Add(std::make_unique<TXMLElement>(Element, xtText, QString(), Text, nullptr));
}

// Children takes over the new node, so callers must not delete the returned pointer.
TXMLElement *AddChild(TXMLElement *Parent, const QString &Name)
{
    return Parent->Children.Add(std::make_unique<TXMLElement>(Parent, xtElement, Name, QString(), nullptr));
}

// Each attribute brings its own leading blank, as in ' Name="VEKEXEConfig"'. An element without
// attributes gives "", and the tag closes right after its name.
QString Attributes(const TXMLElement *Element)
{
    QString out;
    for (int i = 0; i < Element->Attributes.Count(); ++i)
        out += QLatin1Char(' ') + Element->Attributes.Names(i) + QStringLiteral("=\"")
               + ovXML::XMLEscape(Element->Attributes.ValueFromIndex(i)) + QLatin1Char('"');
    return out;
}

// Appends the node and, by recursion, all below it. An element takes one of three forms: "<A/>"
// without children, "<A>text</A>" on one line with text alone, or tags on lines of their own
// around indented children.
void WriteNode(const TXMLElement *Node, int Level, QString &Out)
{
    const QString indent(Level * 2, QLatin1Char(' '));
    switch (Node->ElementType) {
    case xtElement: {
        const QString open = QLatin1Char('<') + Node->Name + Attributes(Node);
        // Also stays true for an element without children, which is why the count is tested first
        // below.
        bool onlyText = true;
        for (int i = 0; i < Node->Children.Count(); ++i)
            if (Node->Children.Items(i)->ElementType != xtText)
                onlyText = false;
        if (Node->Children.Count() == 0) {
            Out += indent + open + QStringLiteral("/>") + kLineEnd;
        } else if (onlyText) {
            // The text stands directly between the tags, since an indent or line end there would
            // become part of the value: "1" must not come back with blanks around it.
            Out += indent + open + QLatin1Char('>') + ovXML::XMLEscape(ElementText(Node)) + QStringLiteral("</")
                   + Node->Name + QLatin1Char('>') + kLineEnd;
        } else {
            Out += indent + open + QLatin1Char('>') + kLineEnd;
            for (int i = 0; i < Node->Children.Count(); ++i)
                WriteNode(Node->Children.Items(i), Level + 1, Out);
            Out += indent + QStringLiteral("</") + Node->Name + QLatin1Char('>') + kLineEnd;
        }
        break;
    }
    case xtText:
        // Text beside other nodes gets its own line. It is trimmed first, as the indent and line
        // end added here would otherwise pile up with every update of the file.
        Out += indent + ovXML::XMLEscape(SysUtils::Trim(Node->Text)) + kLineEnd;
        break;
    case xtComment:
        Out += indent + QStringLiteral("<!--") + Node->Text + QStringLiteral("-->") + kLineEnd;
        break;
    case xtInstruction:
        // The declaration is written anew, without an encoding.
        if (Node->Name.compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
            Out += indent + QStringLiteral("<?") + Node->Name
                   + (Node->Text.isEmpty() ? QString() : QLatin1Char(' ') + Node->Text) + QStringLiteral("?>")
                   + kLineEnd;
        break;
    // The document node has no tag of its own, so its children keep the level and the root element
    // starts in the first column.
    case xtDocument:
        for (int i = 0; i < Node->Children.Count(); ++i)
            WriteNode(Node->Children.Items(i), Level, Out);
        break;
    }
}

// The error number comes as an argument because later calls, such as the close or unlink, may
// change errno. The message names the file the user knows, not the temporary one.
[[noreturn]] void RaiseWriteError(const QString &FileName, int Error)
{
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(FileName, QString::fromLocal8Bit(std::strerror(Error))),
                        Error);
}

// Comments and instructions may stand before the root element, so the first child is not simply
// taken. The result is nullptr for a document without an element.
TXMLElement *RootOf(TXMLElement *Document)
{
    for (int i = 0; i < Document->Children.Count(); ++i)
        if (Document->Children.Items(i)->ElementType == xtElement)
            return Document->Children.Items(i);
    return nullptr;
}

} // namespace

// Looks at direct children only and compares with case. "Server" under "DatabaseSettings" is thus
// never mixed up with "Server" under "ServerSettings".
TXMLElement *FindChild(TXMLElement *Parent, const QString &Name)
{
    for (int i = 0; i < Parent->Children.Count(); ++i) {
        TXMLElement *e = Parent->Children.Items(i);
        if (e->ElementType == xtElement && e->Name == Name)
            return e;
    }
    return nullptr;
}

TXMLElement *EnsureChildElement(TXMLElement *Parent, const QString &Name)
{
    TXMLElement *child = FindChild(Parent, Name);
    return child ? child : AddChild(Parent, Name);
}

// For values the installer decides: what the file held before is lost, while the element's place
// and its attributes stay.
TXMLElement *SetChildElementText(TXMLElement *Parent, const QString &Name, const QString &Text)
{
    TXMLElement *child = EnsureChildElement(Parent, Name);
    SetText(child, Text);
    return child;
}

// For settings the installer does not decide. An element that is present is left alone even when
// it is empty, so a value set after an earlier installation survives an update.
TXMLElement *AddChildElementIfMissing(TXMLElement *Parent, const QString &Name, const QString &Default)
{
    if (TXMLElement *child = FindChild(Parent, Name))
        return child;
    TXMLElement *child = AddChild(Parent, Name);
    SetText(child, Default);
    return child;
}

void RemoveChildElement(TXMLElement *Parent, const QString &Name)
{
    for (int i = 0; i < Parent->Children.Count(); ++i) {
        const TXMLElement *e = Parent->Children.Items(i);
        if (e->ElementType == xtElement && e->Name == Name) {
            // The deletion destroys the node e points to and shifts the list, so the loop must end
            // here.
            Parent->Children.Delete(i);
            return;
        }
    }
}

// Text of nested elements is not included; an element without text gives "".
QString ElementText(const TXMLElement *Element)
{
    QString text;
    for (int i = 0; i < Element->Children.Count(); ++i)
        if (Element->Children.Items(i)->ElementType == xtText)
            text += Element->Children.Items(i)->Text;
    return text;
}

QByteArray WriteDocument(const TXMLElement *Document)
{
    QString out = QStringLiteral("<?xml version=\"1.0\"?>") + kLineEnd;
    WriteNode(Document, 0, out);
    return Win1252::Encode(out);
}

void WriteConfigFile(const QString &FileName, const QByteArray &Bytes, bool Secret, const QString &GroupName)
{
    // The temporary file lies in the target's folder, so that a rename need not cross file
    // systems. The process number keeps two installers running at once from writing to the same
    // one.
    const QString part = FileName + QStringLiteral(".vekpart-") + QString::number(::getpid());
    const QByteArray partName = QFile::encodeName(part);
    // Made unreadable to others from the start: no copy of a password ever has a wider mode.
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        RaiseWriteError(FileName, errno);
    // Holds the first error. Once it is set the steps below are skipped, but the descriptor is
    // still closed and the temporary file removed.
    int error = 0;
    // The group is changed while the mode is still 0600. The other way round, the members of the
    // group the file was created with could read it for a moment.
    if (Secret) {
        const QByteArray group = GroupName.toLocal8Bit();
        const struct group *found = group.isEmpty() ? nullptr : ::getgrnam(group.constData());
        if (found && ::fchown(fd, uid_t(-1), found->gr_gid) != 0) {
            // A group the installing user may not hand the file to: the owner's group stays.
        }
    }
    // Set explicitly, because the mode given to open is narrowed by the umask and was 0600 in any
    // case.
    if (::fchmod(fd, Secret ? 0640 : 0644) != 0)
        error = errno;
    // One write may take fewer bytes than asked. Of 10000 bytes with 4096 taken, the next round
    // offers the remaining 5904. An interrupted call (EINTR) is simply repeated.
    for (qsizetype done = 0; !error && done < Bytes.size();) {
        const ssize_t n = ::write(fd, Bytes.constData() + done, size_t(Bytes.size() - done));
        if (n < 0) {
            if (errno != EINTR)
                error = errno;
        } else {
            done += n;
        }
    }
    // Some file systems report a failed write only on close, so its result counts too, unless an
    // earlier error is already held.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error)
        error = TextFiles::PutFileInPlace(part, FileName);
    if (error) {
        ::unlink(partName.constData());
        RaiseWriteError(FileName, error);
    }
}

int WriteProgramConfig(const TInstallVarBlock *Block)
{
    const auto var = [Block](const char *Name) { return GetInstallVar(Block, QString::fromLatin1(Name)); };
    // A choice counts as made only when its variable is exactly "A". A variable the block lacks
    // reads as "" and so means no.
    const auto flag = [&var](const char *Name) { return var(Name) == QLatin1String("A"); };
    const auto bit = [](bool On) { return On ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString path = var("S555");
    const QString group = var("NT_GROUPNAME");
    try {
        auto doc = std::make_shared<TXMLSimpleDocHandler>();
        if (QFileInfo::exists(path)) {
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly))
                throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, in.errorString()));
            QByteArray text = in.readAll();
            in.close();
            // A file without the closing root tag would not parse. The tag is appended and the
            // file saved before parsing; since the old text may still hold a password, that
            // decides the mode.
            if (!text.contains("</Function>")) {
                text += " </Function>";
                WriteConfigFile(path, text, text.contains("<Password"), group);
            }
            TSAXDelphiParser parser(doc, doc, nullptr, doc);
            TSAXInputSource source(text);
            parser.Parse(source);
            doc->Normalise();
        }
        // Without an existing file nothing was parsed, so the tree starts from an empty document
        // node.
        if (!doc->Document)
            doc->Document = std::make_unique<TXMLElement>(nullptr, xtDocument, QStringLiteral("XML Document"),
                                                          QString(), nullptr);
        // An existing root is used whatever its name or attributes; only a new document gets the
        // "Function" root.
        TXMLElement *root = RootOf(doc->Document.get());
        if (!root) {
            TStringList attributes;
            attributes.Add(QStringLiteral("Name=VEKEXEConfig"));
            root = doc->Document->Children.Add(std::make_unique<TXMLElement>(
                doc->Document.get(), xtElement, QStringLiteral("Function"), QString(), &attributes));
        }
        TXMLElement *config = EnsureChildElement(root, QStringLiteral("Config"));
        // Any one of the three choices turns "UseMSSQL" on: S8807 alone gives "UseMSSQL" 1 with
        // "UseEnterprise" and "UseKZQ" 0.
        const bool mssql = flag("S8790") || flag("S8791") || flag("S8807");
        const std::pair<const char *, bool> flags[] = {
            {"UseSentrova", flag("S8808")},   {"UseViticulture", flag("S8787")}, {"UseTalmerend", flag("S8777")},
            {"UseCropOnly", flag("S8809")},   {"UseStandard", flag("S8810")},    {"UseKZQ", flag("S8791")},
            {"UseEnterprise", flag("S8790")}, {"UseMSSQL", mssql},               {"UseCrop", flag("S92844")},
            {"UseMapping", flag("S8811")},    {"UsePrecisionMaps", flag("S5234")}, {"UseLivestock", flag("S9512")},
            {"UseSA", flag("S8786")},         {"UseMultiClient", flag("S12992")}, {"UseNet", flag("S4597")},
            {"AccessMode", false},
        };
        // Every flag is written on each run, the unset ones as "0", so a choice dropped in a later
        // installation is also dropped in the file. "AccessMode" is reset to "0" each time.
        for (const auto &[name, on] : flags)
            SetChildElementText(config, QString::fromLatin1(name), bit(on));
        AddChildElementIfMissing(config, QStringLiteral("UseHarvestTests"), QStringLiteral("0"));
        AddChildElementIfMissing(config, QStringLiteral("UseMacadamia"), QStringLiteral("0"));

        TXMLElement *company = EnsureChildElement(config, QStringLiteral("CompanySettings"));
        AddChildElementIfMissing(company, QStringLiteral("CompanyName"), QString());
        AddChildElementIfMissing(company, QStringLiteral("AcceptanceMode"), QString());
        AddChildElementIfMissing(company, QStringLiteral("UseVirtualDateMode"), QStringLiteral("0"));

        TXMLElement *database = EnsureChildElement(config, QStringLiteral("DatabaseSettings"));
        SetChildElementText(database, QStringLiteral("Server"), var("S8792"));
        const QString authMode = var("S8793");
        SetChildElementText(database, QStringLiteral("AuthMode"), authMode);
        // Only mode "0" carries a user name. For other modes the element is removed, so that none
        // from an earlier installation lingers.
        if (authMode == QLatin1String("0"))
            SetChildElementText(database, QStringLiteral("UserName"), var("S8804"));
        else
            RemoveChildElement(database, QStringLiteral("UserName"));
        // The server's password is never kept in the file in clear: it is left out (one an older install wrote is
        // removed), and the login asks for it.
        RemoveChildElement(database, QStringLiteral("Password"));
        SetChildElementText(database, QStringLiteral("VEKDatabase"), var("S8794"));
        SetChildElementText(database, QStringLiteral("VEKMappingDatabase"), var("S8795"));
        SetChildElementText(database, QStringLiteral("VEKCandBDatabase"), var("S8796"));
        SetChildElementText(database, QStringLiteral("VEKQueries"), var("S8797"));
        SetChildElementText(database, QStringLiteral("VEKKestrabase"), var("S8798"));

        TXMLElement *server = EnsureChildElement(config, QStringLiteral("ServerSettings"));
        SetChildElementText(server, QStringLiteral("Server"), var("S8799"));
        SetChildElementText(server, QStringLiteral("Domain"), var("S8800"));
        SetChildElementText(server, QStringLiteral("VekAdminRole"), var("S8801"));
        SetChildElementText(server, QStringLiteral("VekDataEntryRole"), var("S8802"));
        SetChildElementText(server, QStringLiteral("VekReporterRole"), var("S8803"));

        // The tree is finished before the file is touched, so an error further up leaves the old
        // settings as they were.
        WriteConfigFile(path, WriteDocument(doc->Document.get()),
                        FindChild(database, QStringLiteral("Password")) != nullptr, group);
        return 0;
    } catch (const Exception &e) {
        // Must stand before the std::exception handler, which would catch this type as well and
        // lose the message held as a QString.
        InstallSupport::ShowInstallWarning(e.Message());
    } catch (const std::exception &e) {
        InstallSupport::ShowInstallWarning(QString::fromUtf8(e.what()));
    }
    return -1;
}

} // namespace ProgramConfig
