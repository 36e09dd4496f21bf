#include "lib/ovutil/BlowUnit.h"

#include <gtest/gtest.h>

namespace {

struct BlockVector {
    const char *key;
    const char *plain;
    const char *cipher;
};

// The published single-block vectors: the key/plaintext table, and one key of 24 bytes cut to every length
// from 8 bytes up, enciphering FEDCBA9876543210.
const BlockVector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
    {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
    {"F0E1D2C3B4A596877869", "FEDCBA9876543210", "122BA70B3AB64AE0"},
    {"F0E1D2C3B4A5968778695A", "FEDCBA9876543210", "3A833C9AFFC537F6"},
    {"F0E1D2C3B4A5968778695A4B", "FEDCBA9876543210", "9409DA87A90F6BF2"},
    {"F0E1D2C3B4A5968778695A4B3C", "FEDCBA9876543210", "884F80625060B8B4"},
    {"F0E1D2C3B4A5968778695A4B3C2D", "FEDCBA9876543210", "1F85031C19E11968"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E", "FEDCBA9876543210", "79D9373A714CA34F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00", "FEDCBA9876543210", "03429E838CE2D14B"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011", "FEDCBA9876543210", "A4299E27469FF67B"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F001122", "FEDCBA9876543210", "AFD5AED1C1BC96A8"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00112233", "FEDCBA9876543210", "10851C0E3858DA9F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344", "FEDCBA9876543210", "E6F51ED79B9DB21F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F001122334455", "FEDCBA9876543210", "64A6E14AFD36B46F"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F00112233445566", "FEDCBA9876543210", "80C7D7D45A5479AD"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

QByteArray EncipherOneBlock(TBlowFish &bf, const QByteArray &plain)
{
    std::uint32_t l = (std::uint32_t(std::uint8_t(plain[0])) << 24) | (std::uint32_t(std::uint8_t(plain[1])) << 16) |
                      (std::uint32_t(std::uint8_t(plain[2])) << 8) | std::uint8_t(plain[3]);
    std::uint32_t r = (std::uint32_t(std::uint8_t(plain[4])) << 24) | (std::uint32_t(std::uint8_t(plain[5])) << 16) |
                      (std::uint32_t(std::uint8_t(plain[6])) << 8) | std::uint8_t(plain[7]);
    bf.BF_Encipher(l, r);
    QByteArray out(8, '\0');
    for (int i = 0; i < 4; ++i) {
        out[i] = char(l >> (24 - 8 * i));
        out[4 + i] = char(r >> (24 - 8 * i));
    }
    return out;
}

}  // namespace

// Every vector through the component's ECB byte path (big-endian halves), and back.
TEST(BlowFishTest, PublishedVectorsEncipherAndDecipher)
{
    for (const auto &v : kEcbVectors) {
        SCOPED_TRACE(std::string(v.key) + " / " + v.plain);
        TBlowFish bf;
        bf.SetKey(QByteArray::fromHex(v.key));
        bf.InputType = TSourceType::SourceByteArray;
        bf.CipherMode = TCipherMode::ECBMode;
        bf.InputData = QByteArray::fromHex(v.plain);
        bf.InputLength = 8;
        bf.EncipherData(false);
        EXPECT_EQ(bf.OutputData.toHex().toUpper(), QByteArray(v.cipher));

        bf.InputData = bf.OutputData;
        bf.InputLength = 8;
        bf.DecipherData(false);
        EXPECT_EQ(bf.OutputData.toHex().toUpper(), QByteArray(v.plain));
    }
}

TEST(BlowFishTest, BlockFunctionWorksOnHalvesAfterKeySchedule)
{
    const BlockVector &v = kEcbVectors[7];
    TBlowFish bf;
    bf.SetKey(QByteArray::fromHex(v.key));
    bf.SetKeys();
    EXPECT_EQ(EncipherOneBlock(bf, QByteArray::fromHex(v.plain)).toHex().toUpper(), QByteArray(v.cipher));
}

// Keys outside 8 to 65 bytes are dropped: the tables stay as loaded, so the result is that of the empty key.
TEST(BlowFishTest, KeyLengthOutsideLimitsActsAsEmptyKey)
{
    auto encipher = [](const QByteArray &key) {
        TBlowFish bf;
        bf.SetKey(key);
        bf.InputType = TSourceType::SourceByteArray;
        bf.InputData = QByteArray::fromHex("0123456789ABCDEF");
        bf.InputLength = 8;
        bf.EncipherData(false);
        return bf.OutputData;
    };
    const QByteArray empty = encipher(QByteArray());
    EXPECT_EQ(encipher("1234567"), empty);
    EXPECT_EQ(encipher(QByteArray(66, 'k')), empty);
    EXPECT_NE(encipher("12345678"), empty);
    EXPECT_NE(encipher(QByteArray(65, 'k')), empty);

    // The empty key is the unkeyed cipher over the initial tables.
    TBlowFish bare;
    bare.InitArray();
    EXPECT_EQ(EncipherOneBlock(bare, QByteArray::fromHex("0123456789ABCDEF")), empty);
}
