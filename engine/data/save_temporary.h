// The temporary files that atomic saves write beside their targets, and the removal of those that
// a killed save left behind, both without ever waiting for another process.
//
// Each save writes a temporary of its own, named after the target with a random part
// (".<name>.<16 hex digits>.tmp"), created new and never reused, so two saves of one file (from two
// games) never write into each other's file. Where that name would be longer than the file system
// takes, the temporary keeps as much of the target's name as fits, cut between two characters, and a
// hash of the whole name (".<start>.<16 hex digits>-<16 hex digits>.tmp"): every name the file system
// takes for a file saves, and the temporaries of two long names that start alike stay apart.
// The save holds a lock on its temporary (flock, asked for without waiting) from the moment it makes
// it until after the rename; a process that ends, however it ends, lets go of it. A save first
// removes the temporaries of its target that are plain files under no lock of any kind: their saver
// has gone. A live saver keeps its lock, even while it is stopped, so its temporary is left to it; a
// file that another program holds locked is passed over, as is anything that is not a plain file,
// which is never opened (a pipe's reader is not woken, a device not touched).
//
// Between making its file and locking it, a saver can see a sweep take the file for abandoned.
// So after locking it checks that its name still names its file, and otherwise starts over with a
// new name; a sweep likewise removes a name only while it holds the lock and the name still names
// the file it locked. Where the file system offers no such locks, no sweep ever removes anything
// and saves go on as before.
#pragma once

#include <filesystem>
#include <string>

// A temporary file of one save, made new in the target's folder and locked for as long as the
// object lives: keep it until after the rename.
class SaveTemporary {
public:
    // errno tells why when the file could not be made (made() is false): ENAMETOOLONG when the
    // target's own name is longer than its folder's file system takes.
    SaveTemporary(const std::filesystem::path& folder, const std::string& target_name);
    ~SaveTemporary();
    SaveTemporary(const SaveTemporary&) = delete;
    SaveTemporary& operator=(const SaveTemporary&) = delete;

    bool made() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }
    // A descriptor of its own to write the file with and close, the lock staying with the object;
    // -1 (errno set) when none can be had.
    int open_for_writing() const;

private:
    std::string path_;
    int descriptor_ = -1;
};

// Removes the temporaries of the target (named as above) that no live save holds any more.
// Nothing else in the folder is touched: not links, not pipes, not folders, not locked files, not
// files of other names.
void remove_abandoned_temporaries(const std::filesystem::path& folder, const std::string& target_name);
