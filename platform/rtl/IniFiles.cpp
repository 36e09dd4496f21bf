/*
 * Loads a settings file into a flat list of lines in file order and answers reads and edits by
 * scanning it. A section is just the run of lines from its header to the next header, so lookups
 * go through FindSection, SectionEnd and FindKey, and inserting or erasing lines needs no other
 * bookkeeping. Each line carries its raw text, which is what gets written back, and its parsed
 * fields, which the reads use, so an edit must keep the two in step.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"

#include <QFileInfo>

namespace {

bool Same(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString &FileName) : m_fileName(FileName)
{
    if (!QFileInfo::exists(FileName))
        return;
    for (const QString &text : TextFiles::ReadAllLines(FileName)) {
        TLine line{text, false, {}, {}, {}};
        const QString trimmed = text.trimmed();
        // The header test comes before the "=" test, so "[a=b]" is a section named "a=b" and not a
        // key.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            line.IsSection = true;
            line.Section = trimmed.mid(1, trimmed.size() - 2).trimmed();
        } else if (const qsizetype eq = text.indexOf(QLatin1Char('=')); eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            // Only the first "=" splits the line: "url=a=b" has the key "url" and the value "a=b".
            line.Key = text.left(eq).trimmed();
            line.Value = text.mid(eq + 1).trimmed();
        }
        m_lines.push_back(line);
    }
}

int TIniFile::FindSection(const QString &Section) const
{
    // The first match wins, so a second section of the same name is out of reach until the first
    // is erased.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].IsSection && Same(m_lines[i].Section, Section.trimmed()))
            return int(i);
    return -1;
}

int TIniFile::SectionEnd(int Header) const
{
    int i = Header + 1;
    while (i < int(m_lines.size()) && !m_lines[size_t(i)].IsSection)
        ++i;
    return i;
}

// Keys above the first header belong to no section and are not found.
int TIniFile::FindKey(const QString &Section, const QString &Key) const
{
    const int header = FindSection(Section);
    if (header < 0)
        return -1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (!m_lines[size_t(i)].Key.isEmpty() && Same(m_lines[size_t(i)].Key, Key.trimmed()))
            return i;
    return -1;
}

QString TIniFile::ReadString(const QString &Section, const QString &Key, const QString &Default) const
{
    const int i = FindKey(Section, Key);
    return i < 0 ? Default : m_lines[size_t(i)].Value;
}

int TIniFile::ReadInteger(const QString &Section, const QString &Key, int Default) const
{
    bool ok = false;
    // A missing key arrives as a null string, which fails to convert just as "12px" or a number
    // beyond int does; each gives Default.
    const int value = ReadString(Section, Key, QString()).toInt(&ok);
    return ok ? value : Default;
}

void TIniFile::WriteString(const QString &Section, const QString &Key, const QString &Value)
{
    const QString key = Key.trimmed();
    const QString value = Value.trimmed();
    TLine line{key + QLatin1Char('=') + value, false, {}, key, value};
    if (const int i = FindKey(Section, key); i >= 0) {
        // The file's spelling of the key is kept: writing 2 to "NAME" over the line "Name = 1"
        // gives "Name=2", without the spaces around "=".
        line.Key = m_lines[size_t(i)].Key;
        line.Text = line.Key + QLatin1Char('=') + value;
        m_lines[size_t(i)] = line;
        return;
    }
    int header = FindSection(Section);
    if (header < 0) {
        // A blank line between sections, as the programs that share these files write them.
        if (!m_lines.empty() && !m_lines.back().Text.trimmed().isEmpty())
            m_lines.push_back(TLine{});
        m_lines.push_back(TLine{QLatin1Char('[') + Section.trimmed() + QLatin1Char(']'), true, Section.trimmed(), {}, {}});
        m_lines.push_back(line);
        return;
    }
    // After the section's last line that is not blank.
    int at = SectionEnd(header);
    // Blank lines before the next header stay between the sections, and the bound keeps the new
    // line below its own header. With the header at 0, a key at 1, a blank at 2 and the next
    // header at 3, at goes from 3 to 2.
    while (at > header + 1 && m_lines[size_t(at - 1)].Text.trimmed().isEmpty())
        --at;
    m_lines.insert(m_lines.begin() + at, line);
}

void TIniFile::WriteInteger(const QString &Section, const QString &Key, int Value)
{
    WriteString(Section, Key, QString::number(Value));
}

bool TIniFile::SectionExists(const QString &Section) const
{
    return FindSection(Section) >= 0;
}

bool TIniFile::ValueExists(const QString &Section, const QString &Key) const
{
    return FindKey(Section, Key) >= 0;
}

QStringList TIniFile::ReadSection(const QString &Section) const
{
    QStringList keys;
    const int header = FindSection(Section);
    if (header >= 0)
        for (int i = header + 1, end = SectionEnd(header); i < end; ++i)
            if (!m_lines[size_t(i)].Key.isEmpty())
                keys << m_lines[size_t(i)].Key;
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString &Section) const
{
    QStringList lines;
    const int header = FindSection(Section);
    if (header >= 0)
        for (int i = header + 1, end = SectionEnd(header); i < end; ++i)
            if (!m_lines[size_t(i)].Key.isEmpty())
                lines << m_lines[size_t(i)].Key + QLatin1Char('=') + m_lines[size_t(i)].Value;
    return lines;
}

void TIniFile::DeleteKey(const QString &Section, const QString &Key)
{
    if (const int i = FindKey(Section, Key); i >= 0)
        m_lines.erase(m_lines.begin() + i);
}

void TIniFile::EraseSection(const QString &Section)
{
    // Comments and blank lines up to the next header go with the section.
    if (const int header = FindSection(Section); header >= 0)
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + SectionEnd(header));
}

QString TIniFile::Text() const
{
    QString text;
    for (const TLine &line : m_lines)
        text += line.Text + QStringLiteral("\r\n");
    return text;
}

void TIniFile::UpdateFile() const
{
    TextFiles::WriteFileWhole(m_fileName, Win1252::Encode(Text()));
}
