/*
 * Runs a block cipher, supplied by a subclass through EncipherBLOCK, DecipherBLOCK and SetKeys,
 * over files, byte arrays and strings. EncipherData and DecipherData first let StartCipher prepare
 * the key schedule and the chaining value, then bring the input into m_buffer, where the mode
 * routines transform it in place, one block at a time through m_block. InputLength says how many
 * bytes of the buffer count, and padding raises it. m_chain carries the CBC and CFB state from
 * block to block, from one file piece to the next, and into a later call made with Continue.
 */
#include "lib/ovutil/Cryptcon.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace {

[[noreturn]] void RaiseTooLong(qsizetype length)
{
    throw Exception(QStringLiteral("Data too large to encipher: %1 bytes given, at most %2 bytes allowed.")
                        .arg(length)
                        .arg(TCrypto::WorkBufferSize));
}

[[noreturn]] void RaiseFileError(const QFile &file, const QString &action)
{
    throw EInOutError(QStringLiteral("Unable to %1 the file %2: %3").arg(action, file.fileName(), file.errorString()));
}

}  // namespace

TCrypto::TCrypto(int blockSize)
    : m_blockSize(blockSize), m_block(static_cast<std::size_t>(blockSize), 0)
{
}

TCrypto::~TCrypto()
{
    m_key.fill('\0');
    std::fill(m_chain.begin(), m_chain.end(), 0);
    m_buffer.fill(0);
}

void TCrypto::SetKey(const QByteArray &key)
{
    m_key.fill('\0');
    m_key = key;
    // QByteArray shares its data on assignment, so this makes the object's own copy. Without it a
    // later fill would first split off a new copy and leave the key bytes as they were.
    m_key.detach();
}

void TCrypto::SetKeyText(const QString &key)
{
    SetKey(Win1252::Encode(key));
}

void TCrypto::StartCipher(bool Continue)
{
    // The subclass's key tables and m_chain stay as the last call left them; a key set in between
    // is not picked up until a call with Continue = false.
    if (Continue)
        return;
    SetKeys();
    if (CipherMode != TCipherMode::ECBMode)
        InitIV();
}

void TCrypto::InitIV()
{
    // A generated vector stays in IVector, where the caller can read it; deciphering needs the
    // same value.
    if (IVector.isEmpty())
        GenIVector();
    // A vector shorter than a block leaves the rest of the chaining value zero.
    m_chain.assign(static_cast<std::size_t>(m_blockSize), 0);
    const int n = Min(m_blockSize, static_cast<int>(IVector.size()));
    std::memcpy(m_chain.data(), IVector.constData(), static_cast<std::size_t>(n));
}

void TCrypto::GenIVector()
{
    QByteArray iv(m_blockSize, '\0');
    QRandomGenerator *rng = QRandomGenerator::system();
    for (char &c : iv)
        c = static_cast<char>(rng->bounded(33, 126));
    IVector = iv;
}

void TCrypto::ShiftLeft(const std::uint8_t *segment, int count)
{
    count = std::clamp(count, 0, m_blockSize);
    // With 8-byte blocks and count 3, bytes 3 to 7 move to 0 to 4 and the segment fills 5 to 7.
    // The two ranges overlap, hence memmove.
    std::memmove(m_chain.data(), m_chain.data() + count, static_cast<std::size_t>(m_blockSize - count));
    std::memcpy(m_chain.data() + (m_blockSize - count), segment, static_cast<std::size_t>(count));
}

void TCrypto::LoadWorkBuffer(const QByteArray &bytes)
{
    if (bytes.size() > WorkBufferSize)
        RaiseTooLong(bytes.size());
    std::memcpy(m_buffer.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    InputLength = static_cast<std::uint16_t>(bytes.size());
}

void TCrypto::ProcessByteInput(bool encipher)
{
    // Without this check left() would quietly cut the request down to the bytes there are.
    if (InputLength > InputData.size())
        throw Exception(QStringLiteral("InputLength (%1) is larger than the input data (%2 bytes).")
                            .arg(InputLength)
                            .arg(InputData.size()));
    LoadWorkBuffer(InputData.left(InputLength));
    if (encipher)
        Encipher_Bytes();
    else
        Decipher_Bytes();
    // InputLength is read again after the cipher, because ECB and CBC pad it: 10 bytes in give 16
    // bytes out with 8-byte blocks.
    OutputData = QByteArray(reinterpret_cast<const char *>(m_buffer.data()), InputLength);
}

void TCrypto::EncipherData(bool Continue)
{
    StartCipher(Continue);
    switch (InputType) {
    case TSourceType::SourceFile:
        Encipher_File();
        break;
    case TSourceType::SourceByteArray:
        ProcessByteInput(true);
        break;
    case TSourceType::SourceString:
        // For string input the encoded text sets InputLength, whatever the caller had put there.
        LoadWorkBuffer(Win1252::Encode(InputString));
        Encipher_Bytes();
        OutputData = QByteArray(reinterpret_cast<const char *>(m_buffer.data()), InputLength);
        break;
    }
}

void TCrypto::DecipherData(bool Continue)
{
    StartCipher(Continue);
    switch (InputType) {
    case TSourceType::SourceFile:
        Decipher_File();
        break;
    case TSourceType::SourceByteArray:
        ProcessByteInput(false);
        break;
    case TSourceType::SourceString:
        break;
    }
}

void TCrypto::Encipher_Bytes()
{
    switch (CipherMode) {
    case TCipherMode::ECBMode:
        EncipherECB();
        break;
    case TCipherMode::CBCMode:
        EncipherCBC();
        break;
    case TCipherMode::CFBMode:
        EncipherCFB();
        break;
    }
}

void TCrypto::Decipher_Bytes()
{
    switch (CipherMode) {
    case TCipherMode::ECBMode:
        DecipherECB();
        break;
    case TCipherMode::CBCMode:
        DecipherCBC();
        break;
    case TCipherMode::CFBMode:
        DecipherCFB();
        break;
    }
}

void TCrypto::PadToBlocks()
{
    if (InputLength > WorkBufferSize)
        RaiseTooLong(InputLength);
    // Rounds up to whole blocks: with 8-byte blocks 13 becomes (13 + 7) / 8 * 8 = 16, while 16 and
    // 0 stay as they are. The block size has to divide WorkBufferSize, or a full buffer would be
    // padded past its end.
    const int padded = (InputLength + m_blockSize - 1) / m_blockSize * m_blockSize;
    std::fill(m_buffer.begin() + InputLength, m_buffer.begin() + padded, 0);
    InputLength = static_cast<std::uint16_t>(padded);
}

void TCrypto::ProcessECB(bool encipher)
{
    PadToBlocks();
    for (int pos = 0; pos < InputLength; pos += m_blockSize) {
        std::memcpy(m_block.data(), m_buffer.data() + pos, m_block.size());
        if (encipher)
            EncipherBLOCK();
        else
            DecipherBLOCK();
        std::memcpy(m_buffer.data() + pos, m_block.data(), m_block.size());
    }
}

void TCrypto::EncipherECB()
{
    ProcessECB(true);
}

void TCrypto::DecipherECB()
{
    ProcessECB(false);
}

void TCrypto::EncipherCBC()
{
    // A mode routine called without StartCipher still gets a chaining value; one that is already
    // there is carried on.
    if (m_chain.empty())
        InitIV();
    PadToBlocks();
    for (int pos = 0; pos < InputLength; pos += m_blockSize) {
        for (int i = 0; i < m_blockSize; ++i)
            m_block[i] = m_buffer[pos + i] ^ m_chain[i];
        EncipherBLOCK();
        std::memcpy(m_buffer.data() + pos, m_block.data(), m_block.size());
        // The ciphertext block is mixed into the next plaintext block, also across file pieces.
        std::memcpy(m_chain.data(), m_block.data(), m_block.size());
    }
}

void TCrypto::DecipherCBC()
{
    if (m_chain.empty())
        InitIV();
    PadToBlocks();
    std::vector<std::uint8_t> cipher(m_block.size());
    for (int pos = 0; pos < InputLength; pos += m_blockSize) {
        // The ciphertext is kept aside, because deciphering in place and the XOR below overwrite
        // both other copies and it is the next chaining value.
        std::memcpy(cipher.data(), m_buffer.data() + pos, cipher.size());
        std::memcpy(m_block.data(), cipher.data(), cipher.size());
        DecipherBLOCK();
        for (int i = 0; i < m_blockSize; ++i)
            m_buffer[pos + i] = m_block[i] ^ m_chain[i];
        m_chain = cipher;
    }
}

void TCrypto::ProcessCFB(bool encipher)
{
    if (m_chain.empty())
        InitIV();
    if (InputLength > WorkBufferSize)
        RaiseTooLong(InputLength);
    std::vector<std::uint8_t> segment(m_block.size());
    for (int pos = 0; pos < InputLength; pos += m_blockSize) {
        // The last segment may be short: 13 bytes are handled as 8 and 5, so CFB needs no padding
        // and the length stays the same.
        const int len = Min(m_blockSize, InputLength - pos);
        std::memcpy(m_block.data(), m_chain.data(), m_block.size());
        // Both directions encipher the chaining value and XOR the result with the data;
        // DecipherBLOCK has no part in CFB.
        EncipherBLOCK();
        for (int i = 0; i < len; ++i) {
            const std::uint8_t in = m_buffer[pos + i];
            const std::uint8_t out = in ^ m_block[i];
            m_buffer[pos + i] = out;
            // The feedback must be ciphertext in both directions: the output when enciphering, the
            // input when deciphering.
            segment[i] = encipher ? out : in;
        }
        // A short segment goes in behind the tail of the old value: with 5 of 8 bytes, 3 old bytes
        // stay in front.
        if (len == m_blockSize)
            m_chain = segment;
        else
            ShiftLeft(segment.data(), len);
    }
}

void TCrypto::EncipherCFB()
{
    ProcessCFB(true);
}

void TCrypto::DecipherCFB()
{
    ProcessCFB(false);
}

void TCrypto::ProcessFile(bool encipher)
{
    QFile in(InputFilePath);
    if (!in.open(QIODevice::ReadOnly))
        RaiseFileError(in, QStringLiteral("open"));
    // The output is written whole once every block is done: a kill never leaves it half written.
    QByteArray out;
    for (;;) {
        const qint64 got = in.read(reinterpret_cast<char *>(m_buffer.data()), WorkBufferSize);
        if (got < 0)
            RaiseFileError(in, QStringLiteral("read"));
        if (got == 0)
            break;
        InputLength = static_cast<std::uint16_t>(got);
        if (encipher)
            Encipher_Bytes();
        else
            Decipher_Bytes();
        out.append(reinterpret_cast<const char *>(m_buffer.data()), InputLength);
        // A piece shorter than the buffer is taken as the last one. An empty file gets no pass
        // through the cipher and gives an empty output.
        if (got < WorkBufferSize)
            break;
    }
    // The input is closed before the write, so it is no longer open if both paths name the same
    // file.
    in.close();
    TextFiles::WriteFileWhole(OutputFilePath, out);
}

void TCrypto::Encipher_File()
{
    ProcessFile(true);
}

void TCrypto::Decipher_File()
{
    ProcessFile(false);
}
