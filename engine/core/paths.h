// File names and folders: the platform's name, the application and per-user folders, the path
// conversion every file access goes through, and directory helpers.
#pragma once

#include <string>

// "\r\n", used where messages of several lines are assembled.
extern const std::string line_break;

// "Tarnok Windows": the data files of the platform are named after it.
std::string get_platform_name();
// "./": the working directory, which holds "Game.ini", "Data" and "World".
std::string get_application_folder();
// The per-user data folder: $XDG_DATA_HOME, else $HOME/.local/share, else the working directory.
std::string appdata_folder();

// Turns '\' into '/'. A path that does not exist as written is read as Windows reads it, because
// worlds are often made there: "." and empty components ("//") are none, ".." takes away the
// component before it even where that one does not exist, and the components are looked up
// case-insensitively, one at a time; the part that matches nothing is kept as written.
std::string convert_path(const std::string& path);

bool file_is_readable(const std::string& path);
// Prints "Could not remove " and the path when the file cannot be removed.
void delete_file(const std::string& path);
// Creates the directory and its missing parents; true when it exists as a directory afterwards.
bool create_directories(const std::string& path);
// Creates the folders a file of this path would be saved into.
void create_parent_directories(const std::string& file_path);

// True when a relative path stays below the folder it is relative to: not absolute, no ".."
// component. The per-user folder that "Game.ini" names is checked with it.
bool is_contained_relative_path(const std::string& path);

// True when folder + "/" + path, read as written ('\' and '/' separate, ".." goes up one folder,
// links not followed), names the folder or something inside it. A name from data may climb out of
// its own subfolder into another one of the same folder ("../Ambiance/Drone" from "Music"); an
// absolute-looking name is joined below the folder like any other.
bool stays_inside_folder(const std::string& folder, const std::string& path);

// A path with the helper that cuts off its last component.
class PathBuffer {
public:
    explicit PathBuffer(std::string path) : path_(std::move(path)) {}

    // Cuts the path after its last separator ('/' or '\'), keeping roots; with strip_separator
    // the separator left at the end goes too, except from a root. A bare file name becomes empty.
    void remove_file_name(bool strip_separator);
    const std::string& str() const { return path_; }

private:
    std::string path_;
};
