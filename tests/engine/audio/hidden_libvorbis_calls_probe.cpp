// A program whose own definitions of libvorbis's functions are not exported, as in a build with
// hidden symbols: vorbisfile then calls libvorbis's own, and no header is checked as it is read.
// The program must say so in a line of its own and refuse every Ogg file, a sound one too, and an
// open of bytes that it makes itself must be refused, as its setups did not pass the check.
// Prints those lines, then "refused" or "decoded" for the file and for the open.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/audio/libvorbis_calls.h"
#include "engine/audio/sound_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"

int main()
{
    const std::string bytes = drone_like_stream();
    const auto path =
        std::filesystem::temp_directory_path() / ("tarnok-hidden-calls-" + std::to_string(getpid()) + ".ogg");
    std::ofstream(path, std::ios::binary) << bytes;
    const bool file_decoded = TarnokAudio::create_decoder(path.string()) != nullptr;
    std::filesystem::remove(path);
    std::cout << "file " << (file_decoded ? "decoded" : "refused") << std::endl;

    const auto held = file_holding(bytes);
    TarnokAudio::VorbisFileSource source{*held};
    OggVorbis_File file;
    const bool opened = TarnokAudio::open_vorbis_file(source, &file) == 0;
    if (opened)
        ov_clear(&file);
    std::cout << "open " << (opened ? "decoded" : "refused") << std::endl;
    return 0;
}
