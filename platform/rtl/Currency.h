#pragma once
// The four-decimal fixed-point amount: a signed 64-bit count of ten-thousandths. Every product, quotient and
// conversion rounds to the nearest ten-thousandth, ties to even; sums and differences are exact. Products and
// quotients of two amounts are worked out exactly (128-bit), so a result lying exactly half-way is a true tie.

#include <QString>

#include <cstdint>

class TCurrency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr TCurrency() = default;
    // The nearest amount to a floating-point value (ties to even).
    static TCurrency FromDouble(double Value);
    static constexpr TCurrency FromUnits(std::int64_t Units)
    {
        TCurrency c;
        c.FUnits = Units;
        return c;
    }
    static constexpr TCurrency FromInt(std::int64_t Value) { return FromUnits(Value * Scale); }
    // Text with "." or the program's decimal separator; false for text that is not a number.
    static bool TryFromString(const QString &Text, TCurrency &Value);

    constexpr std::int64_t Units() const { return FUnits; }
    double ToDouble() const { return static_cast<double>(FUnits) / Scale; }
    constexpr bool IsZero() const { return FUnits == 0; }
    // Four decimals with "." (the form SQL statements take).
    QString ToSQL() const;
    // The shortest text that gives the amount back (no trailing zeros), with the program's decimal separator.
    QString ToString() const;

    friend constexpr TCurrency operator+(TCurrency a, TCurrency b) { return FromUnits(a.FUnits + b.FUnits); }
    friend constexpr TCurrency operator-(TCurrency a, TCurrency b) { return FromUnits(a.FUnits - b.FUnits); }
    friend constexpr TCurrency operator-(TCurrency a) { return FromUnits(-a.FUnits); }
    friend TCurrency operator*(TCurrency a, TCurrency b);
    // A zero divisor gives 0 (the planner's rule for every quotient).
    friend TCurrency operator/(TCurrency a, TCurrency b);
    TCurrency &operator+=(TCurrency b)
    {
        FUnits += b.FUnits;
        return *this;
    }
    TCurrency &operator-=(TCurrency b)
    {
        FUnits -= b.FUnits;
        return *this;
    }
    friend constexpr auto operator<=>(TCurrency a, TCurrency b) = default;
    friend constexpr bool operator==(TCurrency a, TCurrency b) = default;

private:
    std::int64_t FUnits = 0;
};

inline TCurrency Max(TCurrency a, TCurrency b)
{
    return a < b ? b : a;
}
