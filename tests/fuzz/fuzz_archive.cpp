// The workspace archive reader over any bytes: it never crashes, keeps only whole entries, says
// so when the archive is cut, and every workspace reads back exactly the bytes it holds.
#include <string>

#include "engine/data/binary_array.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    silence_standard_streams();
    const std::string_view bytes = input_bytes(data, size);

    BinaryArray archive("Fuzz", 0, 0, 25);
    archive.load_bytes(bytes, "fuzz");
    std::size_t stored = 0;
    for (const auto& [name, workspace] : archive.workspaces) {
        stored += name.size() + 5 + workspace.data.size();  // name, its 0 byte, the count
        archive.select_workspace(name);
        FUZZ_CHECK(archive.workspace_size() == static_cast<int>(workspace.data.size()));
        FUZZ_CHECK(archive.read_bytes(0, archive.workspace_size()) == workspace.data);
        FUZZ_CHECK(archive.read_bytes(archive.workspace_size() - 2, 4).size() == 4);
    }
    FUZZ_CHECK(stored <= bytes.size());
    return 0;
}
