#pragma once

// A block cipher run over a file, a byte buffer or a string in ECB, CBC or CFB mode. The block cipher itself
// (block size, key schedule, one block in place) is supplied by a subclass such as TBlowFish.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

enum class TSourceType { SourceFile, SourceByteArray, SourceString };
enum class TCipherMode { ECBMode, CBCMode, CFBMode };

class TCrypto
{
public:
    // Byte and string input, and each piece of a file, pass through a work buffer of this size.
    static constexpr int WorkBufferSize = 4096;

    virtual ~TCrypto();
    TCrypto(const TCrypto &) = delete;
    TCrypto &operator=(const TCrypto &) = delete;

    // The key is bytes (it may hold zero bytes); text keys are taken in the Windows-1252 code page.
    void SetKey(const QByteArray &key);
    void SetKeyText(const QString &key);

    TSourceType InputType = TSourceType::SourceFile;
    QString InputFilePath;
    QString OutputFilePath;
    QString InputString;
    // Byte input: the number of bytes of InputData to process. After enciphering in ECB or CBC it holds the
    // length padded to whole blocks.
    std::uint16_t InputLength = 0;
    TCipherMode CipherMode = TCipherMode::ECBMode;
    // Generated (characters 33 to 125) when empty at the start of a CBC or CFB run.
    QByteArray IVector;

    QByteArray InputData;
    // Result of byte and string input, sized by the cipher to the processed length.
    QByteArray OutputData;

    int BlockSize() const { return m_blockSize; }

    // Continue = true carries the key schedule and the chaining value over from the previous call.
    void EncipherData(bool Continue);
    void DecipherData(bool Continue);

    // Mode dispatch over the first InputLength bytes of the work buffer.
    virtual void Encipher_Bytes();
    virtual void Decipher_Bytes();

    void EncipherECB();
    void DecipherECB();
    void EncipherCBC();
    void DecipherCBC();
    void EncipherCFB();
    void DecipherCFB();
    void Encipher_File();
    void Decipher_File();
    void StartCipher(bool Continue);
    void InitIV();
    void GenIVector();
    // Moves the chaining value left by count bytes and puts the segment into the freed end.
    void ShiftLeft(const std::uint8_t *segment, int count);
    static int Min(int a, int b) { return a < b ? a : b; }

protected:
    explicit TCrypto(int blockSize);

    // The block cipher: one block of BlockBuffer() in place, and the key schedule from KeyBytes().
    virtual void EncipherBLOCK() = 0;
    virtual void DecipherBLOCK() = 0;
    virtual void SetKeys() = 0;

    const QByteArray &KeyBytes() const { return m_key; }
    std::uint8_t *BlockBuffer() { return m_block.data(); }

private:
    void LoadWorkBuffer(const QByteArray &bytes);
    void PadToBlocks();
    void ProcessByteInput(bool encipher);
    void ProcessECB(bool encipher);
    void ProcessFile(bool encipher);
    void ProcessCFB(bool encipher);

    int m_blockSize;
    QByteArray m_key;
    std::vector<std::uint8_t> m_chain;
    std::vector<std::uint8_t> m_block;
    std::array<std::uint8_t, WorkBufferSize> m_buffer{};
};
