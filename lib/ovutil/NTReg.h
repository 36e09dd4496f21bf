// Registry access used throughout the program, and an ini-file view of one registry key.
//
// Opening a key asks for full access first and falls back to lesser rights, so a user who may not write the
// machine's settings can still read them (a root whose store file cannot be written grants read access only).
// Key paths starting with "\" are taken from the root key, others from the current key when there is one.
#pragma once

#include "platform/registry/Registry.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QString>

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegKeyInfo {
    int NumSubKeys = 0;
    int MaxSubKeyLen = 0;
    int NumValues = 0;
    int MaxValueLen = 0;
    int MaxDataLen = 0;
    TDateTime FileTime = 0; // last write, local time
};

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int DataSize = 0;
};

// A registry write the store's file refused carries the disk's reason (ENOSPC for a full disk) and the store's
// file, so that it is told as every full disk is, naming the folder.
class ERegistryException : public EInOutError {
public:
    using EInOutError::EInOutError;
};

class TNTRegistry {
public:
    TNTRegistry();
    virtual ~TNTRegistry();
    TNTRegistry(const TNTRegistry &) = delete;
    TNTRegistry &operator=(const TNTRegistry &) = delete;

    HKEY RootKey() const { return m_rootKey; }
    void SetRootKey(HKEY value);
    HKEY CurrentKey() const { return m_currentKey; }
    const QString &CurrentPath() const { return m_currentPath; }
    bool LazyWrite() const { return m_lazyWrite; }

    // ---- keys
    void CloseKey();
    bool OpenKey(const QString &key, bool canCreate);
    // Raises ERegistryException when the key cannot be created.
    bool CreateKey(const QString &key);
    // An open handle to the key, or 0; the caller closes it (Registry::CloseKey).
    HKEY GetKey(const QString &key);
    bool KeyExists(const QString &key);
    // Deletes the key with everything below it.
    bool DeleteKey(const QString &key);
    bool HasSubKeys();
    bool GetKeyInfo(TRegKeyInfo &value);
    void GetKeyNames(TStringList &strings);
    void GetValueNames(TStringList &strings);
    // Copies the key with its values and sub-keys to a new place that does not exist yet.
    void MoveKey(const QString &oldName, const QString &newName, bool deleteOld);
    // Remote registries and hive files do not exist here: these answer false.
    bool RegistryConnect(const QString &uncName);
    bool LoadKey(const QString &key, const QString &fileName);
    bool UnLoadKey(const QString &key);
    bool ReplaceKey(const QString &key, const QString &fileName, const QString &backUpFileName);
    // Write / read the key's branch to / from a file of its own.
    bool SaveKey(const QString &key, const QString &fileName);
    bool RestoreKey(const QString &key, const QString &fileName);

    // ---- values of the current key
    bool ValueExists(const QString &name);
    bool GetDataInfo(const QString &valueName, TRegDataInfo &value);
    int GetDataSize(const QString &valueName);
    TRegDataType GetDataType(const QString &valueName);
    bool DeleteValue(const QString &name);
    void RenameValue(const QString &oldName, const QString &newName);
    void PutData(const QString &name, const void *buffer, int bufSize, TRegDataType regData);
    int GetData(const QString &name, void *buffer, int bufSize, TRegDataType &regData);

    void WriteString(const QString &name, const QString &value);
    void WriteExpandString(const QString &name, const QString &value);
    QString ReadString(const QString &name);
    void WriteInteger(const QString &name, int value);
    int ReadInteger(const QString &name);
    void WriteBool(const QString &name, bool value);
    bool ReadBool(const QString &name);
    void WriteFloat(const QString &name, double value);
    double ReadFloat(const QString &name);
    void WriteDateTime(const QString &name, TDateTime value);
    TDateTime ReadDateTime(const QString &name);
    void WriteDate(const QString &name, TDateTime value);
    TDateTime ReadDate(const QString &name);
    void WriteTime(const QString &name, TDateTime value);
    TDateTime ReadTime(const QString &name);
    // Kept as the 8-byte fixed-point currency value (four decimals).
    void WriteCurrency(const QString &name, double value);
    double ReadCurrency(const QString &name);
    void WriteBinaryData(const QString &name, const void *buffer, int bufSize);
    int ReadBinaryData(const QString &name, void *buffer, int bufSize);

protected:
    void ChangeKey(HKEY value, const QString &path);
    HKEY GetBaseKey(bool relative) const;
    void SetCurrentKey(HKEY value);

    // Makes another key current for a moment; restores the previous one and closes the other on leaving.
    class TTempKey {
    public:
        TTempKey(TNTRegistry &registry, HKEY key);
        ~TTempKey();
        TTempKey(const TTempKey &) = delete;
        TTempKey &operator=(const TTempKey &) = delete;

    private:
        TNTRegistry &m_registry;
        HKEY m_saved;
        HKEY m_key;
    };

private:
    TRegValue FetchValue(const QString &name);
    void Write8(const QString &name, const void *value);
    void Read8(const QString &name, void *value);
    void CopyBranch(HKEY source, HKEY dest);

    HKEY m_rootKey = HKEY_CURRENT_USER;
    HKEY m_currentKey = 0;
    QString m_currentPath;
    bool m_lazyWrite = true;
};

// Sections are sub-keys of the key opened at creation, entries are their values.
class TRegIniFile : public TNTRegistry {
public:
    explicit TRegIniFile(const QString &fileName);

    const QString &FileName() const { return m_fileName; }

    using TNTRegistry::DeleteKey;
    using TNTRegistry::ReadBool;
    using TNTRegistry::ReadInteger;
    using TNTRegistry::ReadString;
    using TNTRegistry::WriteBool;
    using TNTRegistry::WriteInteger;
    using TNTRegistry::WriteString;

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue);
    void WriteString(const QString &section, const QString &ident, const QString &value);
    int ReadInteger(const QString &section, const QString &ident, int defaultValue);
    void WriteInteger(const QString &section, const QString &ident, int value);
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue);
    void WriteBool(const QString &section, const QString &ident, bool value);
    void ReadSection(const QString &section, TStringList &strings);
    void ReadSections(TStringList &strings);
    void ReadSectionValues(const QString &section, TStringList &strings);
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);

private:
    template <typename F> bool InSection(const QString &section, bool create, F &&work);

    QString m_fileName;
};

namespace NTReg {

// Values of one key: reads never raise (Default instead, also when the key is missing); writes open the key,
// creating it, and let write errors reach the caller (nothing when it cannot be opened).
bool RegistryValueExists(HKEY Root, const QString &Key, const QString &Name);
int GetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Default);
bool GetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Default);
QString GetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Default);
void SetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Value);
void SetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Value);
void SetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Value);

} // namespace NTReg
