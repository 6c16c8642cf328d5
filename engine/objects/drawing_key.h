// Everything a drawing depends on, written down as words: two equal keys draw the same pixels.
// A drawing kept from one tick to the next stays valid while its key stays the same.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

class DrawingKey {
public:
    void add_number(double value) { words_.push_back(std::bit_cast<std::uint64_t>(value)); }
    void add_pointer(const void* pointer) { words_.push_back(reinterpret_cast<std::uintptr_t>(pointer)); }
    // Names are kept whole, eight bytes to a word, behind their length.
    void add_name(std::string_view name)
    {
        words_.push_back(name.size());
        for (std::size_t start = 0; start < name.size(); start += 8) {
            std::uint64_t word = 0;
            for (std::size_t i = start; i < name.size() && i < start + 8; ++i)
                word = word << 8 | static_cast<unsigned char>(name[i]);
            words_.push_back(word);
        }
    }
    void clear() { words_.clear(); }
    // Takes back what was added since size() gave the mark.
    std::size_t size() const { return words_.size(); }
    void cut_back_to(std::size_t mark) { words_.resize(mark); }
    bool empty() const { return words_.empty(); }

    friend bool operator==(const DrawingKey&, const DrawingKey&) = default;

private:
    std::vector<std::uint64_t> words_;
};
