#pragma once

// Blowfish: 64-bit blocks, 16 rounds, halves read big-endian, key schedule from a key of 8 to 65 bytes.

#include "lib/ovutil/Cryptcon.h"

#include <array>
#include <cstdint>

class TBlowFish : public TCrypto
{
public:
    TBlowFish();
    ~TBlowFish() override;

    // Loads the initial P-array and S-boxes (the fractional hexadecimal digits of pi).
    void InitArray();
    // The key schedule over the loaded tables; an empty key leaves them unchanged.
    void BF_Initialize(const std::uint8_t *key, int length);
    void BF_Encipher(std::uint32_t &xl, std::uint32_t &xr) const;
    void BF_Decipher(std::uint32_t &xl, std::uint32_t &xr) const;
    std::uint32_t bf_F(std::uint32_t x) const;
    void Round(std::uint32_t &a, std::uint32_t b, int n) const;

    void EncipherBLOCK() override;
    void DecipherBLOCK() override;
    void SetKeys() override;

private:
    void RunOnBlock(void (TBlowFish::*cipher)(std::uint32_t &, std::uint32_t &) const);

    std::array<std::uint32_t, 18> m_p{};
    std::array<std::array<std::uint32_t, 256>, 4> m_s{};
};
