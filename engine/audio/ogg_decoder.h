// Ogg Vorbis files, decoded through vorbisfile from an open file, read where it lies as it plays.
// Every header that vorbisfile reads reaches libvorbis through the header checks
// (libvorbis_calls.cpp), so a file with a header that libvorbis would take but could not decode
// does not open, wherever in the file vorbisfile finds it. The game decodes only files that the Ogg
// file check passed (ogg_check/checked_ogg_files.h): the decoder itself decodes whatever it is
// given.
#pragma once

#include <vorbis/vorbisfile.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/libvorbis_calls.h"
#include "engine/audio/open_file.h"
#include "engine/audio/sound_decoder.h"
#include "engine/audio/sound_file_report.h"

namespace TarnokAudio {

class OggDecoder final : public SoundDecoder {
public:
    // Valid when the file opens and every link has the first link's channels and rate, which the
    // game plays. The name is the file's path, and the fault what the file check found that cuts
    // its sound, for the line that names such a file.
    explicit OggDecoder(std::shared_ptr<const OpenFile> file, std::string name = "",
                        OggFileFault fault = OggFileFault::none);
    ~OggDecoder() override;
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    bool is_valid() const override { return ogg_info != nullptr; }
    // Fills the request unless the stream ends or reports a hole or an error first. The first time
    // that reads from the start of a file with a fault end so, the file is named with the seconds
    // read (report_faulty_ogg_file): what plays of it.
    int read(std::int16_t* destination, int count) override;
    // Each failed seek prints "Seek failed", one to a time past the end of the file among them;
    // reading goes on from wherever vorbisfile stands.
    bool seek(double seconds) override;
    // Makes the decoder ready to decode from the start of the file ahead of a stream's start (off
    // the tick, for a file whose opening is slow), saying nothing when it cannot: the stream's own
    // seek to the start then fails and says so, once, as for any other file.
    bool make_ready_from_start() { return sought_to(0.0); }

    // The bytes of the file read so far (right after the opening: what the opening read).
    std::uint64_t bytes_read() const { return source_.bytes_read; }

    // The time at which each link starts, the first at 0; and the length of the whole file.
    std::vector<double> link_starts();
    double seconds_in_all();

private:
    bool sought_to(double seconds);

    std::shared_ptr<const OpenFile> file_;
    std::string name_;
    OggFileFault fault_;
    // The samples read since the decoder stood at the start of the file, while it has been sought
    // nowhere else since and has not met the end of what decodes; -1 otherwise.
    long long read_from_start_ = 0;
    VorbisFileSource source_;
    OggVorbis_File ogg_file{};
    vorbis_info* ogg_info = nullptr;  // null when the file could not be opened or understood
    int ogg_bitstream = 0;
};

}  // namespace TarnokAudio
