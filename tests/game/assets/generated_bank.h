// The generated world's image bank, written once per test process by tools/make-bank, with the
// numbering that the committed lock file gives it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct BankRecord {
    int number = 0;
    int offset = 0;
    int hot_x = 0, hot_y = 0;
    int action_x = 0, action_y = 0;
};

struct GeneratedBank {
    // Writes the bank on first use. `error` says why that failed (empty on success).
    static const GeneratedBank& get();

    std::string error;
    std::filesystem::path path;
    std::string bytes;
    std::vector<BankRecord> records;  // in bank order
};

// The tag a generated picture carries in its top-left pixel, as one RGBA word (red lowest).
unsigned expected_tag(int number);
