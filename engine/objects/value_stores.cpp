#include "engine/objects/value_stores.h"

namespace {

// Indexes are compared as unsigned numbers, so a negative index counts as past the end.
bool in_range(int index, std::size_t size)
{
    return static_cast<unsigned>(index) < size;
}

// The global stores grow on demand, but a write far past anything a game uses is a fault in the
// data, not a reason to allocate gigabytes.
constexpr int max_global_index = 1 << 20;

bool writable_global(int index)
{
    return index >= 0 && index < max_global_index;
}

}  // namespace

double AlterableValues::get(int index, double fallback) const
{
    return in_range(index, count) ? values_[index] : fallback;
}

void AlterableValues::set(int index, double value)
{
    if (in_range(index, count))
        values_[index] = value;
}

void AlterableValues::add(int index, double amount)
{
    if (in_range(index, count))
        values_[index] += amount;
}

void AlterableValues::subtract(int index, double amount)
{
    if (in_range(index, count))
        values_[index] -= amount;
}

std::string AlterableStrings::get(int index, const std::string& fallback) const
{
    return in_range(index, count) ? strings_[index] : fallback;
}

void AlterableStrings::set(int index, std::string text)
{
    if (in_range(index, count))
        strings_[index] = std::move(text);
}

double GlobalValues::get(int index) const
{
    return in_range(index, values_.size()) ? values_[index] : 0.0;
}

void GlobalValues::set(int index, double value)
{
    if (!writable_global(index))
        return;
    if (static_cast<std::size_t>(index) >= values_.size())
        values_.resize(index + 1, 0.0);
    values_[index] = value;
}

void GlobalValues::add(int index, double amount)
{
    set(index, get(index) + amount);
}

std::string GlobalStrings::get(int index) const
{
    return in_range(index, strings_.size()) ? strings_[index] : std::string();
}

void GlobalStrings::set(int index, std::string text)
{
    if (!writable_global(index))
        return;
    if (static_cast<std::size_t>(index) >= strings_.size())
        strings_.resize(index + 1);
    strings_[index] = std::move(text);
}
