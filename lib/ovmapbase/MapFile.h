#pragma once
// The file routines the map readers and writers share: the delimited-line parser, checked text and binary files
// with their readers and writers (from the file utilities), a copy with clear errors, files on removable or
// network drives with an offer to copy them locally, 8.3 names, paths, sizes, temporary names and folder
// listings.
//
// Paths: "/" separates folders. A text in Windows form (a drive letter, or two leading backslashes) keeps the
// Windows rules, with "\" as separator, so stored Windows paths keep their meaning.

#include "lib/ovutil/ovFileUtils.h"

#include <QString>

class TStringList;

namespace MapFile {

using ovFileUtils::CloseBinaryFile;
using ovFileUtils::CloseTextFile;
using ovFileUtils::GetTemporaryFileName;
using ovFileUtils::GetTemporaryPath;
using ovFileUtils::OpenBinaryFile;
using ovFileUtils::OpenTextFile;
using ovFileUtils::ReadByte;
using ovFileUtils::ReadDouble;
using ovFileUtils::ReadInteger;
using ovFileUtils::ReadLong;
using ovFileUtils::ReadShortInt;
using ovFileUtils::ReadSingle;
using ovFileUtils::ReadSmallInt;
using ovFileUtils::ReadVBInteger;
using ovFileUtils::ReadVBLong;
using ovFileUtils::ReadVBSingle;
using ovFileUtils::ReadVBWord;
using ovFileUtils::ReadWord;
using ovFileUtils::ResetParserDelimiter;
using ovFileUtils::SetParserDelimiter;
using ovFileUtils::WriteByte;
using ovFileUtils::WriteDouble;
using ovFileUtils::WriteInteger;
using ovFileUtils::WriteLong;
using ovFileUtils::WriteSingle;
using ovFileUtils::WriteString;
using ovFileUtils::WriteWord;

int ParseString(const QString &Line, TStringList &List);
// Fields split at the parser delimiter and tabs, quotes kept together; the field count.
int ParseStringEx(const QString &Line, TStringList &List, bool CompressBlanks, bool TrimFields);
// Exactly Count bytes: the text cut or padded with blanks (PadChar has no effect).
void WritePadString(TBinaryFile &F, const QString &Text, int Count, QChar PadChar = QLatin1Char(' '));

// Copies over Target and makes the copy plainly writable; a missing source raises only with FailIfMissing.
void SafeCopyFile(const QString &Source, const QString &Target, bool FailIfMissing);
// True for a file on a removable disk, a network drive, a CD or a UNC path; Kind then names which.
bool IsFileTransient(const QString &Path, QString &Kind);
// Offers to copy a transient file into TargetPath's folder; true when copied (NewPath is then the copy).
bool CopyTransientFile(const QString &Source, const QString &TargetPath, QString &NewPath);
// A name of at most 8 + 3 characters that does not exist yet, in the file's folder; the name itself when short.
QString GetUnique8Dot3FileName(const QString &FileName);
QString ChangeFilePath(const QString &FileName, const QString &Folder);
QString JoinPath(const QString &Folder, const QString &Name);
QString FixFileName(const QString &Name);
QString FixPath(const QString &Path);
// The size in bytes; a missing or unreadable file shows a message and ends in the silent abort.
qint32 FileSizeEx(const QString &FileName);
// Full paths of the entries (files and folders) matching Mask; their count.
int GetFilesInDirectory(const QString &Folder, const QString &Mask, TStringList *List);
// There are no drive letters here: always empty.
QString GetCDDrivePath();

} // namespace MapFile
