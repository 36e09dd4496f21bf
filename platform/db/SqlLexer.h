#pragma once

#include <QList>
#include <QString>

// Tokens of the desktop engine's SQL dialect. The translator never rewrites raw text: it works on these.
enum class TSqlTokenKind {
    Name,       // bare identifier or keyword
    QuotedName, // [name] or `name`
    String,     // 'text' or "text"; Value holds the text without quotes
    Number,
    Date,  // #...# literal; Value holds the day number as text
    Param, // :name or ?
    Op,    // operators and punctuation other than the ones below
    LParen,
    RParen,
    Comma,
    Dot,
    Semicolon,
    End
};

struct TSqlToken {
    TSqlTokenKind Kind = TSqlTokenKind::End;
    QString Text;  // as written
    QString Value; // decoded: name without brackets, string contents, day number
    int Pos = 0;

    bool Is(TSqlTokenKind k) const { return Kind == k; }
    // Case-insensitive keyword test; only bare names can be keywords.
    bool IsWord(const char *word) const;
    bool IsOp(const char *op) const { return Kind == TSqlTokenKind::Op && Text == QLatin1String(op); }
};

struct TSqlLexResult {
    QList<TSqlToken> Tokens;   // always ends with an End token
    bool ServerMarker = false; // a /*OV*/ comment was seen
};

namespace SqlLexer {

// Splits SQL into tokens. Raises EDatabaseError for unterminated strings, names and comments.
TSqlLexResult Tokenize(const QString &sql);

// Reads the inside of a #...# literal (m/d/yyyy, optional time with ':' or '.', optional am/pm, or a time alone).
// Returns false when the text is not a date or time.
bool ParseDateLiteral(const QString &inside, double &dayNumber);

// Writes a number the way SQLite reads it back exactly.
QString NumberText(double value);

} // namespace SqlLexer
