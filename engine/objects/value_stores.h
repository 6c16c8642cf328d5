// Alterable values and strings of one object, and the game's global values and strings.
//
// Indexes come from data and event code, so every access is checked: an alterable index outside
// the store reads the caller's default and ignores writes; the global stores grow on writes.
#pragma once

#include <array>
#include <string>
#include <vector>

class AlterableValues {
public:
    static constexpr int count = 26;  // A to Z

    double get(int index, double fallback = 0.0) const;
    void set(int index, double value);
    void add(int index, double amount);
    void subtract(int index, double amount);

private:
    std::array<double, count> values_{};
};

class AlterableStrings {
public:
    static constexpr int count = 10;

    std::string get(int index, const std::string& fallback = {}) const;
    void set(int index, std::string text);

private:
    std::array<std::string, count> strings_;
};

class GlobalValues {
public:
    double get(int index) const;
    void set(int index, double value);  // grows the store to index + 1 entries when needed
    void add(int index, double amount);
    std::size_t size() const { return values_.size(); }

private:
    std::vector<double> values_;
};

class GlobalStrings {
public:
    std::string get(int index) const;
    void set(int index, std::string text);  // grows the store to index + 1 entries when needed
    std::size_t size() const { return strings_.size(); }

private:
    std::vector<std::string> strings_;
};
