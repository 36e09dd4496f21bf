// Settings files of the "[section]" and "key=value" kind that outside programs read and write beside the program.
// Sections and keys are found without regard to case; values are read trimmed; every other line of the file
// (comments, blank lines, lines without "=") keeps its place. The file is Windows-1252; CR LF is written and LF
// or CR accepted. Changes are held in memory and written by UpdateFile, always whole (WriteFileWhole), so a
// reader or a kill part-way sees the old file or the new one, never a mixture.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty one. Raises EInOutError when it cannot be read.
    explicit TIniFile(const QString &FileName);

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &Section, const QString &Key, const QString &Default) const;
    int ReadInteger(const QString &Section, const QString &Key, int Default) const;
    // Changes the key's value in place, or adds the key at the end of its section (the section at the end of the
    // file when it is missing).
    void WriteString(const QString &Section, const QString &Key, const QString &Value);
    void WriteInteger(const QString &Section, const QString &Key, int Value);

    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Key) const;
    // The keys of the section in file order.
    QStringList ReadSection(const QString &Section) const;
    // The section's "key=value" lines in file order (values trimmed).
    QStringList ReadSectionValues(const QString &Section) const;
    void DeleteKey(const QString &Section, const QString &Key);
    void EraseSection(const QString &Section);

    // The whole text as it would be written, lines ended by CR LF.
    QString Text() const;
    // Writes the file whole.
    void UpdateFile() const;

private:
    struct TLine {
        QString Text; // the line as read (or as written for new lines)
        bool IsSection = false;
        QString Section; // of a section header
        QString Key;     // key line: its key; otherwise empty
        QString Value;
    };
    // Index of the header of the section, or -1.
    int FindSection(const QString &Section) const;
    // One past the last line of the section starting at Header.
    int SectionEnd(int Header) const;
    int FindKey(const QString &Section, const QString &Key) const;

    QString m_fileName;
    std::vector<TLine> m_lines;
};
