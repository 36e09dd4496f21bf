/*
 * Reads and writes a registry tree through the Registry functions, with one root and at most one
 * current key. A path starting with a backslash is taken from the root, another from the current
 * key, and value calls act on the current key. TTempKey swaps in another key for the length of a
 * scope, which is how DeleteKey recurses and how TRegIniFile works inside a section. TRegIniFile
 * keeps its values as text, one subkey per section. The NTReg functions use a fresh TNTRegistry
 * for each call; their reads turn a failure into the default, while their writes let exceptions
 * through.
 */
#include "lib/ovutil/NTReg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Full access, then what a user may still have on a key he cannot own, then reading only.
constexpr quint32 AccessSteps[] = {KEY_ALL_ACCESS, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, KEY_READ};

bool IsRelative(const QString &key)
{
    return !key.startsWith(QLatin1Char('\\'));
}

QString StripRoot(const QString &key)
{
    return IsRelative(key) ? key : key.mid(1);
}

// Tries the access steps from the widest down and returns the first handle that opens, or 0 when
// none does. The caller has to close the handle.
HKEY OpenWithFallback(HKEY base, const QString &subKey, bool create)
{
    // Creating never falls back to read-only: a key that cannot be written has not been created.
    const int steps = create ? 2 : 3;
    for (int i = 0; i < steps; ++i) {
        HKEY key = 0;
        if (create ? Registry::CreateKey(base, subKey, AccessSteps[i], key)
                   : Registry::OpenKey(base, subKey, AccessSteps[i], key))
            return key;
    }
    return 0;
}

TRegDataType DataTypeOf(quint32 type)
{
    switch (type) {
    case REG_SZ:
        return rdString;
    case REG_EXPAND_SZ:
        return rdExpandString;
    case REG_DWORD:
        return rdInteger;
    case REG_BINARY:
        return rdBinary;
    // Other registry types are all reported as rdUnknown, so the typed readers refuse them.
    default:
        return rdUnknown;
    }
}

quint32 RegTypeOf(TRegDataType type)
{
    switch (type) {
    case rdString:
        return REG_SZ;
    case rdExpandString:
        return REG_EXPAND_SZ;
    case rdInteger:
        return REG_DWORD;
    case rdBinary:
        return REG_BINARY;
    case rdUnknown:
        break;
    }
    return REG_NONE;
}

[[noreturn]] void ReadError(const QString &name)
{
    throw ERegistryException(SysUtils::Format("Invalid data type for '%s'", name));
}

[[noreturn]] void CreateError(const QString &key)
{
    throw ERegistryException(SysUtils::Format("Create Key Failed! (%s)", key));
}

// A key's place as root and folded path parts, to tell whether one key lies inside another.
bool Location(HKEY base, const QString &subKey, HKEY &root, QStringList &parts)
{
    QString path;
    if (!Registry::KeyLocation(base, root, path))
        return false;
    parts.clear();
    // The base key's own path goes in front, so a relative name and a rooted one for the same key
    // give the same parts.
    const QString full = path + QLatin1Char('\\') + subKey;
    // Folding makes names that differ only in case equal, and skipping empty parts drops what
    // doubled or trailing backslashes leave.
    for (const QString &part : full.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << part.toCaseFolded();
    return true;
}

// Closes its key at the end of the scope, also on an early return or an exception; a zero handle
// is left alone. A copy would close the same key twice.
struct THandle {
    HKEY Key;
    ~THandle()
    {
        if (Key)
            Registry::CloseKey(Key);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------

TNTRegistry::TTempKey::TTempKey(TNTRegistry &registry, HKEY key)
    : m_registry(registry), m_saved(registry.m_currentKey), m_key(key)
{
    // Swaps the handle only: the saved key stays open, and m_currentPath goes on describing it.
    m_registry.SetCurrentKey(key);
}

// Owns the temporary key and puts the saved one back before closing it, so m_currentKey never
// names a closed handle. Within the scope nothing may call CloseKey, OpenKey or SetRootKey, as
// these can close the current key, which would then be closed again here.
TNTRegistry::TTempKey::~TTempKey()
{
    m_registry.SetCurrentKey(m_saved);
    Registry::CloseKey(m_key);
}

TNTRegistry::TNTRegistry() = default;

TNTRegistry::~TNTRegistry()
{
    CloseKey();
}

void TNTRegistry::SetRootKey(HKEY value)
{
    // Setting the same root again keeps the current key open; another root closes it, because the
    // key belongs to the old one.
    if (value == m_rootKey)
        return;
    m_rootKey = value;
    CloseKey();
}

void TNTRegistry::CloseKey()
{
    if (!m_currentKey)
        return;
    // Every write is committed at once, so a lazy and an eager close are the same here.
    Registry::CloseKey(m_currentKey);
    m_currentKey = 0;
    m_currentPath.clear();
}

// Takes over the handle, which a later CloseKey closes. The new key has to be open before this
// call, since it may have been looked up relative to the one closed here.
void TNTRegistry::ChangeKey(HKEY value, const QString &path)
{
    CloseKey();
    m_currentKey = value;
    m_currentPath = path;
}

HKEY TNTRegistry::GetBaseKey(bool relative) const
{
    // With no key open, a relative name starts at the root as well.
    return m_currentKey && relative ? m_currentKey : m_rootKey;
}

void TNTRegistry::SetCurrentKey(HKEY value)
{
    m_currentKey = value;
}

bool TNTRegistry::OpenKey(const QString &key, bool canCreate)
{
    const bool relative = IsRelative(key);
    QString path = StripRoot(key);
    // An empty path means the base key itself, so it is opened and never created.
    const HKEY opened = OpenWithFallback(GetBaseKey(relative), path, canCreate && !path.isEmpty());
    // On failure the current key and its path stay as they were.
    if (!opened)
        return false;
    // Joined before ChangeKey, which clears m_currentPath: with "Software\Farm" open, "Map" gives
    // "Software\Farm\Map".
    if (m_currentKey && relative)
        path = m_currentPath + QLatin1Char('\\') + path;
    ChangeKey(opened, path);
    return true;
}

// Only makes sure that the key is there: its handle is closed again and the current key does not
// change. Failure raises, so the result is never false.
bool TNTRegistry::CreateKey(const QString &key)
{
    const HKEY created = OpenWithFallback(GetBaseKey(IsRelative(key)), StripRoot(key), true);
    if (!created)
        CreateError(key);
    Registry::CloseKey(created);
    return true;
}

// Returns a handle that the caller must close, or 0. Unlike OpenKey it leaves the current key
// alone.
HKEY TNTRegistry::GetKey(const QString &key)
{
    return OpenWithFallback(GetBaseKey(IsRelative(key)), StripRoot(key), false);
}

bool TNTRegistry::KeyExists(const QString &key)
{
    const THandle found{GetKey(key)};
    return found.Key != 0;
}

bool TNTRegistry::DeleteKey(const QString &key)
{
    const bool relative = IsRelative(key);
    if (const HKEY doomed = GetKey(key)) {
        // Makes the doomed key current, so the plain names passed to the recursive call are looked
        // up below it and the branch is emptied from the bottom up.
        const TTempKey inside(*this, doomed);
        // Names first: deleting while enumerating by index would skip keys.
        QStringList names;
        Registry::EnumKeys(doomed, names);
        for (const QString &name : names)
            DeleteKey(name);
    }
    // By now inside is gone: the doomed handle is closed and GetBaseKey gives the same base as at
    // the start.
    return Registry::DeleteKey(GetBaseKey(relative), StripRoot(key));
}

bool TNTRegistry::HasSubKeys()
{
    TRegKeyInfo info;
    return GetKeyInfo(info) && info.NumSubKeys > 0;
}

bool TNTRegistry::GetKeyInfo(TRegKeyInfo &value)
{
    // Reset first, so after a false return the caller does not see the figures of an earlier key.
    value = TRegKeyInfo();
    TRegKeyFacts facts;
    if (!m_currentKey || !Registry::QueryInfoKey(m_currentKey, facts))
        return false;
    value.NumSubKeys = facts.SubKeys;
    value.MaxSubKeyLen = facts.MaxSubKeyLen;
    value.NumValues = facts.Values;
    value.MaxValueLen = facts.MaxValueNameLen;
    value.MaxDataLen = facts.MaxValueDataLen;
    // A TDateTime carries no time zone, so the write time is turned into local time before the
    // conversion.
    value.FileTime = SysUtils::QDateTimeToDateTime(facts.LastWriteTime.toLocalTime());
    return true;
}

void TNTRegistry::GetKeyNames(TStringList &strings)
{
    // Cleared before the test, so that with no key open the list comes back empty.
    strings.Clear();
    QStringList names;
    if (m_currentKey && Registry::EnumKeys(m_currentKey, names))
        strings.AddStrings(names);
}

void TNTRegistry::GetValueNames(TStringList &strings)
{
    strings.Clear();
    QStringList names;
    if (m_currentKey && Registry::EnumValues(m_currentKey, names))
        strings.AddStrings(names);
}

// Copies the values of one key and then its subkeys, depth first. Each value is passed on as a
// whole TRegValue, so types that TRegDataType has no name for keep their type. Both handles stay
// the caller's.
void TNTRegistry::CopyBranch(HKEY source, HKEY dest)
{
    QStringList names;
    Registry::EnumValues(source, names);
    for (const QString &name : names) {
        TRegValue value;
        if (Registry::QueryValue(source, name, value) && !value.Data.isEmpty() &&
            !Registry::SetValue(dest, name, value))
            throw ERegistryException(SysUtils::Format("TNTRegistry.PutData failed .. %s", name));
    }
    Registry::EnumKeys(source, names);
    for (const QString &name : names) {
        const THandle from{OpenWithFallback(source, name, false)};
        const THandle to{OpenWithFallback(dest, name, true)};
        if (!to.Key)
            CreateError(name);
        if (from.Key)
            CopyBranch(from.Key, to.Key);
    }
}

void TNTRegistry::MoveKey(const QString &oldName, const QString &newName, bool deleteOld)
{
    // An existing new key is neither merged into nor overwritten; the call then does nothing, just
    // as for a missing old key.
    if (!KeyExists(oldName) || KeyExists(newName))
        return;
    // A key moved into its own branch would be copied without end.
    HKEY oldRoot = 0, newRoot = 0;
    QStringList oldParts, newParts;
    // Moving "A\B" to "A\B\C" stops here, as the first two parts of the new name equal the old
    // one. "A\BC" passes, because whole parts are compared and not the text.
    if (!Location(GetBaseKey(IsRelative(oldName)), StripRoot(oldName), oldRoot, oldParts) ||
        !Location(GetBaseKey(IsRelative(newName)), StripRoot(newName), newRoot, newParts) ||
        (oldRoot == newRoot && newParts.mid(0, oldParts.size()) == oldParts))
        return;

    CreateKey(newName);
    {
        // The inner scope closes both handles before DeleteKey removes the old branch.
        const THandle source{GetKey(oldName)};
        const THandle dest{GetKey(newName)};
        if (!source.Key || !dest.Key)
            return;
        CopyBranch(source.Key, dest.Key);
    }
    // CopyBranch raises when a key or value cannot be written, so a failed write never gets as far
    // as this deletion.
    if (deleteOld)
        DeleteKey(oldName);
}

// This call, LoadKey, UnLoadKey and ReplaceKey ignore their arguments and answer false without
// touching the registry.
bool TNTRegistry::RegistryConnect(const QString &)
{
    return false;
}

bool TNTRegistry::LoadKey(const QString &, const QString &)
{
    return false;
}

bool TNTRegistry::UnLoadKey(const QString &)
{
    return false;
}

bool TNTRegistry::ReplaceKey(const QString &, const QString &, const QString &)
{
    return false;
}

bool TNTRegistry::SaveKey(const QString &key, const QString &fileName)
{
    // THandle closes the key after the save; a key that does not open gives false.
    const THandle handle{GetKey(key)};
    return handle.Key && Registry::SaveKey(handle.Key, fileName);
}

bool TNTRegistry::RestoreKey(const QString &key, const QString &fileName)
{
    const THandle handle{GetKey(key)};
    return handle.Key && Registry::RestoreKey(handle.Key, fileName);
}

// ---- values

bool TNTRegistry::ValueExists(const QString &name)
{
    TRegDataInfo info;
    return GetDataInfo(name, info);
}

bool TNTRegistry::GetDataInfo(const QString &valueName, TRegDataInfo &value)
{
    value = TRegDataInfo();
    TRegValue found;
    // The whole value is fetched to learn its type and size. ValueExists, GetDataSize and
    // GetDataType all come through here, so each of them costs a full read.
    if (!Registry::QueryValue(m_currentKey, valueName, found))
        return false;
    value.RegData = DataTypeOf(found.Type);
    value.DataSize = int(found.Data.size());
    return true;
}

int TNTRegistry::GetDataSize(const QString &valueName)
{
    TRegDataInfo info;
    // -1 tells a missing value from one that holds 0 bytes.
    return GetDataInfo(valueName, info) ? info.DataSize : -1;
}

TRegDataType TNTRegistry::GetDataType(const QString &valueName)
{
    TRegDataInfo info;
    return GetDataInfo(valueName, info) ? info.RegData : rdUnknown;
}

bool TNTRegistry::DeleteValue(const QString &name)
{
    return Registry::DeleteValue(m_currentKey, name);
}

void TNTRegistry::RenameValue(const QString &oldName, const QString &newName)
{
    // A value already stored under the new name is left alone. This also covers renaming a value
    // to its own name, which would otherwise delete and rewrite it.
    if (!ValueExists(oldName) || ValueExists(newName))
        return;
    const int size = GetDataSize(oldName);
    if (size <= 0)
        return;
    QByteArray buffer(size, '\0');
    TRegDataType type = rdUnknown;
    GetData(oldName, buffer.data(), size, type);
    DeleteValue(oldName);
    PutData(newName, buffer.constData(), size, type);
}

void TNTRegistry::PutData(const QString &name, const void *buffer, int bufSize, TRegDataType regData)
{
    TRegValue value;
    value.Type = RegTypeOf(regData);
    value.Data = QByteArray(static_cast<const char *>(buffer), bufSize);
    // The typed writers all end here, so a failed write raises whatever the type, with the errno
    // and file that Registry reports for it.
    if (!Registry::SetValue(m_currentKey, name, value))
        throw ERegistryException(SysUtils::Format("TNTRegistry.PutData failed .. %s", name),
                                 Registry::LastSetValueErrno(), Registry::LastSetValueFile());
}

TRegValue TNTRegistry::FetchValue(const QString &name)
{
    TRegValue value;
    if (!Registry::QueryValue(m_currentKey, name, value))
        throw ERegistryException(SysUtils::Format("TNTRegistry.GetData failed.. %s", name));
    return value;
}

int TNTRegistry::GetData(const QString &name, void *buffer, int bufSize, TRegDataType &regData)
{
    const TRegValue value = FetchValue(name);
    // A buffer that is too small raises before a byte is copied; there is no partial result.
    // Otherwise the return value is the number of bytes copied, which may be less than bufSize.
    if (value.Data.size() > bufSize)
        throw ERegistryException(SysUtils::Format("TNTRegistry.GetData failed.. %s", name));
    std::memcpy(buffer, value.Data.constData(), size_t(value.Data.size()));
    regData = DataTypeOf(value.Type);
    return int(value.Data.size());
}

void TNTRegistry::WriteString(const QString &name, const QString &value)
{
    // Serves only to get the byte form of the text; the stored type comes from the rdString given
    // to PutData.
    const TRegValue data = TRegValue::FromString(value);
    PutData(name, data.Data.constData(), int(data.Data.size()), rdString);
}

void TNTRegistry::WriteExpandString(const QString &name, const QString &value)
{
    const TRegValue data = TRegValue::FromString(value, REG_EXPAND_SZ);
    PutData(name, data.Data.constData(), int(data.Data.size()), rdExpandString);
}

QString TNTRegistry::ReadString(const QString &name)
{
    // A missing value and one of 0 bytes both read as empty text, with no check of the type. A
    // value that holds data of another type raises below.
    if (GetDataSize(name) <= 0)
        return QString();
    const TRegValue value = FetchValue(name);
    if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ)
        ReadError(name);
    return value.ToString();
}

void TNTRegistry::WriteInteger(const QString &name, int value)
{
    // Negative numbers keep their bits: -1 goes in as 4294967295, and the int conversion in
    // ReadInteger brings -1 back.
    const TRegValue data = TRegValue::FromDWord(quint32(value));
    PutData(name, data.Data.constData(), int(data.Data.size()), rdInteger);
}

int TNTRegistry::ReadInteger(const QString &name)
{
    // Unlike ReadString, this raises for a missing value, so callers that want a default must ask
    // ValueExists first.
    const TRegValue value = FetchValue(name);
    if (value.Type != REG_DWORD)
        ReadError(name);
    return int(value.ToDWord());
}

void TNTRegistry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

bool TNTRegistry::ReadBool(const QString &name)
{
    return ReadInteger(name) != 0;
}

// Stores the 8 bytes that value points to, least significant byte first on every machine; hence
// the reversal on big-endian ones. Floats, dates and currency share it.
void TNTRegistry::Write8(const QString &name, const void *value)
{
    char bytes[8];
    std::memcpy(bytes, value, 8);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        std::reverse(bytes, bytes + 8);
    PutData(name, bytes, 8, rdBinary);
}

void TNTRegistry::Read8(const QString &name, void *value)
{
    const TRegValue data = FetchValue(name);
    // The size test also protects the copy below, which takes exactly 8 bytes.
    if (data.Type != REG_BINARY || data.Data.size() != 8)
        ReadError(name);
    char bytes[8];
    std::memcpy(bytes, data.Data.constData(), 8);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        std::reverse(bytes, bytes + 8);
    std::memcpy(value, bytes, 8);
}

void TNTRegistry::WriteFloat(const QString &name, double value)
{
    Write8(name, &value);
}

double TNTRegistry::ReadFloat(const QString &name)
{
    double value = 0;
    Read8(name, &value);
    return value;
}

// Dates, times and date-times are all stored as the same plain double. Nothing in the stored value
// tells them apart, and WriteDate does not cut off the time of day.
void TNTRegistry::WriteDateTime(const QString &name, TDateTime value)
{
    WriteFloat(name, value);
}

TDateTime TNTRegistry::ReadDateTime(const QString &name)
{
    return ReadFloat(name);
}

void TNTRegistry::WriteDate(const QString &name, TDateTime value)
{
    WriteFloat(name, value);
}

TDateTime TNTRegistry::ReadDate(const QString &name)
{
    return ReadFloat(name);
}

void TNTRegistry::WriteTime(const QString &name, TDateTime value)
{
    WriteFloat(name, value);
}

TDateTime TNTRegistry::ReadTime(const QString &name)
{
    return ReadFloat(name);
}

void TNTRegistry::WriteCurrency(const QString &name, double value)
{
    // Kept as a whole number of ten-thousandths: 12.34567 becomes 123457 and reads back as
    // 12.3457. WriteFloat also stores 8 binary bytes, so reading one form as the other goes
    // unnoticed; the reader must match the writer.
    const qint64 scaled = std::llround(value * 10000.0);
    Write8(name, &scaled);
}

double TNTRegistry::ReadCurrency(const QString &name)
{
    qint64 scaled = 0;
    Read8(name, &scaled);
    return double(scaled) / 10000.0;
}

void TNTRegistry::WriteBinaryData(const QString &name, const void *buffer, int bufSize)
{
    PutData(name, buffer, bufSize, rdBinary);
}

int TNTRegistry::ReadBinaryData(const QString &name, void *buffer, int bufSize)
{
    TRegDataInfo info;
    // A missing value gives 0 bytes, not an exception; a wrong type or too small a buffer raises.
    if (!GetDataInfo(name, info))
        return 0;
    if (info.RegData != rdBinary || info.DataSize > bufSize)
        ReadError(name);
    TRegDataType type = rdUnknown;
    return GetData(name, buffer, bufSize, type);
}

// ---------------------------------------------------------------------------------------------------------

TRegIniFile::TRegIniFile(const QString &fileName) : m_fileName(fileName)
{
    // The file name is used as a key path. Its key becomes the current one, and the section names
    // below are relative to it.
    OpenKey(fileName, true);
}

// Runs work with the section's key as the current one and tells whether it ran. An empty section
// name means the file's own key.
template <typename F> bool TRegIniFile::InSection(const QString &section, bool create, F &&work)
{
    if (section.isEmpty()) {
        work();
        return true;
    }
    // CreateKey leaves an existing section as it is and raises if it cannot make one. Without
    // create, a missing section makes the result false and work is not run.
    if (create)
        CreateKey(section);
    const HKEY key = GetKey(section);
    if (!key)
        return false;
    // Puts the file's key back even when work throws.
    const TTempKey inside(*this, key);
    work();
    return true;
}

QString TRegIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue)
{
    QString result = defaultValue;
    // The default stays when the section or the value is missing. The class prefix inside picks
    // the base's one-argument read, which raises for data that is not text.
    InSection(section, false, [&] {
        if (ValueExists(ident))
            result = TNTRegistry::ReadString(ident);
    });
    return result;
}

void TRegIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    InSection(section, true, [&] { TNTRegistry::WriteString(ident, value); });
}

int TRegIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue)
{
    QString text = ReadString(section, ident, QString());
    // Turns "0x1F" into "$1F", the Pascal way to write hexadecimal. A bare "0x" is too short to be
    // changed.
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    return SysUtils::StrToIntDef(text, defaultValue);
}

void TRegIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, SysUtils::IntToStr(value));
}

bool TRegIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue)
{
    // Any number other than 0 counts as true, and the default passes through as 1 or 0.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TRegIniFile::ReadSection(const QString &section, TStringList &strings)
{
    InSection(section, false, [&] { GetValueNames(strings); });
}

void TRegIniFile::ReadSections(TStringList &strings)
{
    GetKeyNames(strings);
}

void TRegIniFile::ReadSectionValues(const QString &section, TStringList &strings)
{
    // Has to start empty: for a missing section ReadSection does not touch the list, and no lines
    // are added then.
    TStringList names;
    ReadSection(section, names);
    // Ends the update also when ReadString raises in the loop, as it does for a binary value;
    // otherwise BeginUpdate would stay without its EndUpdate.
    struct TUpdate {
        TStringList &List;
        ~TUpdate() { List.EndUpdate(); }
    };
    strings.BeginUpdate();
    const TUpdate update{strings};
    // Each line has the form "name=value" and goes after what strings already holds.
    for (int i = 0; i < names.Count(); ++i)
        strings.Add(names[i] + QLatin1Char('=') + ReadString(section, names[i], QString()));
}

void TRegIniFile::EraseSection(const QString &section)
{
    TNTRegistry::DeleteKey(section);
}

// Removes one value, not a key; EraseSection removes the key with its whole branch. A missing
// section is not created for this.
void TRegIniFile::DeleteKey(const QString &section, const QString &ident)
{
    InSection(section, false, [&] { DeleteValue(ident); });
}

namespace NTReg {
namespace {

// Opens Key for reading; false when it does not open.
bool OpenForReading(TNTRegistry &Reg, HKEY Root, const QString &Key)
{
    Reg.SetRootKey(Root);
    return Reg.OpenKey(Key, false);
}

template <typename T, typename Read>
T ReadValue(HKEY Root, const QString &Key, const QString &Name, T Default, Read read)
{
    // A missing key, a missing value and a value of the wrong type all end in Default, and no
    // exception reaches the caller. The destructor of reg closes the key.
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
    // A key that can be neither opened nor created is passed over in silence, whereas a value that
    // cannot be written raises from PutData.
    if (reg.OpenKey(Key, true))
        write(reg);
}

} // namespace

bool RegistryValueExists(HKEY Root, const QString &Key, const QString &Name)
{
    // The callback runs only once the value has been found, so its contents and type do not
    // matter.
    return ReadValue<bool>(Root, Key, Name, false, [](TNTRegistry &) { return true; });
}

int GetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Default)
{
    // Wants a REG_DWORD: a number that TRegIniFile stored as text makes ReadInteger raise, and the
    // caller gets Default.
    return ReadValue<int>(Root, Key, Name, Default, [&](TNTRegistry &reg) { return reg.ReadInteger(Name); });
}

bool GetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Default)
{
    return ReadValue<bool>(Root, Key, Name, Default, [&](TNTRegistry &reg) { return reg.ReadBool(Name); });
}

QString GetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Default)
{
    // A value that exists but holds empty text is returned as empty and not replaced by Default.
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

} // namespace NTReg
