#pragma once
// Classes for the type registry tests: two hierarchies (upgrades, vault items) with an
// abstract middle base, a class derived from a creatable class and one with two bases.
#include <string_view>

class TestUpgrade {
public:
    virtual ~TestUpgrade() = default;
    virtual std::string_view Kind() const = 0;
};

class TimedUpgrade : public TestUpgrade {
public:
    virtual int Seconds() const = 0;
};

class SpeedUpgrade : public TimedUpgrade {
public:
    std::string_view Kind() const override;
    int Seconds() const override;
};

class GoldenSpeedUpgrade : public SpeedUpgrade {
public:
    std::string_view Kind() const override;
};

class MoneyUpgrade : public TestUpgrade {
public:
    std::string_view Kind() const override;
};

class AutoDropUpgrade : public TestUpgrade {
public:
    std::string_view Kind() const override;
};

class Tracked {
public:
    virtual ~Tracked() = default;
    int Serial = 42;
};

// TestUpgrade is its second base, so it does not sit at the start of the object.
class ComboUpgrade : public Tracked, public TestUpgrade {
public:
    std::string_view Kind() const override;
};

class TestVaultItem {
public:
    virtual ~TestVaultItem() = default;
    virtual int Value() const = 0;
};

class CoinStack : public TestVaultItem {
public:
    int Value() const override;
};

// Links and registers every class above.
void RegisterRegistryTestTypes();
